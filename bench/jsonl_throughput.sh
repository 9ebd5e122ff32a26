#!/usr/bin/env bash
# Times whole psr-calc --jsonl processes on typical cases (a few field texts,
# then design and verify), beside `cat` of the same input as the baseline of
# reading and writing the lines.  Usage: bench/jsonl_throughput.sh [CASES]
set -euo pipefail
cd "$(dirname "$0")/.."
cases=${1:-200000}
calc=${PSR_CALC:-build/bin/psr-calc}
input=$(mktemp); trap 'rm -f "$input"' EXIT
awk -v n="$cases" 'BEGIN { srand(7); for (i = 0; i < n; i++)
  printf "[\"Vor=%d\",\"Bm=%d\",\"zNp=%d\",\"Io=2.%d\",\"design\",\"verify\"]\n",
         60 + int(rand() * 40), 2000 + int(rand() * 1400), 80 + int(rand() * 60), i % 10 }' >"$input"
nanoseconds() {
  local start; start=$(date +%s%N)
  "$@" <"$input" >/dev/null || { echo "failed: $*" >&2; exit 1; }
  echo $(( $(date +%s%N) - start ))
}
calc_ns=$(nanoseconds taskset -c 0 "$calc" --jsonl)
cat_ns=$(nanoseconds taskset -c 0 cat)
awk -v n="$cases" -v c="$calc_ns" -v b="$cat_ns" 'BEGIN {
  printf "psr-calc --jsonl: %d cases in %.3f s = %.0f cases/s on one core (cat of the same input: %.3f s)\n",
         n, c / 1e9, n / (c / 1e9), b / 1e9 }'
