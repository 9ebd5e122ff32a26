#!/usr/bin/env python3
"""The short answer for sweeps against the full one: a sweep of sign-off
lines with the build (design snap build check tolerance on the twenty
supplies of tests/data/signoff_specifications.json, in turn) through
psr-calc --jsonl, answered in full by the build before the change (BASE)
and after it (NEW), and with --answer=summary by NEW. The three take turns,
round after round, on one core (PSR_BENCH_CPU, default 1); the CPU time
(user plus system) of each process divided by its lines gives the CPU per
line and the lines per CPU-second, minimum and median over the rounds, as
ratios to BASE's full answer; the bytes per line are those of each
command's whole output.

Usage: summary_answer.py BASE_CALC NEW_CALC [ROUNDS [LINES]]   (defaults: 9 rounds, 200 lines)
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from process_time import run_once  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIGN_OFF_WITH_BUILD = ["design", "snap", "build", "check", "tolerance"]


def sweep_lines(lines):
    with open(os.path.join(ROOT, "tests", "data", "signoff_specifications.json")) as f:
        supplies = [s["words"] for s in json.load(f)["specifications"]]
    return "".join(json.dumps(supplies[k % len(supplies)] + SIGN_OFF_WITH_BUILD) + "\n" for k in range(lines))


def output_bytes(argv, path):
    with open(path, "rb") as stdin:
        return len(subprocess.run(argv, stdin=stdin, capture_output=True, check=True).stdout)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    base, new = (os.path.realpath(p) for p in sys.argv[1:3])
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 9
    lines = int(sys.argv[4]) if len(sys.argv) > 4 else 200
    cpu = int(os.environ.get("PSR_BENCH_CPU", "1"))
    os.sched_setaffinity(0, {cpu})
    commands = [("base, full answer", [base, "--jsonl"]), ("new, full answer", [new, "--jsonl"]),
                ("new, --answer=summary", [new, "--jsonl", "--answer=summary"])]
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "sweep.jsonl")
        with open(path, "w") as f:
            f.write(sweep_lines(lines))
        sizes = {label: output_bytes(argv, path) / lines for label, argv in commands}  # and warms the page cache
        ms = {label: [] for label, _ in commands}
        for _ in range(rounds):
            for label, argv in commands:
                ms[label].append(run_once(argv, path) / lines)
    first = commands[0][0]
    print(f"{lines} sign-off lines with build (20 supplies in turn), {rounds} rounds in turns on CPU {cpu}")
    print("| answer | bytes per line | CPU ms per line, min | median | lines per CPU-s, min | median "
          "| CPU min / base full | median / base full |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|")
    for label, _ in commands:
        t = ms[label]
        print(f"| {label} | {sizes[label]:.0f} | {min(t):.3f} | {statistics.median(t):.3f} | {1000 / min(t):.0f} "
              f"| {1000 / statistics.median(t):.0f} | {min(t) / min(ms[first]):.2f} "
              f"| {statistics.median(t) / statistics.median(ms[first]):.2f} |")


if __name__ == "__main__":
    main()
