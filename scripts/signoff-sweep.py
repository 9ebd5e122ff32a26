#!/usr/bin/env python3
"""The sign-off on the twenty specifications of
tests/data/signoff_specifications.json: for each, psr-calc WORDS design snap
check tolerance, and one line with the design snap chose, the checks it
fails with their hints, and the tolerance yield. Older psr-calc builds, whose
answers lack some of these, show "-" there, so two builds can be compared.

Usage: scripts/signoff-sweep.py [PSR_CALC]   (default build/bin/psr-calc)"""
import json
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[1]
SPECIFICATIONS = ROOT / "tests" / "data" / "signoff_specifications.json"


def answer(calc, words):
    run = subprocess.run([calc, "--decimal-separator=.", "--jsonl"], capture_output=True, text=True, check=True,
                         timeout=60, input=json.dumps(words + ["design", "snap", "check", "tolerance"]) + "\n")
    return json.loads(run.stdout)


def failures(check):
    out = []
    for c in check:
        if c["verdict"] not in ("fail", "not computed"):
            continue
        hint = c.get("hint")
        out.append(c["name"] + (f" ({hint['change']} {hint['relation']} {hint['value']})" if hint else ""))
    return "; ".join(out) or "none"


def main():
    calc = sys.argv[1] if len(sys.argv) > 1 else str(ROOT / "build" / "bin" / "psr-calc")
    rows = [("specification", "level", "Np/Ns/Nf", "Lp/mH", "Rs/ohm", "yield/%", "flux draws", "failed checks")]
    passing = 0
    for spec in json.loads(SPECIFICATIONS.read_text())["specifications"]:
        a = answer(calc, spec["words"])
        best = a["snap"][0]
        t = a["tolerance"]
        failed = failures(a["check"])
        passing += failed == "none"
        rows.append((spec["name"], best.get("level", "-"), f"{best['Np']}/{best['Ns']}/{best['Nf']}", best["Lp"],
                     best["Rs"], t.get("yield_pct", "-"), t.get("fails", {}).get("flux", "-"), failed))
    widths = [max(len(str(row[k])) for row in rows) for k in range(len(rows[0]) - 1)]
    for row in rows:
        print("  ".join(str(cell).ljust(w) for cell, w in zip(row, widths)) + "  " + str(row[-1]))
    print(f"{passing} of {len(rows) - 1} pass every check after snap")


if __name__ == "__main__":
    main()
