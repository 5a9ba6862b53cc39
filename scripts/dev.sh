#!/usr/bin/env bash
# One entry point for a fresh Debian machine:
#   scripts/dev.sh run [ARGS...]   install what is missing, build, start the saver (default: /s)
#   scripts/dev.sh test            install what is missing, build, run every test (plain and sanitized)
#   scripts/dev.sh build           install what is missing and build
# Safe to run again: installs and configures only what is missing.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

packages=(
  build-essential cmake pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libx11-dev libxfixes-dev libfreetype-dev fonts-dejavu-core libpng-dev libgif-dev
  xvfb xdotool x11-utils x11-apps imagemagick
  g++-mingw-w64-x86-64-posix mingw-w64 binutils-mingw-w64-x86-64 wine wine64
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
    ;;
  *)
    echo "usage: scripts/dev.sh run [ARGS...] | test | build" >&2
    exit 2
    ;;
esac
