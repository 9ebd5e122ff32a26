#!/usr/bin/env python3
"""The core core=auto takes on each of the twenty specifications of
tests/data/signoff_specifications.json with two psr-calc builds (say main's,
whose library has fifteen cores, and one with the library written from MAS),
side by side: psr-calc WORDS design snap build check, and for each build the
core, whether every check passes (or the checks that fail), the fill, the
transformer's loss (copper and core at low line) and its temperature rise.
Prints a Markdown table.

Usage: scripts/core-auto-sweep.py BASE_CALC NEW_CALC"""
import json
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[1]
SPECIFICATIONS = ROOT / "tests" / "data" / "signoff_specifications.json"


def answer(calc, words):
    run = subprocess.run([calc, "--decimal-separator=.", "--jsonl"], capture_output=True, text=True, check=True,
                         timeout=120, input=json.dumps(words + ["design", "snap", "build", "check"]) + "\n")
    return json.loads(run.stdout)


def short(text, digits=3):
    """A number text to a few significant digits, for the table only."""
    return f"{float(text):.{digits}g}"


def columns(a):
    b = a["build"]
    if "reason" in b:
        return ["refused: " + b["reason"], "", "", "", ""]
    failed = [c["name"] for c in a["check"] if c["verdict"] in ("fail", "not computed")]
    return [b["core"]["name"], "pass" if not failed else "fails " + ", ".join(failed), short(b["fill_pct"]),
            short(b["transformer_loss_mw"]), short(b["temp_rise_c"])]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    base, new = sys.argv[1], sys.argv[2]
    print("| specification | core (base) | verdict | fill/% | loss/mW | dT/degC "
          "| core (new) | verdict | fill/% | loss/mW | dT/degC |")
    print("|---|---|---|---:|---:|---:|---|---|---:|---:|---:|")
    for spec in json.loads(SPECIFICATIONS.read_text())["specifications"]:
        cells = columns(answer(base, spec["words"])) + columns(answer(new, spec["words"]))
        print("| " + " | ".join([spec["name"]] + cells) + " |")


if __name__ == "__main__":
    main()
