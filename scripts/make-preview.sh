#!/usr/bin/env bash
# Renders the README's animated preview, docs/preview.gif: the saver at
# 640 x 480 for 48 frame steps with a fixed seed, so that it only changes
# when the scene does.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

build="${BUILD_DIR:-build}"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target zumbly-render >/dev/null

mkdir -p docs
"$build/tools/zumbly-render/zumbly-render" --size 640x480 --steps 48 --seed 2 --out docs/preview.gif
echo "wrote docs/preview.gif ($(stat -c %s docs/preview.gif) bytes)"
