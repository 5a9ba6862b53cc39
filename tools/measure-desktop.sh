#!/bin/sh
# Measures zumbly /s on a private 1280 x 1024 Xvfb screen with 32 glimmets
# and 90 stars: the time from starting the program to its full-screen window
# being mapped, and its CPU time over wall time while it runs.
#
#   tools/measure-desktop.sh [path/to/zumbly] [seconds] [runs]
#
# Defaults: build/app/zumbly, 20 seconds of CPU sampling, 5 start-up runs.
# Needs Xvfb and xev (x11-utils); the program runs with SDL's dummy audio
# driver so that no sound reaches a real device.
set -eu

zumbly=${1:-build/app/zumbly}
seconds=${2:-20}
runs=${3:-5}
[ -x "$zumbly" ] || { echo "measure-desktop: no program at $zumbly" >&2; exit 2; }
for tool in Xvfb xev; do
  command -v "$tool" >/dev/null || { echo "measure-desktop: $tool is not installed" >&2; exit 2; }
done

work=$(mktemp -d /tmp/zumbly-measure-XXXXXX)
xvfb_pid=
cleanup() {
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
printf '[Animate]\nNumBalls=1016\nNumStars=90\n' >"$work/config/zumbly/Quorp.ini"
run_env="HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime SDL_AUDIODRIVER=dummy"

now_ns() { date +%s%N; }

# Start-up: from the spawn to the MapNotify of the program's window on the
# root, and to the start of the first dump of the screen that is no longer
# the black of the empty server (so the scene was there by then).
xwd -root -silent >"$work/black.xwd"
echo "start-up (ms): window mapped, scene on the screen"
total=0
total_scene=0
i=0
while [ "$i" -lt "$runs" ]; do
  i=$((i + 1))
  rm -f "$work/events"
  xev -root -event substructure >"$work/events" 2>/dev/null &
  xev_pid=$!
  # xev prints nothing before the first event; give it time to select them.
  sleep 0.3
  start=$(now_ns)
  env $run_env "$zumbly" /s &
  pid=$!
  while ! grep -q MapNotify "$work/events"; do
    kill -0 "$pid" 2>/dev/null || { echo "measure-desktop: zumbly ended before mapping a window" >&2; exit 1; }
    sleep 0.005
  done
  mapped=$(now_ns)
  while :; do
    shown=$(now_ns)
    xwd -root -silent >"$work/now.xwd"
    cmp -s "$work/black.xwd" "$work/now.xwd" || break
  done
  kill "$xev_pid" 2>/dev/null; wait "$xev_pid" 2>/dev/null || true
  ms=$(( (mapped - start) / 1000000 ))
  scene_ms=$(( (shown - start) / 1000000 ))
  echo "  run $i: $ms, $scene_ms"
  total=$((total + ms))
  total_scene=$((total_scene + scene_ms))
  if [ "$i" -lt "$runs" ]; then
    kill "$pid"; wait "$pid" 2>/dev/null || true
  fi
done
echo "  mean: $((total / runs)), $((total_scene / runs))"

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
