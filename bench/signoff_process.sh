#!/usr/bin/env bash
# Times whole psr-calc processes on one core: the full sign-off
# (design snap check tolerance, 10 000 Monte Carlo draws) against
# `psr-calc design` in the same run as the baseline of starting the program
# and printing the fields. The issue's target: under 20 ms per sign-off.
# Usage: bench/signoff_process.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-100}
calc=${PSR_CALC:-build/bin/psr-calc}
[ -x "$calc" ] || { echo "no $calc; build first (scripts/build.sh)" >&2; exit 1; }

# Nanoseconds for RUNS processes of psr-calc with the given words.
nanoseconds() {
  local start
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do taskset -c 0 "$calc" "$@" >/dev/null; done
  echo $(($(date +%s%N) - start))
}
nanoseconds design >/dev/null  # warm the page cache
baseline_ns=$(nanoseconds design)
signoff_ns=$(nanoseconds design snap check tolerance mc_samples=10000)
awk -v n="$runs" -v s="$signoff_ns" -v b="$baseline_ns" 'BEGIN {
  printf "psr-calc design snap check tolerance: %.2f ms per process on one core, %.2f x psr-calc design (%.2f ms); target < 20 ms\n",
         s / n / 1e6, s / b, b / n / 1e6 }'
