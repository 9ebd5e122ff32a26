#!/usr/bin/env python3
"""The number-text bench as a table of ratios against the standard library.

Reads Google Benchmark JSON files (one or more rounds of psr_number_text_bench
run with repetitions) and prints, for each benchmark, the CPU time per text
or value (minimum and median over every repetition of every round) beside its
baseline from the same files, and the ratio of the two. When files of several
builds are given as LABEL=FILE[,FILE...], each build's rows come with their
own baselines, measured in the same alternating rounds.

Usage: number_text_table.py [LABEL=]FILE[,FILE...] ...
"""
import json
import statistics
import sys

# Each of our conversions and the standard library's that does the same work.
BASELINES = {
    "BM_ParseDecimal": "BM_from_chars",
    "BM_ReadAsDouble": "BM_from_chars",
    "BM_FormatDecimal": "BM_to_chars_string",
    "BM_FormatDecimalText": "BM_to_chars_buffer",
}


def nanoseconds_per_item(paths):
    """{benchmark name: [ns per item of each repetition]} over the files."""
    times = {}
    for path in paths:
        with open(path) as f:
            report = json.load(f)
        for run in report["benchmarks"]:
            if run.get("run_type") != "iteration":
                continue
            times.setdefault(run["run_name"], []).append(1e9 / run["items_per_second"])
    return times


def main():
    builds = []
    for argument in sys.argv[1:]:
        label, _, files = argument.rpartition("=")
        builds.append((label or "this build", files.split(",")))
    if not builds:
        sys.exit(__doc__)
    print("| build | conversion | min ns | median ns | baseline | min ns | median ns | ratio of min | ratio of median |")
    print("|---|---|---:|---:|---|---:|---:|---:|---:|")
    for label, paths in builds:
        times = nanoseconds_per_item(paths)
        for name, baseline in BASELINES.items():
            if name not in times or baseline not in times:
                continue
            ours, theirs = times[name], times[baseline]
            print(f"| {label} | {name[3:]} | {min(ours):.1f} | {statistics.median(ours):.1f} | {baseline[3:]} "
                  f"| {min(theirs):.1f} | {statistics.median(theirs):.1f} "
                  f"| {min(ours) / min(theirs):.2f} | {statistics.median(ours) / statistics.median(theirs):.2f} |")


if __name__ == "__main__":
    main()
