#!/usr/bin/env bash
# Times whole psr-calc processes on one core: the full sign-off
# (design snap check tolerance, 10 000 Monte Carlo draws) against
# `psr-calc design` in the same run as the baseline of starting the program
# and printing the fields; once on the defaults (snap's first search level
# holds a pass) and once on a 24 V design whose snap searches all three
# levels; and the sign-off with the transformer build (design snap build
# check tolerance, core=auto over the whole parts library), on the defaults
# and on a 12 V 3 A supply on which no core passes, so that core=auto designs
# on every core the area product does not refuse. The targets: under 20 ms
# per process for the sign-off, 30 ms with the build. Each figure is given as wall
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
built=$(measure design snap build check tolerance mc_samples=10000)
volts12=(Vo=12 Io=3 Vf=0.7 Vor=100 Ae=52 f=60 efficiency=85)
every=$(measure "${volts12[@]}" design snap build check tolerance mc_samples=10000)
report() {
  awk -v n="$runs" -v s="$3" -v b="$baseline" -v words="$1" -v what="$2" -v target="$4" 'BEGIN {
    split(s, x, " "); split(b, y, " ")
    printf "psr-calc %s, %s: %.2f ms wall (%.2f x psr-calc design, %.2f ms), %.2f ms CPU (%.2f x, %.2f ms) per process on one core; target < %d ms\n",
           words, what, x[1] / n / 1e6, x[1] / y[1], y[1] / n / 1e6, x[2] / n, x[2] / y[2], y[2] / n, target }'
}
report "design snap check tolerance" "defaults (search level 1)" "$signoff" 20
report "design snap check tolerance" "24 V (search level 3)" "$widest" 20
report "design snap build check tolerance" "defaults, core=auto" "$built" 30
report "design snap build check tolerance" "12 V 3 A, core=auto on every core its window holds" "$every" 30
