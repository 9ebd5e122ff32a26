#!/usr/bin/env python3
"""explore at the defaults on the twenty supplies of
tests/data/signoff_specifications.json: for each, one row of a Markdown table
with what was pruned (by the area product + by the window), how many
candidates passed, the front's size, the best member by loss and by volume
(core, Vor, f, loss), and what core=auto picks at the Vor and f the supply
asks for (design snap build check): its core and whether every check passes.
Then the count of supplies that fail at their typed Vor and f and have a
passing design on the front. The README's table is this script's output.

Usage: scripts/explore-sweep.py [PSR_CALC]   (default build/bin/psr-calc)"""
import json
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[1]
SUPPLIES = ROOT / "tests" / "data" / "signoff_specifications.json"


def run(calc, arguments):
    done = subprocess.run([calc, "--decimal-separator=.", *arguments], capture_output=True, text=True, check=True,
                          timeout=600)
    return done.stdout


def member(line):
    return f'{line["core"]}, {line["vor_v"]} V, {line["f_khz"]} kHz, {float(line["loss_mw"]):.0f} mW'


def main():
    calc = sys.argv[1] if len(sys.argv) > 1 else str(ROOT / "build" / "bin" / "psr-calc")
    print("| supply | pruned | passed | front | best by loss | best by volume | core=auto at its Vor, f |")
    print("|---|---:|---:|---:|---|---|---|")
    failing_with_front = failing = 0
    for supply in json.loads(SUPPLIES.read_text())["specifications"]:
        lines = [json.loads(text) for text in run(calc, ["--json", *supply["words"], "explore"]).splitlines()]
        summary = lines[-1]["summary"]
        members = {line["candidate"]: line for line in lines[:-1] if line["passes"] == "yes"}
        auto = json.loads(run(calc, ["--json", *supply["words"], "design", "snap", "build", "check"]))
        failed = [c["name"] for c in auto["check"] if c["verdict"] == "fail"]
        verdict = "passes" if not failed else "fails " + ", ".join(failed)
        if failed:
            failing += 1
            failing_with_front += 1 if members else 0
        best = [member(members[summary[k]]) if summary[k] else "-" for k in ("best_by_loss", "best_by_volume")]
        pruned = summary["pruned"]
        print(f'| {supply["name"]} | {pruned["area_product"]}+{pruned["window"]} | {summary["passed"]} | '
              f'{summary["front"]} | {best[0]} | {best[1]} | {auto["build"]["core"]["name"]}, {verdict} |')
    print(f"\n{failing_with_front} of the {failing} supplies that fail at their typed Vor and f have a passing "
          "design on the front.")


if __name__ == "__main__":
    main()
