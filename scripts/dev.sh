#!/usr/bin/env bash
# One entry point for a fresh Debian machine:
#   scripts/dev.sh run [ARGS...]   install what is missing, build, start the saver (default: /s)
#   scripts/dev.sh test            install what is missing, build, run every test (plain and sanitized)
#   scripts/dev.sh build           install what is missing and build
#   scripts/dev.sh fuzz [SECONDS] [JOBS] [TARGET...]
#                                  build the fuzz targets (clang) and run each for SECONDS (600), JOBS at a time (4)
# Safe to run again: installs and configures only what is missing.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

packages=(
  build-essential cmake pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libx11-dev libxfixes-dev libfreetype-dev fonts-dejavu-core libpng-dev libgif-dev
  xvfb xdotool x11-utils x11-apps imagemagick
  clang libclang-rt-14-dev libfuzzer-14-dev
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}" >&2
    local sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
}

jobs="$(nproc)"

build() {  # build DIR [cmake options...]
  local dir="$1"; shift
  if [[ ! -f "$dir/CMakeCache.txt" ]]; then
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  fi
  cmake --build "$dir" -j "$jobs"
}

# The fuzz targets and only what they link, with clang's libFuzzer and the sanitizers.
build_fuzzers() {
  if [[ ! -f build-fuzz/CMakeCache.txt ]]; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUMBLY_BUILD_FUZZ=ON \
      -DZUMBLY_BUILD_TESTS=OFF -DZUMBLY_BUILD_BENCH=OFF -DZUMBLY_BUILD_SDL2=OFF -DZUMBLY_WERROR=ON >/dev/null
  fi
  cmake --build build-fuzz -j "$jobs" --target zumbly_fuzzers
}

case "${1:-}" in
  run)
    shift
    install_missing
    build build
    exec build/app/zumbly "${@:-/s}"
    ;;
  build)
    install_missing
    build build
    ;;
  test)
    install_missing
    build build -DZUMBLY_WERROR=ON
    (cd build && ctest --output-on-failure -j "$jobs")
    echo "== the same suite under AddressSanitizer and UndefinedBehaviorSanitizer ==" >&2
    build build-asan -DZUMBLY_WERROR=ON -DZUMBLY_SANITIZE=ON -DZUMBLY_BUILD_BENCH=OFF
    (cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs")
    echo "== each fuzz target for a few seconds on its corpus ==" >&2
    build_fuzzers
    (cd build-fuzz && ctest --output-on-failure -j "$jobs")
    ;;
  fuzz)
    shift
    install_missing
    build_fuzzers
    exec fuzz/run.sh build-fuzz "${1:-600}" "${2:-4}" "${@:3}"
    ;;
  *)
    echo "usage: scripts/dev.sh run [ARGS...] | test | build | fuzz [SECONDS] [JOBS] [TARGET...]" >&2
    exit 2
    ;;
esac
