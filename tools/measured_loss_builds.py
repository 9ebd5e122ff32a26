#!/usr/bin/env python3
"""The defaults' design and the sign-off specifications built on a measured
grade, by its measured tables and by its Steinmetz fit alone: core loss,
temperature rise and efficiency estimate side by side, as a Markdown table.

Each design is built with core=auto on the measured grade; then both builds
take the design it made (its fields) on the core it chose, one on the grade,
one on a user library that overrides the grade with its sine fit at the
hottest temperature measured (what the library's Steinmetz figure for it is).

Usage: tools/measured_loss_builds.py PSR_CALC GRADE
"""
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def answer(psr_calc, words, library=None):
    args = [psr_calc, "--json"] + (["--library=" + library] if library else []) + words
    out = subprocess.run(args, capture_output=True, text=True, check=False)
    return json.loads(out.stdout) if out.stdout else {"error": out.stderr.strip()}


def steinmetz_library(grade, folder):
    tables = json.load(open(os.path.join(ROOT, "data", "measured_core_loss.json")))
    g = next(x for x in tables["grades"] if x["name"] == grade)
    sine = g["temperatures"][-1]["sine_steinmetz"]
    entry = {"name": grade, "mu_i": g["mu_i"], "bsat_100c_mt": g["bsat_100c_mt"], "steinmetz": sine,
             "source": "its sine fit at %s degC, data/measured_core_loss.json" % g["temperatures"][-1]["t_c"]}
    path = os.path.join(folder, "steinmetz.json")
    json.dump({"materials": [entry]}, open(path, "w"))
    return path


def figures(build):
    if "reason" in build:
        return None
    core_mw = max(float(c["loss_mw"]) for c in build["core_loss"]["lines"])
    return core_mw, float(build["temp_rise_c"]), float(build.get("efficiency_est_pct", "nan"))


def main():
    psr_calc, grade = sys.argv[1], sys.argv[2]
    specs = json.load(open(os.path.join(ROOT, "tests", "data", "signoff_specifications.json")))["specifications"]
    designs = [("defaults", [])] + [(s["name"], s["words"]) for s in specs]
    print("| design | core | core loss measured / Steinmetz, mW | dT measured / Steinmetz, degC |"
          " efficiency measured / Steinmetz, % |")
    print("|---|---|---|---|---|")
    with tempfile.TemporaryDirectory() as folder:
        library = steinmetz_library(grade, folder)
        for name, words in designs:
            auto = answer(psr_calc, words + ["design", "material=" + grade, "core=auto", "build"])
            build = auto.get("build", {})
            if "core" not in build:
                print("| %s | - | not built: %s | | |" % (name, build.get("reason", auto.get("error", "?"))))
                continue
            core = build["core"]
            fields = ["%s=%s" % item for item in auto["fields"].items()]
            fixed = fields + ["material=" + grade, "core=" + core["name"], "build"]
            measured = figures(answer(psr_calc, fixed)["build"])
            steinmetz = figures(answer(psr_calc, fixed, library)["build"])
            if measured is None or steinmetz is None:
                print("| %s | %s | not built | | |" % (name, core["name"]))
                continue
            print("| %s | %s | %.0f / %.0f | %.1f / %.1f | %.2f / %.2f |" % (
                name, core["name"], measured[0], steinmetz[0], measured[1], steinmetz[1], measured[2], steinmetz[2]))


if __name__ == "__main__":
    main()
