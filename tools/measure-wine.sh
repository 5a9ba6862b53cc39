#!/bin/sh
# Measures zumbly.scr /s under Wine on a private 1280 x 1024 Xvfb screen with
# 32 glimmets and 90 stars: its CPU time and the wineserver's over wall time,
# sampled from /proc while it runs.
#
#   tools/measure-wine.sh [path/to/zumbly.scr] [seconds] [prefix]
#
# Defaults: build/windows/app/zumbly.scr (made by the test command's cross
# build), 20 seconds, build/windows/wineprefix (made by the Wine tests, or
# here when missing). Its settings file is replaced for the run and removed.
set -eu

scr=${1:-build/windows/app/zumbly.scr}
seconds=${2:-20}
prefix=${3:-build/windows/wineprefix}
[ -f "$scr" ] || { echo "measure-wine: no program at $scr" >&2; exit 2; }
for tool in Xvfb wine wineserver wineboot; do
  command -v "$tool" >/dev/null || { echo "measure-wine: $tool is not installed" >&2; exit 2; }
done
scr=$(cd "$(dirname "$scr")" && pwd)/$(basename "$scr")
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)

work=$(mktemp -d /tmp/zumbly-measure-XXXXXX)
xvfb_pid=
saver_pid=
server_pid=
cleanup() {
  [ -n "$saver_pid" ] && kill "$saver_pid" 2>/dev/null && wait "$saver_pid" 2>/dev/null
  if [ -n "$server_pid" ]; then
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/displayfd" >/dev/null 2>&1 &
xvfb_pid=$!
read -r number <"$work/displayfd"
export DISPLAY=":$number" WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true  # one left by an earlier run of this prefix
# The server in the foreground of a child of ours, so that its CPU time can be read.
wineserver -f -p >/dev/null 2>&1 &
server_pid=$!
[ -d "$prefix/drive_c" ] || wineboot -i >/dev/null 2>&1
users=$(ls -d "$prefix"/drive_c/users/*/AppData 2>/dev/null | grep -v /Public/ | head -n 1)
settings="$(dirname "$users")/AppData/Roaming/Zumbly"
mkdir -p "$settings"
printf '[Animate]\r\nNumBalls=1016\r\nNumStars=90\r\n' >"$settings/Quorp.ini"

wine "$scr" /s >/dev/null 2>&1 &
saver_pid=$!
sleep 3  # start-up and the first frames are not what is measured

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
s0=$(ticks "$saver_pid"); w0=$(ticks "$server_pid"); t0=$(date +%s%N)
sleep "$seconds"
s1=$(ticks "$saver_pid"); w1=$(ticks "$server_pid"); t1=$(date +%s%N)
rm -f "$settings/Quorp.ini"
awk -v s="$((s1 - s0))" -v w="$((w1 - w0))" -v hz="$hz" -v ns="$((t1 - t0))" 'BEGIN {
  wall = ns / 1e9
  printf "zumbly.scr %.2f%%, wineserver %.2f%%, together %.2f%% of one core over %.1f s\n",
         100 * s / hz / wall, 100 * w / hz / wall, 100 * (s + w) / hz / wall, wall
}'
