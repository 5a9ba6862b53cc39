#!/usr/bin/env bash
# Debian's XScreenSaver daemon runs the installed zumbly as its only module:
# on a private Xvfb, as an unprivileged user (the daemon launches no modules
# as root), with a ~/.xscreensaver of its own. Activating it must put the
# scene on the screen; deactivating it must end zumbly.
#   xscreensaver-daemon.sh BUILD_DIR
set -uo pipefail
build="$1"
for tool in Xvfb xscreensaver xscreensaver-command xwd convert pgrep; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
as_user=()
if [[ $(id -u) -eq 0 ]]; then
  command -v setpriv >/dev/null || { echo "setpriv is missing"; exit 77; }
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --reset-env)
fi

work="$(mktemp -d)"
xvfb=
daemon=
cleanup() {
  [[ -n "$daemon" ]] && kill "$daemon" 2>/dev/null
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
DESTDIR="$work/dest" cmake --install "$build" --prefix /usr >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
zumbly="$work/dest/usr/bin/zumbly"
"${as_user[@]}" test -x "$zumbly" || { echo "the installed program is out of the daemon user's reach"; exit 77; }

mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/displayfd" >/dev/null 2>&1 &
xvfb=$!
read -r number <"$work/displayfd" || { echo "FAIL: Xvfb did not start"; exit 1; }
display=":$number"

home="$work/home"
mkdir -m 0777 "$home"
cat >"$home/.xscreensaver" <<END
timeout:	0:30:00
cycle:		0:00:00
lock:		False
fade:		False
unfade:		False
splash:		False
dpmsEnabled:	False
mode:		one
selected:	0
programs:	$zumbly --root --glimmets 32 --stars 90 --no-sound \\n
END
chmod 0666 "$home/.xscreensaver"
run() { "${as_user[@]}" env HOME="$home" DISPLAY="$display" SDL_AUDIODRIVER=dummy "$@"; }

# On a busy machine the daemon (6.06) sometimes ends with status 1 and no message while it
# starts: in 3 of 25 starts asked for their state at once with both cores kept busy, in none
# of 25 left 2 s first. So it is left a moment, and a start that ends so is tried again, up to
# three times; zumbly has not run yet.
answered=
for start in 1 2 3; do
  run xscreensaver -no-splash -verbose >"$work/daemon.log" 2>&1 &
  daemon=$!
  sleep 0.5
  waited=0
  until run xscreensaver-command -time >/dev/null 2>&1; do
    kill -0 "$daemon" 2>/dev/null || break
    waited=$((waited + 1))
    (( waited < 150 )) || { echo "FAIL: the daemon does not answer"; cat "$work/daemon.log"; exit 1; }
    sleep 0.1
  done
  if kill -0 "$daemon" 2>/dev/null; then
    answered=1
    break
  fi
  wait "$daemon"
  echo "the daemon ended while starting (status $?, start $start); its log:"
  cat "$work/daemon.log"
  daemon=
done
[[ -n "$answered" ]] || { echo "FAIL: the daemon ended while starting, three times"; exit 1; }

modules() { pgrep -f "^$zumbly --root" || true; }
colours() { xwd -display "$display" -root -silent | convert xwd:- -format %k info: 2>/dev/null || echo 0; }

run xscreensaver-command -activate >/dev/null || { echo "FAIL: -activate"; exit 1; }
waited=0
until [[ -n "$(modules)" ]] && (( $(colours) > 20 )); do
  waited=$((waited + 1))
  (( waited < 150 )) || { echo "FAIL: no scene after -activate (zumbly: '$(modules)')"; cat "$work/daemon.log"; exit 1; }
  sleep 0.1
done
grep -q "forked \"$zumbly --root --glimmets 32 --stars 90 --no-sound\"" "$work/daemon.log" ||
  { echo "FAIL: the daemon started something else"; cat "$work/daemon.log"; exit 1; }
sleep 1
[[ -n "$(modules)" ]] || { echo "FAIL: zumbly did not keep running"; cat "$work/daemon.log"; exit 1; }

run xscreensaver-command -deactivate >/dev/null || { echo "FAIL: -deactivate"; exit 1; }
waited=0
while [[ -n "$(modules)" ]]; do
  waited=$((waited + 1))
  (( waited < 100 )) || { echo "FAIL: zumbly still runs after -deactivate"; cat "$work/daemon.log"; exit 1; }
  sleep 0.1
done
if grep -E "zumbly: |X Error|AddressSanitizer|LeakSanitizer|runtime error" "$work/daemon.log"; then
  echo "FAIL: zumbly complained"
  exit 1
fi
echo "the daemon started zumbly, which drew the scene and ended when deactivated"
