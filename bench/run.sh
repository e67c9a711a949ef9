#!/usr/bin/env bash
# The whole-run benchmark. Builds the release programs and the workload
# generator, then, for a workload of COMMANDS commands (default 100000):
#  - times rectworld piped into a consumer, and cat relaying its saved output
#    through the same kind of pipe, in turn for seven rounds;
#  - prints the median of the seven ratios and rectworld's commands per second;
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
# The same bytes whatever compiler built the generator: the checksum shows it.
echo "workload: $commands commands, sha256 $(sha256sum <"$work/workload" | cut -c1-16)," \
  "$(wc -c <"$work/saved") bytes of output"

now() { date +%s%N; }
# The two commands run in turn, A B A B ..., so that a change in the
# machine's load falls on both alike; each pair gives one ratio, and the
# median of those ratios is what is printed.
rounds=7
rectworld_times=()
cat_times=()
ratios=()
for _ in $(seq "$rounds"); do
  start=$(now)
  "$program" <"$work/workload" | cat >/dev/null
  rectworld_ns=$(($(now) - start))
  start=$(now)
  cat "$work/saved" | cat >/dev/null
  cat_ns=$(($(now) - start))
  rectworld_times+=("$rectworld_ns")
  cat_times+=("$cat_ns")
  ratios+=("$(awk -v r="$rectworld_ns" -v c="$cat_ns" 'BEGIN { printf "%.4f", r / c }')")
done
median() { printf '%s\n' "$@" | sort -g | sed -n "$(( ($# + 1) / 2 ))p"; }
awk -v r="$(median "${rectworld_times[@]}")" -v c="$(median "${cat_times[@]}")" \
    -v q="$(median "${ratios[@]}")" -v n="$commands" -v k="$rounds" 'BEGIN {
  printf "rectworld | cat: %.1f ms (median of %d)\n", r / 1e6, k
  printf "cat | cat:       %.1f ms (median of %d)\n", c / 1e6, k
  printf "ratio:           %.2f (median of the %d pairs, run in turn)\n", q, k
  printf "commands/s:      %.0f\n", n / (r / 1e9)
}'

peak_kib() { /usr/bin/time -f '%M' "$program" <"$1" 2>&1 >/dev/null | tail -n 1; }
small_kib=$(peak_kib "$work/small")
large_kib=$(peak_kib "$work/workload")
echo "peak memory: ${small_kib} KiB for 1000 commands, ${large_kib} KiB for $commands commands" \
  "(difference $((large_kib - small_kib)) KiB)"

if [ "$micro" = yes ]; then
  build/bench/bench/micro/rectworld_micro_bench --benchmark_out="$work/micro" \
    --benchmark_out_format=console >/dev/null
  grep -E '^(Benchmark|BM_|-)' "$work/micro"
fi
