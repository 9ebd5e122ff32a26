#!/usr/bin/env python3
"""psr-calc's MAS documents against MAS's own schema and against our own
reader.

- Every build of the twenty specifications of
  tests/data/signoff_specifications.json, on the library made from MAS
  (--library=data/parts_library.json), written with --save-mas, is
  valid against ../shared/mas/schemas/ with no error (Debian's
  python3-jsonschema), and read back with --mas over the design it was made
  for gives the same turns, wires, gap and core, nothing the build made
  otherwise, and the same document again. A design that fails the check dcm
  is designed again at the Vor its hint gives, as an engineer does: five of
  the twenty leave DCM at low line at the Vor they ask for, and a MAS
  document of DCM waveforms is then refused.
- Builds on the built-in library (wires without MAS names, written whole),
  in the simple order and with margins, are valid too.
- MAS's two flyback examples show the schema's two known faults (no
  outputs, the topology's older name), so the validator does check.

Usage: tests/cli/mas_round_trip.py PSR_CALC
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

import jsonschema

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MAS = os.path.join(ROOT, "..", "shared", "mas")
LIBRARY = "--library=" + os.path.join(ROOT, "data", "parts_library.json")
SPECIFICATIONS = os.path.join(ROOT, "tests", "data", "signoff_specifications.json")
CALC = None  # set from the command line
SAME_GAP = 1e-9  # what the zLp text (15 digits) and the gap's iteration leave


def validator():
    """MAS.json with every schema of the folder found by its $id."""
    store = {}
    for folder, _, files in os.walk(os.path.join(MAS, "schemas")):
        for name in files:
            if name.endswith(".json"):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    schema = json.load(f)
                store[schema["$id"]] = schema
    top = store["https://psma.com/mas/MAS.json"]
    resolver = jsonschema.RefResolver(base_uri=top["$id"], referrer=top, store=store)
    return jsonschema.Draft202012Validator(top, resolver=resolver)


VALIDATOR = validator()


def faults(document):
    return sorted(f"{list(e.absolute_path)}: {e.message[:120]}" for e in VALIDATOR.iter_errors(document))


def calc(*arguments):
    run = subprocess.run([CALC, "--decimal-separator=.", *arguments], capture_output=True, text=True, timeout=120)
    return run


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def the_transformer(build):
    """What a read-back must give again: the core, the gap, each winding's turns, wire and strands."""
    windings = [(w["name"], w["turns"], w["wire"], w["strands"]) for w in build["windings"]]
    return build["core"]["name"], float(build["gap_mm"]), windings


class TwentyBuilds(unittest.TestCase):
    def test_every_build_is_valid_and_reads_back(self):
        with open(SPECIFICATIONS, encoding="utf-8") as f:
            specifications = json.load(f)["specifications"]
        self.assertEqual(len(specifications), 20)
        with tempfile.TemporaryDirectory() as folder:
            for spec in specifications:
                with self.subTest(spec=spec["name"]):
                    words = list(spec["words"])
                    checked = calc(LIBRARY, "--json", *words, "design", "snap", "check")
                    self.assertEqual(checked.returncode, 0, checked.stderr)
                    dcm = next(c for c in json.loads(checked.stdout)["check"] if c["name"] == "dcm")
                    if dcm["verdict"] == "fail":
                        words.append("Vor=" + dcm["hint"]["value"])
                    design, mas, again = (os.path.join(folder, n) for n in ("d.json", "t.mas.json", "u.mas.json"))
                    first = calc(LIBRARY, "--json", *words, "design", "snap", "build", "--save-design=" + design,
                                 "--save-mas=" + mas)
                    self.assertEqual(first.returncode, 0, first.stderr)
                    with open(mas, encoding="utf-8") as f:
                        self.assertEqual(faults(json.load(f)), [])
                    second = calc(LIBRARY, "--json", "--design=" + design, "--mas=" + mas, "build",
                                  "--save-mas=" + again)
                    self.assertEqual(second.returncode, 0, second.stderr)
                    self.assertEqual(second.stderr, "", "the build made nothing otherwise than the file")
                    core, gap, windings = the_transformer(json.loads(first.stdout)["build"])
                    core_back, gap_back, windings_back = the_transformer(json.loads(second.stdout)["build"])
                    self.assertEqual(core_back, core)
                    self.assertLessEqual(abs(gap_back - gap), SAME_GAP * gap)
                    self.assertEqual(windings_back, windings)
                    self.assertEqual(read(again), read(mas))


class OtherBuilds(unittest.TestCase):
    def test_builds_on_the_built_in_library_are_valid(self):
        cases = {
            "defaults": [],
            "simple order, enamelled secondary": ["order=simple", "secondary_wire=enamel"],
            "margins and three tapes": ["margin_mm=1.5", "tapes_between=3", "tape_mm=0.03"],
            "no tape": ["tape_mm=0"],
        }
        with tempfile.TemporaryDirectory() as folder:
            for name, words in cases.items():
                with self.subTest(case=name):
                    mas = os.path.join(folder, "t.mas.json")
                    run = calc("design", "snap", *words, "build", "--save-mas=" + mas)
                    self.assertEqual(run.returncode, 0, run.stderr)
                    with open(mas, encoding="utf-8") as f:
                        self.assertEqual(faults(json.load(f)), [])


class MasExamples(unittest.TestCase):
    def test_the_validator_finds_the_examples_two_known_faults(self):
        for name in ("02_flyback_efd25_3c95.json", "24_margin_interleaved_flyback_pq3230_3c94.json"):
            with self.subTest(example=name):
                with open(os.path.join(MAS, "examples", name), encoding="utf-8") as f:
                    found = faults(json.load(f))
                self.assertEqual(len(found), 2, found)
                self.assertTrue(found[0].startswith("['inputs', 'designRequirements', 'topology']: 'Flyback'"), found)
                self.assertTrue(found[1].startswith("[]: 'outputs' is a required property"), found)


if __name__ == "__main__":
    CALC = sys.argv.pop(1)
    unittest.main()
