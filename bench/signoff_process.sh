#!/usr/bin/env bash
# Times whole psr-calc processes on one core: the full sign-off
# (design snap check tolerance, 10 000 Monte Carlo draws) against
# `psr-calc design` in the same run as the baseline of starting the program
# and printing the fields; once on the defaults (snap's first search level
# holds a pass) and once on a 24 V design whose snap searches all three
# levels. The target: under 20 ms per sign-off. Each figure is given as wall
# time and as CPU time (user + system) per process; on a machine shared with
# other work the CPU time and the ratios to the baseline are the steadier.
# Usage: bench/signoff_process.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-100}
calc=${PSR_CALC:-build/bin/psr-calc}
[ -x "$calc" ] || { echo "no $calc; build first (scripts/build.sh)" >&2; exit 1; }

# "WALL_NS CPU_MS" for RUNS processes of psr-calc with the given words: wall
# nanoseconds, and the milliseconds of CPU that the processes used.
measure() {
  local start wall
  start=$(date +%s%N)
  # The second line of `times` is the children's user and system time, "1m2.345s 0m0.678s".
  cpu=$(for ((i = 0; i < runs; i++)); do taskset -c 0 "$calc" "$@" >/dev/null; done; times)
  cpu=$(sed -n 2p <<<"$cpu")
  wall=$(($(date +%s%N) - start))
  awk -v wall="$wall" -v cpu="$cpu" 'BEGIN {
    split(cpu, t, " "); ms = 0
    for (k = 1; k <= 2; k++) { split(t[k], part, /[ms]/); ms += (part[1] * 60 + part[2]) * 1000 }
    print wall, ms }'
}
volts24=(Vo=24 Io=0.5 Vf=0.7 Vor=110 Ae=19.2 f=60 efficiency=83)
measure design >/dev/null  # warm the page cache
baseline=$(measure design)
signoff=$(measure design snap check tolerance mc_samples=10000)
widest=$(measure "${volts24[@]}" design snap check tolerance mc_samples=10000)
report() {
  awk -v n="$runs" -v s="$2" -v b="$baseline" -v what="$1" 'BEGIN {
    split(s, x, " "); split(b, y, " ")
    printf "psr-calc design snap check tolerance, %s: %.2f ms wall (%.2f x psr-calc design, %.2f ms), %.2f ms CPU (%.2f x, %.2f ms) per process on one core; target < 20 ms\n",
           what, x[1] / n / 1e6, x[1] / y[1], y[1] / n / 1e6, x[2] / n, x[2] / y[2], y[2] / n }'
}
report "defaults (search level 1)" "$signoff"
report "24 V (search level 3)" "$widest"
