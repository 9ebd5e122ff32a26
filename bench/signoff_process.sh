#!/usr/bin/env bash
# Times whole psr-calc processes on one core: the full sign-off
# (design snap check tolerance, 10 000 Monte Carlo draws) against
# `psr-calc design` in the same run as the baseline of starting the program
# and printing the fields; once on the defaults (snap's first search level
# holds a pass) and once on a 24 V design whose snap searches all three
# levels. The target: under 20 ms per sign-off.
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
volts24=(Vo=24 Io=0.5 Vf=0.7 Vor=110 Ae=19.2 f=60 efficiency=83)
nanoseconds design >/dev/null  # warm the page cache
baseline_ns=$(nanoseconds design)
signoff_ns=$(nanoseconds design snap check tolerance mc_samples=10000)
widest_ns=$(nanoseconds "${volts24[@]}" design snap check tolerance mc_samples=10000)
report() {
  awk -v n="$runs" -v s="$2" -v b="$baseline_ns" -v what="$1" 'BEGIN {
    printf "psr-calc design snap check tolerance, %s: %.2f ms per process on one core, %.2f x psr-calc design (%.2f ms); target < 20 ms\n",
           what, s / n / 1e6, s / b, b / n / 1e6 }'
}
report "defaults (search level 1)" "$signoff_ns"
report "24 V (search level 3)" "$widest_ns"
