#!/usr/bin/env bash
# The whole-run benchmark. Builds the release programs and the workload
# generator, then, for a workload of COMMANDS commands (default 100000):
#  - times rectworld piped into a consumer, and cat relaying its saved output
#    through the same kind of pipe, five rounds each, interleaved;
#  - prints the median ratio of the two and rectworld's commands per second;
#  - prints the peak resident memory of runs of 1,000 and of COMMANDS commands;
#  - with --micro, runs the micro-benchmarks too.
set -euo pipefail
cd "$(dirname "$0")/.."
commands=100000
micro=no
for argument in "$@"; do
  case $argument in
    --micro) micro=yes ;;
    *) commands=$argument ;;
  esac
done

cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null
program=build/bench/app/rectworld
generator=build/bench/bench/workload/rectworld_workload

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$generator" "$commands" >"$work/workload"
"$generator" 1000 >"$work/small"
"$program" <"$work/workload" >"$work/saved"
echo "workload: $commands commands, $(wc -c <"$work/saved") bytes of output"

now() { date +%s%N; }
rectworld_times=()
cat_times=()
for _ in 1 2 3 4 5; do
  start=$(now)
  "$program" <"$work/workload" | cat >/dev/null
  rectworld_times+=($(($(now) - start)))
  start=$(now)
  cat "$work/saved" | cat >/dev/null
  cat_times+=($(($(now) - start)))
done
median() { printf '%s\n' "$@" | sort -n | sed -n 3p; }
rectworld_ns=$(median "${rectworld_times[@]}")
cat_ns=$(median "${cat_times[@]}")
awk -v r="$rectworld_ns" -v c="$cat_ns" -v n="$commands" 'BEGIN {
  printf "rectworld | cat: %.1f ms (median of 5)\n", r / 1e6
  printf "cat | cat:       %.1f ms (median of 5)\n", c / 1e6
  printf "ratio:           %.2f (target: at most 1.5)\n", r / c
  printf "commands/s:      %.0f\n", n / (r / 1e9)
}'

peak_kib() { /usr/bin/time -f '%M' "$program" <"$1" 2>&1 >/dev/null | tail -n 1; }
small_kib=$(peak_kib "$work/small")
large_kib=$(peak_kib "$work/workload")
echo "peak memory: ${small_kib} KiB for 1000 commands, ${large_kib} KiB for $commands commands" \
  "(difference $((large_kib - small_kib)) KiB; target: within 256)"

if [ "$micro" = yes ]; then
  build/bench/bench/micro/rectworld_micro_bench --benchmark_out="$work/micro" \
    --benchmark_out_format=console >/dev/null
  grep -E '^(Benchmark|BM_|-)' "$work/micro"
fi
