#!/usr/bin/env python3
"""CPU per core=auto line of psr-calc --jsonl on two builds in one run: the
words WORDS design snap build check for each of the twenty specifications of
tests/data/signoff_specifications.json, so that two parts libraries compiled
in (say main's fifteen cores and the 103 written from MAS) are compared on
the same lines.

Each specification is a --jsonl process of LINES equal lines; the builds take
turns, round after round, on one core (PSR_BENCH_CPU, default 1), and the CPU
time (user plus system) of each process, divided by its lines, gives the
figures: the minimum over the rounds of each build, the second's over the
first's, and the mean of the twenty (each specification's minimum, averaged).
The last column says whether core=auto found a core on which every check
passes with the second build; where none passes it designs, snaps and builds
on every core the area product does not refuse.

Usage: core_auto_library.py BASE_CALC NEW_CALC [ROUNDS [LINES]]   (defaults: 5 rounds, 10 lines)
"""
import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from process_time import run_once  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TAIL = ["design", "snap", "build", "check"]


def specifications():
    with open(os.path.join(ROOT, "tests", "data", "signoff_specifications.json")) as f:
        return [(s["name"], s["words"] + TAIL) for s in json.load(f)["specifications"]]


def passes(calc, words):
    run = subprocess.run([calc, "--decimal-separator=.", "--jsonl"], input=json.dumps(words) + "\n",
                         capture_output=True, text=True, check=True)
    return json.loads(run.stdout).get("build", {}).get("core_choice", {}).get("passes", "-")


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    base, new = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2])
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    lines = int(sys.argv[4]) if len(sys.argv) > 4 else 10
    os.sched_setaffinity(0, {int(os.environ.get("PSR_BENCH_CPU", "1"))})
    specs = specifications()
    with tempfile.TemporaryDirectory() as work:
        inputs = []
        for name, words in specs:
            path = os.path.join(work, re.sub(r"\W+", "_", name) + ".jsonl")
            with open(path, "w") as f:
                f.write((json.dumps(words) + "\n") * lines)
            inputs.append(path)
        for calc in (base, new):  # one pass to warm the page cache
            run_once([calc, "--jsonl"], inputs[0])
        times = {calc: [[] for _ in specs] for calc in (base, new)}
        for _ in range(rounds):
            for k, path in enumerate(inputs):
                for calc in (base, new):
                    times[calc][k].append(run_once([calc, "--jsonl"], path) / lines)
    print(f"CPU ms per line (minimum of {rounds} rounds of {lines} lines), builds in turns on CPU "
          f"{os.environ.get('PSR_BENCH_CPU', '1')}")
    print("| specification | base | new | new/base | a core passes (new) |")
    print("|---|---:|---:|---:|---|")
    base_min = [min(t) for t in times[base]]
    new_min = [min(t) for t in times[new]]
    for (name, words), b, n in zip(specs, base_min, new_min):
        print(f"| {name} | {b:.1f} | {n:.1f} | {n / b:.2f} | {passes(new, words)} |")
    b, n = sum(base_min) / len(specs), sum(new_min) / len(specs)
    print(f"| mean of the twenty | {b:.1f} | {n:.1f} | {n / b:.2f} | |")


if __name__ == "__main__":
    main()
