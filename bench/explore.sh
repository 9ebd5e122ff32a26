#!/usr/bin/env bash
# explore's benchmark as ratios of the same run: the cost of one explored
# candidate of the default space against one JSON Lines line of `design snap
# build check` on a candidate's core (target at most 1.0), and each thread
# count's speed-up against one thread, over the count (target at least 0.8
# up to the machine's cores).
# Usage: bench/explore.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
"$build/bin/psr_explore_bench" --benchmark_format=json --benchmark_min_time=1 2>/dev/null | python3 -c '
import json, sys
runs = {b["name"]: b for b in json.load(sys.stdin)["benchmarks"]}
line = runs["BM_OneLinePerCandidate"]["items_per_second"]
one = runs["BM_ExploreDefaults/1/real_time"]
rate = one["items_per_second"]
print("default space: %.0f ms on 1 thread, %.3f ms a candidate" % (one["real_time"], 1000 / rate))
print("a candidate against a --jsonl line of design snap build check: %.2f x" % (line / rate))
for name, run in runs.items():
    if name.startswith("BM_ExploreDefaults/"):
        n = int(name.split("/")[1])
        speed_up = run["items_per_second"] / rate
        print("%3d threads: %7.0f ms, speed-up %5.2f, %.2f x N" % (n, run["real_time"], speed_up, speed_up / n))
'
