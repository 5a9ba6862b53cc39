#!/bin/sh
# Measures zumbly /s on a private 1280 x 1024 Xvfb screen with 32 glimmets
# and 90 stars: the time from starting the program to its full-screen window
# being mapped and to its first frame, and its CPU time over wall time while
# it runs.
#
#   tools/measure-desktop.sh [--module] [path/to/zumbly] [seconds] [runs] [window-manager]
#
# With --module it runs as an XScreenSaver module does, `zumbly --root` on the
# root window of the screen (no window of its own is mapped then).
#
# Defaults: build/app/zumbly, 20 seconds of CPU sampling, 5 start-up runs, no
# window manager (as in CI). A window manager given by name (openbox, say)
# runs on the private server first, to see the start-up on a desktop.
# Needs Xvfb, xev and xwd (x11-utils); the program runs with SDL's dummy
# audio driver so that no sound reaches a real device.
set -eu

module=
if [ "${1:-}" = --module ]; then
  module=1
  shift
fi
zumbly=${1:-build/app/zumbly}
seconds=${2:-20}
runs=${3:-5}
wm=${4:-}
[ -x "$zumbly" ] || { echo "measure-desktop: no program at $zumbly" >&2; exit 2; }
for tool in Xvfb xev xwd $wm; do
  command -v "$tool" >/dev/null || { echo "measure-desktop: $tool is not installed" >&2; exit 2; }
done

work=$(mktemp -d /tmp/zumbly-measure-XXXXXX)
xvfb_pid=
wm_pid=
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# The server picks a free display and reports it once it accepts clients.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/displayfd" >/dev/null 2>&1 &
xvfb_pid=$!
read -r number <"$work/displayfd"
export DISPLAY=":$number"

mkdir -p "$work/config/zumbly" "$work/runtime" "$work/home"
chmod 700 "$work/runtime"
if [ -n "$wm" ]; then
  HOME="$work/home" "$wm" >/dev/null 2>&1 &
  wm_pid=$!
  # An EWMH window manager announces itself on the root once it manages windows.
  tries=0
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries + 1))
    [ "$tries" -lt 500 ] || { echo "measure-desktop: $wm did not start" >&2; exit 1; }
    sleep 0.01
  done
fi
printf '[Animate]\nNumBalls=1016\nNumStars=90\n' >"$work/config/zumbly/Quorp.ini"
run_env="HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime SDL_AUDIODRIVER=dummy"

now_ns() { date +%s%N; }

# Start-up, from the spawn: to the MapNotify of the program's window on the
# root; to the first frame, as the program notes when SDL's update of the
# window returns (the server has the pixels then); and to the end of the
# first dump of the screen that is no longer the black of the empty server,
# which confirms it from outside on a plain server (a dump takes 20 to 60 ms,
# so it is coarse; a window manager's own drawing may change the screen first).
xwd -root -silent >"$work/black.xwd"
if [ -n "$module" ]; then
  echo "start-up (ms) of zumbly --root: first frame, scene seen on the screen by"
else
  echo "start-up (ms): window mapped, first frame, scene seen on the screen by"
fi
total=0
maps=0
total_frame=0
frames=0
total_scene=0
i=0
while [ "$i" -lt "$runs" ]; do
  i=$((i + 1))
  rm -f "$work/events" "$work/first-frame"
  if [ -n "$module" ]; then
    # A module leaves its last picture on the root: what the screen showed before this run.
    # The dump is taken, and the server left alone, as long before the start as xev gets in full-screen mode.
    xwd -root -silent >"$work/black.xwd"
    sleep 0.3
    start=$(now_ns)
    env $run_env ZUMBLY_FIRST_FRAME_FILE="$work/first-frame" "$zumbly" --root &
    pid=$!
    mapped=$start
  else
    xev -root -event substructure >"$work/events" 2>/dev/null &
    xev_pid=$!
    # xev prints nothing before the first event; give it time to select them.
    sleep 0.3
    start=$(now_ns)
    env $run_env ZUMBLY_FIRST_FRAME_FILE="$work/first-frame" "$zumbly" /s &
    pid=$!
    # On a loaded machine xev may start listening too late to see the map: after 10 s the
    # mapping time is given up on rather than waited for.
    tries=0
    mapped=
    while [ "$tries" -lt 5000 ]; do
      grep -q MapNotify "$work/events" && { mapped=$(now_ns); break; }
      kill -0 "$pid" 2>/dev/null || { echo "measure-desktop: zumbly ended before mapping a window" >&2; exit 1; }
      tries=$((tries + 1))
      sleep 0.002
    done
    [ -n "$mapped" ] || echo "measure-desktop: no MapNotify seen (xev listened too late); mapping time unknown" >&2
  fi
  while :; do
    kill -0 "$pid" 2>/dev/null || { echo "measure-desktop: zumbly ended before showing anything" >&2; exit 1; }
    xwd -root -silent >"$work/now.xwd"
    cmp -s "$work/black.xwd" "$work/now.xwd" || break
  done
  shown=$(now_ns)
  # A program built before it noted its first frame writes nothing: then "-".
  waited=0
  while [ ! -s "$work/first-frame" ] && [ "$waited" -lt 500 ]; do sleep 0.002; waited=$((waited + 1)); done
  frame=$(cat "$work/first-frame" 2>/dev/null || echo "$start")
  [ -n "$module" ] || { kill "$xev_pid" 2>/dev/null; wait "$xev_pid" 2>/dev/null || true; }
  ms=-
  [ -z "$mapped" ] || ms=$(( (mapped - start) / 1000000 ))
  frame_ms=$(( (frame - start) / 1000000 ))
  [ -s "$work/first-frame" ] || frame_ms=-
  scene_ms=$(( (shown - start) / 1000000 ))
  if [ -n "$module" ]; then
    echo "  run $i: $frame_ms, $scene_ms"
  else
    echo "  run $i: $ms, $frame_ms, $scene_ms"
  fi
  if [ "$ms" != - ]; then
    total=$((total + ms))
    maps=$((maps + 1))
  fi
  if [ "$frame_ms" != - ]; then
    total_frame=$((total_frame + frame_ms))
    frames=$((frames + 1))
  fi
  total_scene=$((total_scene + scene_ms))
  if [ "$i" -lt "$runs" ]; then
    kill "$pid"; wait "$pid" 2>/dev/null || true
  fi
done
mean_frame=-
[ "$frames" -eq 0 ] || mean_frame=$((total_frame / frames))
if [ -n "$module" ]; then
  echo "  mean: $mean_frame, $((total_scene / runs))"
else
  mean_map=-
  [ "$maps" -eq 0 ] || mean_map=$((total / maps))
  echo "  mean: $mean_map, $mean_frame, $((total_scene / runs))"
fi

# CPU: utime + stime from /proc over the wall time, after two seconds of running.
sleep 2
ticks=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
c0=$(cpu); t0=$(now_ns)
sleep "$seconds"
c1=$(cpu); t1=$(now_ns)
kill "$pid"; wait "$pid" 2>/dev/null || true
awk -v c="$((c1 - c0))" -v hz="$ticks" -v ns="$((t1 - t0))" 'BEGIN {
  cpu = c / hz; wall = ns / 1e9
  printf "CPU over %.1f s: %.2f s, %.2f%% of one core\n", wall, cpu, 100 * cpu / wall
}'
