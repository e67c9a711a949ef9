#!/usr/bin/env bash
# The whole-run benchmark. Builds the release programs and the workload
# generator, then, for a workload of COMMANDS commands (default 100000):
#  - times rectworld and cat of its saved output, in turn for seven rounds,
#    into a pipe, into /dev/null and into a file;
#  - prints for each sink the median of the seven ratios and rectworld's
#    commands per second;
#  - prints the instructions per command under callgrind, on a fixed workload,
#    and fails above RECTWORLD_MOST_INSTRUCTIONS (6000): the plain picture's
#    fast path not taken;
#  - prints the peak resident memory of runs of 1,000 and of COMMANDS commands;
#  - prints the bytes the game's screen writes per turn and per key at 80x24;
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
median() { printf '%s\n' "$@" | sort -g | sed -n "$(( ($# + 1) / 2 ))p"; }

# rectworld and cat of its saved output into each sink: a pipe, /dev/null,
# and a file in the same temporary folder.
rectworld_pipe() { "$program" <"$work/workload" | cat >/dev/null; }
cat_pipe() { cat "$work/saved" | cat >/dev/null; }
rectworld_null() { "$program" <"$work/workload" >/dev/null; }
cat_null() { cat "$work/saved" >/dev/null; }
rectworld_file() { "$program" <"$work/workload" >"$work/out"; }
cat_file() { cat "$work/saved" >"$work/out"; }

# The two commands run in turn, A B A B ..., so that a change in the
# machine's load falls on both alike; each pair gives one ratio, and the
# median of those ratios is what is printed.
rounds=7
compare() {
  local sink=$1 start a b
  local rectworld_times=() cat_times=() ratios=()
  for _ in $(seq "$rounds"); do
    # The run before left its output in the file, hundreds of megabytes:
    # freeing them costs the next run as much as its own work, whichever
    # program it is, so it is done outside the time.
    rm -f "$work/out"
    start=$(now)
    "rectworld_$sink"
    a=$(($(now) - start))
    rm -f "$work/out"
    start=$(now)
    "cat_$sink"
    b=$(($(now) - start))
    rectworld_times+=("$a")
    cat_times+=("$b")
    ratios+=("$(awk -v r="$a" -v c="$b" 'BEGIN { printf "%.4f", r / c }')")
  done
  awk -v r="$(median "${rectworld_times[@]}")" -v c="$(median "${cat_times[@]}")" \
      -v q="$(median "${ratios[@]}")" -v n="$commands" -v k="$rounds" -v s="$sink" 'BEGIN {
    printf "into %-5s rectworld %7.1f ms, cat %7.1f ms, ratio %.2f (median of %d pairs), %.0f commands/s\n",
      s ":", r / 1e6, c / 1e6, q, k, n / (r / 1e9)
  }'
}
compare pipe
compare null
compare file

# Instructions per command, which the machine's load does not change: a
# fixed workload of 20,000 commands under callgrind.
if command -v valgrind >/dev/null; then
  "$generator" 20000 >"$work/fixed"
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind" "$program" <"$work/fixed" \
    >/dev/null 2>"$work/callgrind.log"
  collected=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/callgrind.log")
  per_command=$((collected / 20000))
  echo "instructions: $per_command per command (callgrind; 20000 commands," \
    "sha256 $(sha256sum <"$work/fixed" | cut -c1-16))"
  # Through a pipe a turn paints only the rows of the plain picture that
  # changed (some 2,000 instructions a command); drawn whole through the
  # matrix, as a styled picture is, it costs some 25,000, though the bytes
  # are the same. Far above the first, the fast path is not taken.
  most=${RECTWORLD_MOST_INSTRUCTIONS:-6000}
  if [ "$per_command" -gt "$most" ]; then
    echo "instructions: more than $most per command: the plain picture's fast path is not taken" >&2
    exit 1
  fi
else
  echo "instructions: valgrind is not installed"
fi

# The least of five runs: a run's peak varies by some pages from one to the next.
peak_kib() {
  for _ in 1 2 3 4 5; do
    /usr/bin/time -f '%M' "$program" <"$1" 2>&1 >/dev/null | tail -n 1
  done | sort -n | head -n 1
}
small_kib=$(peak_kib "$work/small")
large_kib=$(peak_kib "$work/workload")
echo "peak memory: ${small_kib} KiB for 1000 commands, ${large_kib} KiB for $commands commands" \
  "(difference $((large_kib - small_kib)) KiB)"

# The bytes the game's screen writes at a terminal, where the build can show it.
version=$("$program" --version)
if [[ $version == *readline* ]]; then
  build/bench/bench/screen/rectworld_screen_bytes "$program" tests/support/person_session.txt
else
  echo "screen bytes: this build has no line editing, so no screen"
fi

if [ "$micro" = yes ]; then
  build/bench/bench/micro/rectworld_micro_bench --benchmark_out="$work/micro" \
    --benchmark_out_format=console >/dev/null
  grep -E '^(Benchmark|BM_|-)' "$work/micro"
fi
