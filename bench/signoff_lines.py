#!/usr/bin/env python3
"""CPU per sign-off line of psr-calc --jsonl, two builds compared in one run.

The lines: the sign-off on the defaults (design snap check tolerance, the
default 10 000 draws, snap's first level holds a pass), the same on the 24 V
0.5 A supply whose snap searches all three levels (its words from tests/data/
signoff_specifications.json), the sign-off with the build (core=auto) on
the defaults and on a 12 V 3 A supply on which no core passes, so that
core=auto designs on every core its window holds, and snap alone:
design snap lines less design lines. Each workload is a --jsonl process of
LINES equal lines; the builds take turns, round after round, on one core
(PSR_BENCH_CPU, default 1), and the CPU time (user plus system) of each
process, divided by its lines, gives the figures: minimum and median over the
rounds, and the second build's as a ratio to the first's. With
--instructions the same lines also run once under callgrind, a few lines
each, for the instructions per line, which repeat on a busy machine where
times do not.

Usage: signoff_lines.py [--instructions] BASE_CALC NEW_CALC [ROUNDS [LINES]]
       (defaults: 7 rounds, 200 lines)
"""
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from process_time import run_once  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INSTRUCTION_LINES = 10


def supply_words(name):
    with open(os.path.join(ROOT, "tests", "data", "signoff_specifications.json")) as f:
        table = json.load(f)
    return next(s["words"] for s in table["specifications"] if s["name"] == name)


WORKLOADS = {
    "design": ["design"],
    "design snap": ["design", "snap"],
    "sign-off, defaults": ["design", "snap", "check", "tolerance"],
    "sign-off, 24 V": supply_words("24 V 0.5 A") + ["design", "snap", "check", "tolerance"],
    "sign-off with build": ["design", "snap", "build", "check", "tolerance"],
    # core=auto finds no core that passes (dcm fails at this Vor): it designs on every core the window holds.
    "sign-off with build, 12 V 3 A": ["Vo=12", "Io=3", "Vf=0.7", "Vor=100", "Ae=52", "f=60", "efficiency=85", "design",
                                      "snap", "build", "check", "tolerance"],
}
# Reported: a workload, or the difference of two.
ROWS = [
    ("sign-off, defaults", None),
    ("sign-off, 24 V", None),
    ("sign-off with build", None),
    ("sign-off with build, 12 V 3 A", None),
    ("snap alone (design snap - design)", ("design snap", "design")),
]


def write_input(work, name, lines):
    path = os.path.join(work, re.sub(r"\W+", "_", name) + f"_{lines}.jsonl")
    with open(path, "w") as f:
        f.write((json.dumps(WORKLOADS[name]) + "\n") * lines)
    return path


def instructions(calc, path, work):
    out = os.path.join(work, "callgrind.out")
    with open(path, "rb") as stdin:
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", calc, "--jsonl"],
                       stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    with open(out) as f:
        return int(re.search(r"^totals:\s*(\d+)", f.read(), re.MULTILINE).group(1))


def figure(per_line, name):
    row = dict(ROWS)[name]
    if row is None:
        return per_line[name]
    a, b = row
    return [x - y for x, y in zip(per_line[a], per_line[b])]


def main():
    arguments = sys.argv[1:]
    count_instructions = bool(arguments) and arguments[0] == "--instructions"
    if count_instructions:
        arguments.pop(0)
    if len(arguments) < 2:
        sys.exit(__doc__)
    builds = [("base", os.path.realpath(arguments[0])), ("new", os.path.realpath(arguments[1]))]
    rounds = int(arguments[2]) if len(arguments) > 2 else 7
    lines = int(arguments[3]) if len(arguments) > 3 else 200
    os.sched_setaffinity(0, {int(os.environ.get("PSR_BENCH_CPU", "1"))})
    with tempfile.TemporaryDirectory() as work:
        inputs = {name: write_input(work, name, lines) for name in WORKLOADS}
        per_line = {label: {name: [] for name in WORKLOADS} for label, _ in builds}
        for _, calc in builds:  # one round to warm the page cache
            run_once([calc, "--jsonl"], inputs["design"])
        for _ in range(rounds):
            for name, path in inputs.items():
                for label, calc in builds:
                    per_line[label][name].append(run_once([calc, "--jsonl"], path) / lines)
        print(f"CPU ms per line, {rounds} rounds of {lines} lines, builds in turns on CPU "
              f"{os.environ.get('PSR_BENCH_CPU', '1')}")
        print("| line | base min | base median | new min | new median | min new/base | median new/base |")
        print("|---|---:|---:|---:|---:|---:|---:|")
        for name, _ in ROWS:
            base = figure(per_line["base"], name)
            new = figure(per_line["new"], name)
            print(f"| {name} | {min(base):.3f} | {statistics.median(base):.3f} | {min(new):.3f} "
                  f"| {statistics.median(new):.3f} | {min(new) / min(base):.2f} "
                  f"| {statistics.median(new) / statistics.median(base):.2f} |")
        if not count_instructions:
            return
        counted = {name: write_input(work, name, INSTRUCTION_LINES) for name in WORKLOADS}
        ir = {label: {name: [instructions(calc, path, work) / INSTRUCTION_LINES] for name, path in counted.items()}
              for label, calc in builds}
        print(f"\nInstructions per line (callgrind, {INSTRUCTION_LINES} lines a process, start-up included)")
        print("| line | base | new | new/base |")
        print("|---|---:|---:|---:|")
        for name, _ in ROWS:
            base = figure(ir["base"], name)[0]
            new = figure(ir["new"], name)[0]
            print(f"| {name} | {base / 1e6:.2f} M | {new / 1e6:.2f} M | {new / base:.2f} |")


if __name__ == "__main__":
    main()
