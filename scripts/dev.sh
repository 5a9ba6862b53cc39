#!/usr/bin/env bash
# One entry point for a fresh Debian machine:
#   scripts/dev.sh run [ARGS...]   install what is missing, build, start the saver (default: /s)
#   scripts/dev.sh test            install what is missing, build, run every test (plain and sanitized)
#   scripts/dev.sh build           install what is missing and build
#   scripts/dev.sh web [PORT]      build the web page and serve it on 127.0.0.1 (default port 8000)
#   scripts/dev.sh fuzz [SECONDS] [JOBS] [TARGET...]
#                                  build the fuzz targets (clang) and run each for SECONDS (600), JOBS at a time (4)
# Safe to run again: installs and configures only what is missing.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

packages=(
  build-essential cmake pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libx11-dev libxext-dev libxfixes-dev libxss-dev libfreetype-dev fonts-dejavu-core libpng-dev libgif-dev
  xvfb xdotool x11-utils x11-apps imagemagick openbox procps
  # The desktop and package tests (CPack's DEB generator needs `file` to work out the libraries to depend on).
  xscreensaver desktop-file-utils man-db libxml2-utils dpkg-dev file
  # The web page: Emscripten (which needs acorn from Debian's node modules) and a browser for its tests.
  emscripten node-acorn chromium
  clang libclang-rt-14-dev libfuzzer-14-dev
  g++-mingw-w64-x86-64-posix mingw-w64 binutils-mingw-w64-x86-64 wine wine64
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  # npm comes with a Node.js that was installed some other way; Debian's would conflict with it.
  command -v npm >/dev/null || missing+=(nodejs npm)
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}" >&2
    local sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
}

jobs="$(nproc)"

configure() {  # configure DIR [cmake options...]
  local dir="$1"; shift
  if [[ ! -f "$dir/CMakeCache.txt" ]]; then
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  fi
}

build() {  # build DIR [cmake options...]
  configure "$@"
  cmake --build "$1" -j "$jobs"
}

# The page, zumbly.js and zumbly.wasm in build-web/web (configured once, with the options given).
build_web() {
  export NODE_PATH=/usr/share/nodejs
  if [[ ! -f build-web/CMakeCache.txt ]]; then
    emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  fi
  cmake --build build-web -j "$jobs"
}

# The page and the browser tests against it (puppeteer-core as pinned in
# tests/web/package-lock.json, Debian's chromium).
web_test() {
  build_web "$@"
  (cd tests/web && { [[ -d node_modules/puppeteer-core ]] || npm ci --no-audit --no-fund --loglevel=error; } &&
    node --test page.test.mjs)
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
    # Only the saver: the tests, the tools and the Windows build wait for `build` or `test`.
    configure build
    cmake --build build -j "$jobs" --target zumbly
    exec build/app/zumbly "${@:-/s}"
    ;;
  build)
    install_missing
    build build
    ;;
  web)
    install_missing
    build_web
    echo "Zumbly: http://127.0.0.1:${2:-8000}/ (and ?mode=c for its settings)" >&2
    exec python3 -m http.server "${2:-8000}" --bind 127.0.0.1 --directory build-web/web
    ;;
  test)
    install_missing
    build build -DZUMBLY_WERROR=ON
    (cd build && ctest --output-on-failure -j "$jobs")
    echo "== the web page in a browser ==" >&2
    web_test -DZUMBLY_WERROR=ON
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
    echo "usage: scripts/dev.sh run [ARGS...] | test | build | web [PORT] | fuzz [SECONDS] [JOBS] [TARGET...]" >&2
    exit 2
    ;;
esac
