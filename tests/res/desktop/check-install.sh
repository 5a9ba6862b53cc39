#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what a user's
# desktop reads of it: every file in its place, man pages that render without
# warnings, a desktop entry that validates, an XScreenSaver description that
# parses and whose every option the program accepts, and PNG icons of their size.
#   check-install.sh BUILD_DIR
set -euo pipefail
build="$1"
for tool in man desktop-file-validate xmllint identify; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT
DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
root="$dest/usr"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for f in bin/zumbly bin/zumbly-render share/xscreensaver/config/zumbly.xml share/applications/zumbly.desktop \
         share/man/man6/zumbly.6 share/man/man1/zumbly-render.1 \
         share/icons/hicolor/32x32/apps/zumbly.png share/icons/hicolor/64x64/apps/zumbly.png \
         share/icons/hicolor/128x128/apps/zumbly.png; do
  [[ -f "$root/$f" ]] || fail "no $f"
done
for f in bin/zumbly bin/zumbly-render; do [[ -x "$root/$f" ]] || fail "$f is not executable"; done

# Man pages: rendered at 80 columns with groff's warnings on, nothing may be said.
for page in share/man/man6/zumbly.6 share/man/man1/zumbly-render.1; do
  warnings="$(MANWIDTH=80 man --warnings -l "$root/$page" 2>&1 >/dev/null)" || fail "man cannot render $page"
  [[ -z "$warnings" ]] || fail "man warns about $page: $warnings"
done
# Every option --help lists is in the man page.
page="$(MANWIDTH=200 man -l "$root/share/man/man6/zumbly.6" 2>/dev/null)"
for option in $("$root/bin/zumbly" --help | grep -oE '(^| )--?[a-z][a-z-]+' | sort -u); do
  grep -qF -- "$option" <<<"$page" || fail "the man page does not mention $option"
done
grep -q "EXIT STATUS" <<<"$page" || fail "the man page has no exit statuses"
grep -q "XSCREENSAVER_WINDOW" <<<"$page" || fail "the man page does not name XSCREENSAVER_WINDOW"
grep -q "Quorp.ini" <<<"$page" || fail "the man page does not name the settings file"

out="$(desktop-file-validate "$root/share/applications/zumbly.desktop" 2>&1)" || fail "desktop entry: $out"
[[ -z "$out" ]] || fail "desktop entry: $out"
grep -qx 'Exec=zumbly /c' "$root/share/applications/zumbly.desktop" || fail "the desktop entry does not open the dialog"

xml="$root/share/xscreensaver/config/zumbly.xml"
xmllint --noout "$xml" || fail "zumbly.xml does not parse"
[[ "$(xmllint --xpath 'string(/screensaver/@name)' "$xml")" == zumbly ]] || fail "zumbly.xml names no screensaver zumbly"
[[ "$(xmllint --xpath 'string(/screensaver/command/@arg)' "$xml")" == --root ]] || fail "zumbly.xml's command is not --root"
[[ -n "$(xmllint --xpath 'string(/screensaver/_description)' "$xml")" ]] || fail "zumbly.xml has no description"
# What the settings program can put on the command line, each with a value it offers: the
# program must take it (without a display it then stops at status 1, never at the usage's 2).
args=()
while IFS= read -r a; do args+=("$a"); done < <(
  xmllint --xpath '//@arg-set | //@arg-unset' "$xml" | sed -E 's/ *arg-(set|unset)="([^"]*)"/\2\n/g' | sed '/^$/d'
  for n in $(xmllint --xpath '//number/@id' "$xml" | sed -E 's/ *id="([^"]*)"/\1 /g'); do
    for bound in low high default; do
      arg="$(xmllint --xpath "string(//number[@id='$n']/@arg)" "$xml")"
      echo "${arg//%/$(xmllint --xpath "string(//number[@id='$n']/@$bound)" "$xml")}"
    done
  done)
(( ${#args[@]} >= 10 )) || fail "zumbly.xml offers only ${#args[@]} options"
for a in "${args[@]}"; do
  # shellcheck disable=SC2086  # an option and its value are two words
  status=0; env -u DISPLAY -u WAYLAND_DISPLAY "$root/bin/zumbly" --root $a 2>/dev/null || status=$?
  [[ $status -eq 1 ]] || fail "zumbly --root $a: status $status"
done

for size in 32 64 128; do
  got="$(identify -format '%m %wx%h %[channels]' "$root/share/icons/hicolor/${size}x${size}/apps/zumbly.png")"
  [[ "$got" == "PNG ${size}x${size} srgba"* ]] || fail "the ${size} icon is $got"
done

(( failures == 0 )) || exit 1
echo "install holds every file; man, desktop-file-validate and xmllint are content"
