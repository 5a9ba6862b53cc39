#!/usr/bin/env bash
# Renders the same busy scene with the loops of every processor class this processor runs
# (ZUMBLY_PROCESSOR_CLASS) and checks that every picture is the same byte for byte.
#   render-every-class.sh path/to/zumbly-render
set -euo pipefail
render="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '[Animate]\nNumBalls=1016\nNumStars=90\nType=1013\n' >"$work/Quorp.ini"
run() {  # run CLASS: the scene's pictures under that class in $work/CLASS/
  ZUMBLY_PROCESSOR_CLASS="$1" "$render" --size 1024x768 --steps 720 --every 90 --seed 7 \
    --settings "$work/Quorp.ini" --out "$work/$1/" 2>"$work/$1.err" >/dev/null
}

# A name no class has is said to be refused, which shows the variable is read at all.
run not-a-class
grep -q "ZUMBLY_PROCESSOR_CLASS=not-a-class names no processor class" "$work/not-a-class.err" ||
  { echo "FAIL: an unknown class was not reported: $(cat "$work/not-a-class.err")"; exit 1; }

failures=0
compared=0
for class in portable sse2 avx2 avx512bw; do
  run "$class"
  if grep -q "more than this processor runs" "$work/$class.err"; then
    echo "skipped $class: more than this processor runs"
    continue
  fi
  [[ -s "$work/$class.err" ]] && { echo "FAIL: $class said: $(cat "$work/$class.err")"; failures=$((failures + 1)); }
  differing=0
  for picture in "$work/not-a-class"/*.png; do
    name="$(basename "$picture")"
    cmp -s "$picture" "$work/$class/$name" || { echo "FAIL: $class draws $name differently"; differing=$((differing + 1)); }
  done
  failures=$((failures + differing))
  compared=$((compared + 1))
  [[ $differing -eq 0 ]] && echo "$class: $(ls "$work/$class" | wc -l) pictures, the same as the processor's own"
done
[[ $compared -gt 0 ]] || { echo "FAIL: no class was compared"; exit 1; }
exit $((failures > 0))
