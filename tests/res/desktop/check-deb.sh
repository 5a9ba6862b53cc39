#!/usr/bin/env bash
# Makes the Debian package from the build's install rules, as the README says
# (cpack -G DEB in the build folder), and checks what apt would see of it.
#   check-deb.sh BUILD_DIR
set -euo pipefail
build="$1"
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; exit 1; }
shopt -s nullglob
debs=("$out"/zumbly_*_amd64.deb)
(( ${#debs[@]} == 1 )) || { echo "FAIL: no zumbly_<version>_amd64.deb among: $(ls "$out")"; exit 1; }
deb="${debs[0]}"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[[ "$(dpkg-deb -f "$deb" Package)" == zumbly ]] || fail "the package is not called zumbly"
[[ "$(basename "$deb")" == "zumbly_$(dpkg-deb -f "$deb" Version)_amd64.deb" ]] || fail "file name and version disagree"
contents="$(dpkg-deb -c "$deb" | awk '{ print $6 }')"
for f in ./usr/bin/zumbly ./usr/bin/zumbly-render ./usr/share/xscreensaver/config/zumbly.xml \
         ./usr/share/applications/zumbly.desktop ./usr/share/man/man6/zumbly.6 \
         ./usr/share/icons/hicolor/32x32/apps/zumbly.png; do
  grep -qx -- "$f" <<<"$contents" || fail "the package lacks $f"
done
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libsdl2-2.0-0 libfreetype6 libpng16-16 libgif7 fonts-dejavu-core; do
  grep -qE "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
[[ "$(dpkg-deb -f "$deb" Suggests)" == *xscreensaver* ]] || fail "xscreensaver is not suggested"
# The long description is prose: a line of it that starts with ';' is a CMake
# list that was joined, not text anyone wrote.
description="$(dpkg-deb -f "$deb" Description)"
grep -q '^ *;' <<<"$description" && fail "the description holds joined list items: $description"
(( $(wc -l <<<"$description") > 1 )) || fail "the description has no long text"
(( failures == 0 )) || exit 1
echo "$(basename "$deb"): Depends: $depends"
