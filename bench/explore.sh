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
print(f"default space: {one[\"real_time\"]:.0f} ms on 1 thread, {1000 / one[\"items_per_second\"]:.3f} ms a candidate")
print(f"a candidate against a --jsonl line of design snap build check: {line / one[\"items_per_second\"]:.2f} x")
for name, run in runs.items():
    if name.startswith("BM_ExploreDefaults/"):
        n = int(name.split("/")[1])
        speed_up = run["items_per_second"] / one["items_per_second"]
        print(f"{n:3d} threads: {run[\"real_time\"]:7.0f} ms, speed-up {speed_up:5.2f}, {speed_up / n:.2f} x N")
'
