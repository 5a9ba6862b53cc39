#!/bin/sh
# Measures the web page against its goals and prints the figures:
#  - zumbly.wasm's size, as built and gzipped, and what the module would weigh
#    without Asyncify (linked without it only to be weighed: it cannot run so);
#  - the first frame after navigation in headless chromium (median of loads);
#  - the frame step in WebAssembly (Node) against the native build's, the same
#    program side by side on one core, alternating, read as a ratio.
#
#   tools/measure-web.sh [rounds]
#
# Needs build/ (the native build) and build-web/ (emcmake), as scripts/dev.sh
# test leaves them, and tests/web/node_modules (npm ci).
set -eu
rounds=${1:-3}
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
export NODE_PATH=/usr/share/nodejs
cmake --build build --target zumbly-step-time >/dev/null
cmake --build build-web --target zumbly zumbly-step-time >/dev/null

wasm=build-web/web/zumbly.wasm
size=$(stat -c %s "$wasm")
gz=$(gzip -9 -c "$wasm" | wc -c)
# The page's own link line, without Asyncify and with its suspending imports left undefined.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd build-web/web &&
  sed -e 's/-sASYNCIFY//' -e "s| -o zumbly.js| -sERROR_ON_UNDEFINED_SYMBOLS=0 -o $tmp/zumbly.js|" \
    CMakeFiles/zumbly.dir/link.txt >"$tmp/link.sh" && sh "$tmp/link.sh" >/dev/null 2>&1) || true
plain=$(stat -c %s "$tmp/zumbly.wasm" 2>/dev/null || echo 0)
echo "zumbly.wasm: $size bytes ($gz gzipped); without Asyncify it would be $plain bytes"

(cd tests/web && node measure-first-frame.mjs 5)

core=$(($(nproc) - 1))
i=0
while [ "$i" -lt "$rounds" ]; do
  n=$(taskset -c "$core" build/bench/zumbly-step-time 2000 5 | sed 's/.*median \([0-9.]*\) us.*/\1/')
  w=$(taskset -c "$core" node --no-experimental-fetch build-web/bench/zumbly-step-time.js 2000 5 |
      sed 's/.*median \([0-9.]*\) us.*/\1/')
  echo "frame step, round $((i + 1)): native $n us, WebAssembly $w us, ratio $(echo "$w $n" | awk '{printf "%.2f", $1 / $2}')"
  i=$((i + 1))
done
