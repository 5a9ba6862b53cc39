#!/usr/bin/env bash
# Long fuzzing runs: every target (or those named) for SECONDS each, at most
# JOBS at a time, on its seed corpus. New inputs go to BUILD/fuzz/corpus/TARGET,
# findings to BUILD/fuzz/TARGET-crash-*, logs to BUILD/fuzz/logs/TARGET.log.
#   fuzz/run.sh BUILD SECONDS [JOBS] [TARGET...]
# BUILD is a build folder configured with -DZUMBLY_BUILD_FUZZ=ON (scripts/dev.sh fuzz makes one).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:?usage: fuzz/run.sh BUILD SECONDS [JOBS] [TARGET...]}" && pwd)"
seconds="${2:?usage: fuzz/run.sh BUILD SECONDS [JOBS] [TARGET...]}"
jobs="${3:-4}"
shift $(($# >= 3 ? 3 : $#))
targets=("$@")
if ((${#targets[@]} == 0)); then
  for dir in "$here"/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

# The shared material sits beside the checkout unless ZUMBLY_SHARED_DIR says otherwise.
bmp_suite="${ZUMBLY_SHARED_DIR:-$here/../../shared}/corpus/bmpsuite"
mkdir -p "$build/fuzz/logs"

run_one() {
  local target="$1"
  local work="$build/fuzz/corpus/$target"
  local corpora=("$work" "$here/corpus/$target")
  if [[ $target == bitmap_loader_fuzzer && -d $bmp_suite ]]; then
    corpora+=("$bmp_suite/g" "$bmp_suite/q" "$bmp_suite/b")
  fi
  mkdir -p "$work"
  # Keeps going after a finding, so that one fault does not hide the next.
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -fork=1 -ignore_crashes=1 -artifact_prefix="$build/fuzz/$target-" "${corpora[@]}" \
    >"$build/fuzz/logs/$target.log" 2>&1 || true
}
export -f run_one
export build seconds here bmp_suite

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

printf '%-22s %14s %10s %12s %9s\n' target executions "corpus" "corpus bytes" findings
for target in "${targets[@]}"; do
  log="$build/fuzz/logs/$target.log"
  # With -fork the last status line ("#N ...") counts the executions of every worker.
  execs="$( (grep -oE '^#[0-9]+' "$log" || true) | tail -1 | tr -d '#')"
  files="$(find "$build/fuzz/corpus/$target" "$here/corpus/$target" -type f | wc -l)"
  bytes="$(find "$build/fuzz/corpus/$target" "$here/corpus/$target" -type f -printf '%s\n' | awk '{s+=$1} END {print s+0}')"
  found="$(find "$build/fuzz" -maxdepth 1 -name "$target-*" -type f | wc -l)"
  printf '%-22s %14s %10s %12s %9s\n' "$target" "$execs" "$files" "$bytes" "$found"
done
