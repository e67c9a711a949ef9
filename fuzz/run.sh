#!/usr/bin/env bash
# Builds the fuzz targets and runs each for SECONDS (default 60), starting from
# its committed corpus (seeds, and every crash input ever found, kept there as
# a regression case). Exits non-zero on any finding and shows where it is.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

work=$(mktemp -d)
status=0
for target in command_reader whole_run; do
  mkdir -p "$work/$target/new"
  log="$work/$target/log"
  echo "== fuzzing $target for $seconds s"
  if "build/fuzz/fuzz/$target/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
      -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$work/$target/" \
      "$work/$target/new" "fuzz/$target/corpus" >"$log" 2>&1; then
    grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' "$log"
  else
    status=1
    tail -n 40 "$log"
    for finding in "$work/$target"/crash-* "$work/$target"/leak-* "$work/$target"/timeout-* "$work/$target"/oom-*; do
      [ -e "$finding" ] || continue
      echo "finding: $finding (copy it into fuzz/$target/corpus/ once mended)"
      od -c "$finding" | head -n 20
    done
  fi
done
exit $status
