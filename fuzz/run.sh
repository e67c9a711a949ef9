#!/usr/bin/env bash
# Builds the fuzz targets, replays every committed corpus file through each
# (CTest's fuzz.*.corpus tests), then runs each target for SECONDS (default
# 60), starting from its committed corpus (seeds, and every crash input ever
# found, kept there as a regression case) and, for whole_run, the inputs of
# the whole-program cases. Exits non-zero on any finding, which is kept in
# build/fuzz/findings/ and shown.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --test-dir build/fuzz --output-on-failure

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings=build/fuzz/findings
status=0
for target in command_reader whole_run; do
  corpora=("fuzz/$target/corpus")
  [ "$target" = whole_run ] && corpora+=(build/fuzz/fuzz/whole_run/e2e_inputs)
  mkdir -p "$work/$target/new"
  log="$work/$target/log"
  echo "== fuzzing $target for $seconds s"
  if "build/fuzz/fuzz/$target/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
      -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$work/$target/" \
      "$work/$target/new" "${corpora[@]}" >"$log" 2>&1; then
    grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' "$log"
  else
    status=1
    tail -n 40 "$log"
    mkdir -p "$findings"
    for finding in "$work/$target"/crash-* "$work/$target"/leak-* "$work/$target"/timeout-* "$work/$target"/oom-*; do
      [ -e "$finding" ] || continue
      cp "$finding" "$findings/"
      echo "finding: $findings/${finding##*/} (copy it into fuzz/$target/corpus/ once mended)"
      od -c "$finding" | head -n 20
    done
  fi
done
exit $status
