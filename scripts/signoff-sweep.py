#!/usr/bin/env python3
"""The sign-off on the twenty specifications of
tests/data/signoff_specifications.json: for each, psr-calc WORDS design snap
check tolerance, and one line with the design snap chose, the checks it
fails with their hints, and the tolerance yield. Older psr-calc builds, whose
answers lack some of these, show "-" there, so two builds can be compared.

With --build, the words are design snap build check tolerance (core=auto
over the whole library), and each line shows the core chosen, its turns,
gap, fill, temperature rise, insulation, output bank, efficiency estimate
and the verdict.

Usage: scripts/signoff-sweep.py [--build] [PSR_CALC]   (default build/bin/psr-calc)"""
import json
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[1]
SPECIFICATIONS = ROOT / "tests" / "data" / "signoff_specifications.json"


def answer(calc, words, build):
    tail = ["design", "snap", "build", "check", "tolerance"] if build else ["design", "snap", "check", "tolerance"]
    run = subprocess.run([calc, "--decimal-separator=.", "--jsonl"], capture_output=True, text=True, check=True,
                         timeout=60, input=json.dumps(words + tail) + "\n")
    return json.loads(run.stdout)


def failures(check):
    out = []
    for c in check:
        if c["verdict"] not in ("fail", "not computed"):
            continue
        hint = c.get("hint")
        out.append(c["name"] + (f" ({hint['change']} {hint['relation']} {hint['value']})" if hint else ""))
    return "; ".join(out) or "none"


def short(text, digits=4):
    """A number text to a few significant digits, for the table only."""
    try:
        return f"{float(text):.{digits}g}"
    except (TypeError, ValueError):
        return text if text else "-"


def build_columns(a):
    b = a.get("build", {})
    if "reason" in b:
        return ["-"] * 8
    w = {x["name"]: x for x in b["windings"]}
    np_ = sum(int(x["turns"]) for n, x in w.items() if n.startswith("P"))
    turns = f"{np_}/{w['S']['turns']}/{w['A']['turns'] if 'A' in w else 0}"
    bank = b["output_cap"]
    return [b["core"]["name"], turns, short(b["gap_mm"], 3), short(b["fill_pct"], 3), short(b["temp_rise_c"], 3),
            b["insulation"].get("reached", "-"), f"{bank['count']} x {short(bank['capacitance_uf'], 3)} uF",
            short(b.get("efficiency_est_pct", "-"), 3)]


def main():
    args = [a for a in sys.argv[1:] if a != "--build"]
    build = "--build" in sys.argv[1:]
    calc = args[0] if args else str(ROOT / "build" / "bin" / "psr-calc")
    if build:
        rows = [("specification", "core", "Np/Ns/Nf", "gap/mm", "fill/%", "dT/degC", "insulation", "output bank",
                 "eta/%", "verdict", "failed checks")]
    else:
        rows = [("specification", "level", "Np/Ns/Nf", "Lp/mH", "Rs/ohm", "yield/%", "flux draws", "failed checks")]
    passing = 0
    for spec in json.loads(SPECIFICATIONS.read_text())["specifications"]:
        a = answer(calc, spec["words"], build)
        failed = failures(a["check"])
        passing += failed == "none"
        if build:
            rows.append((spec["name"], *build_columns(a), a.get("summary", {}).get("text", "-"), failed))
            continue
        best = a["snap"][0]
        t = a["tolerance"]
        rows.append((spec["name"], best.get("level", "-"), f"{best['Np']}/{best['Ns']}/{best['Nf']}", best["Lp"],
                     best["Rs"], t.get("yield_pct", "-"), t.get("fails", {}).get("flux", "-"), failed))
    widths = [max(len(str(row[k])) for row in rows) for k in range(len(rows[0]) - 1)]
    for row in rows:
        print("  ".join(str(cell).ljust(w) for cell, w in zip(row, widths)) + "  " + str(row[-1]))
    print(f"{passing} of {len(rows) - 1} pass every check after snap" + (" and build" if build else ""))


if __name__ == "__main__":
    main()
