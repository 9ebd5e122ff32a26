#!/usr/bin/env python3
"""psr-calc's sign-off answers against the independent model, text for text:
for each specification of tests/data/signoff_specifications.json (or each
list of words given as a JSON array on the command line), the words, then
design snap check tolerance. Prints one line per specification and exits 1
on any difference.

Usage: tests/signoff/crosscheck.py [--samples N] [WORDS_AS_JSON ...]"""
import argparse
import json
import pathlib
import sys

import model_chains
from model import DEFAULT_PARAMS, checks, tolerance
from model_hints import hints
from model_numbers import text
from model_snap import VERIFICATION, snap

SPECIFICATIONS = pathlib.Path(__file__).resolve().parents[1] / "data" / "signoff_specifications.json"
SPREAD_KEYS = ("nominal", "nominal_vbmin", "nominal_vbmax", "worst_min", "worst_max", "mean", "stdev", "q_low", "q_high")


def opt(x):
    return text(x) if x is not None else ""


def expected(words, samples):
    """The answer the rules give, in psr-calc's JSON shape, every number a text."""
    P = dict(DEFAULT_PARAMS, mc_samples=float(samples))
    field_words = []
    for word in words:
        name, value = word.split("=", 1)
        if name in P:
            P[name] = value if value == "auto" else float(value)
        else:
            field_words.append(word)
    candidates, level = snap(model_chains.run([field_words + ["design"]])[0], P)
    kept = candidates[:int(P["keep"])]
    answer = {"snap": [dict(Np=str(c["Np"]), Ns=str(c["Ns"]), Nf=str(c["Nf"]), Lp=text(c["Lp"]), Rs=text(c["Rs"]),
                            Rdown=text(c["Rdown"]), Rup=text(c["Rup"]), **{k: c[k] for k in VERIFICATION},
                            cc_error_pct=opt(c["cc_error_pct"]), vo_error_pct=opt(c["vo_error_pct"]),
                            flux_margin_pct=opt(c["flux_margin_pct"]), failed=c["failed"], level=str(level))
                       for c in kept]}
    F = model_chains.numbers(kept[0]["fields"])
    fitted = dict(P, rup_kohm=kept[0]["Rup"])
    hinted = hints(F, fitted)
    answer["check"] = []
    for name, value, limit, verdict in checks(F, fitted):
        item = dict(name=name, value=opt(value), limit=opt(limit), verdict=verdict)
        if name in hinted:
            change, relation, hint_value = hinted[name]
            item["hint"] = dict(change=change, relation=relation, value=text(hint_value))
        answer["check"].append(item)
    t = tolerance(F, fitted, samples, int(P["mc_seed"]))
    answer["tolerance"] = {q: {**{k: text(t[q][k]) for k in SPREAD_KEYS if k in t[q]},
                               "histogram": {"low": text(t[q]["worst_min"]), "high": text(t[q]["worst_max"]),
                                             "counts": [str(c) for c in t[q]["counts"]]}}
                           for q in ("Io", "Vo", "B")}
    answer["tolerance"].update(yield_pct=text(t["yield_pct"]), fails={k: str(v) for k, v in t["fails"].items()},
                               failed_checks=t["failed_checks"])
    return answer


def differences(want, got, path=""):
    """Where got differs from want, over the keys that want holds."""
    if isinstance(want, dict):
        if not isinstance(got, dict):
            return [f"{path}: {got!r} is no object"]
        return [d for k in want for d in differences(want[k], got.get(k), f"{path}.{k}")]
    if isinstance(want, list) and want and isinstance(want[0], dict):
        if not isinstance(got, list) or len(got) != len(want):
            return [f"{path}: {len(got) if isinstance(got, list) else got!r} items, the model {len(want)}"]
        return [d for k, (w, g) in enumerate(zip(want, got)) for d in differences(w, g, f"{path}[{k}]")]
    return [] if want == got else [f"{path}: psr-calc {got!r}, the model {want!r}"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--samples", type=int, default=1000)
    parser.add_argument("words", nargs="*", help="a JSON array of words")
    args = parser.parse_args()
    cases = [(w, json.loads(w)) for w in args.words] or \
        [(s["name"], s["words"]) for s in json.loads(SPECIFICATIONS.read_text())["specifications"]]
    failures = 0
    for name, words in cases:
        got = model_chains.run_signoff(words + ["design", "snap", "check", f"mc_samples={args.samples}", "tolerance"])
        found = differences(expected(words, args.samples), got)
        failures += bool(found)
        print(f"{'differs' if found else 'agrees '}  {name}")
        for line in found[:10]:
            print(f"    {line}")
    print(f"{len(cases) - failures} of {len(cases)} agree with the model")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
