#!/usr/bin/env python3
"""The built-in parts library (data/parts_library.json, written by
tools/parts_library_generated.py from MAS) against three things that do not
come from its rules: the fifteen rows read from makers' sheets and IEC
former tables (tools/parts_library.py, the built-in library before MAS), the
effective parameters printed in makers' sheets, and the order of sizes
within a family.

Usage: tests/tools/parts_library_check.py [--fresh]
  --fresh  also runs the generator and holds its output to the file kept in
           the tree (about 25 s).

Tolerances against the sheets (tools/parts_library_sources.py SHEET_CHECK,
every figure read from a retrieved document), by family, as a share of the
sheet's figure, with the worst case seen:
E 1 %: rule 1 is the standard's E path itself; E13/7/4 lands to the digit
(Ve 0.3 % off, the three-figure rounding). EFD 3 %: the EFD leg is a
flattened oval whose rounded ends the MAS letters do not draw, so rule 1's
F x F2 rectangle is a little large (EFD15/8/5: Ae 2.7 %, Amin 12.7 against
12.2 mm2). ETD 2 %: rule 2 on five sheets, le within 1.4 % (ETD29/16/10),
Ae within 0.6 %: the sheets' rounding and their drawings' own means. EP
3 %: rule 3 on one sheet, Ae 2.6 % high (EP13), the leg's place in the
closed back being set by a bound. RM 0: the library's RM rows are the
sheets' figures, not computed; the sheet-read rows must be the retrieved sheets'
to the digit. ER and PQ: no sheet could be retrieved, so no tolerance is
held; they are computed by rule 2, the rule the ETD sheets hold to 2 %.
Amin 5 % (EFD's leg, above).
"""
import json
import math
import os
import subprocess
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import mas_data  # noqa: E402
import parts_library as sheets  # noqa: E402
import parts_library_generated as gen  # noqa: E402
import parts_library_sources as src  # noqa: E402

TOLERANCE = {"E": 0.01, "EFD": 0.03, "ETD": 0.02, "EP": 0.03}
AMIN_TOLERANCE = 0.05
WINDING_TOLERANCE = 0.005  # the sheet-read winding figures were rounded from the same limits through other float steps
REQUIRED_FAMILIES = {"E", "EFD", "EP", "ETD", "RM"}  # the families a retrieved sheet reads
MIN_SHEETS = 10

def load(name):
    with open(os.path.join(ROOT, "data", name), encoding="utf-8") as f:
        return json.load(f)


GENERATED = load("parts_library.json")
SHEET_ROWS = {"cores": [sheets.core_row(n) for n in src.OUTLINES], "wires": sheets.wire_rows()}
MAS = mas_data.Mas()


class SheetReadRows(unittest.TestCase):
    def test_every_sheet_read_core_is_kept_with_its_figures(self):
        generated = {r["name"]: r for r in GENERATED["cores"]}
        for row in SHEET_ROWS["cores"]:
            with self.subTest(core=row["name"]):
                self.assertIn(row["name"], generated)
                new = generated[row["name"]]
                for key in ("ae_mm2", "le_mm", "ve_mm3"):
                    self.assertEqual(new[key], row[key], key)
                for key in ("aw_mm2", "breadth_mm", "height_mm", "mlt_mm", "surface_cm2"):
                    self.assertLessEqual(abs(new[key] / row[key] - 1), WINDING_TOLERANCE, key)

    def test_the_sheet_read_fields_are_all_there_and_the_new_ones_too(self):
        fields = set(SHEET_ROWS["cores"][0]) | {"family", "amin_mm2", "mas_shape", "mas_bobbin"}
        for row in GENERATED["cores"]:
            self.assertEqual(set(row), fields, row["name"])
        self.assertEqual({k for w in GENERATED["wires"] for k in w}, {k for w in SHEET_ROWS["wires"] for k in w} | {"mas_wire"})


class MakersSheets(unittest.TestCase):
    def test_computed_effective_parameters_agree_with_the_sheets(self):
        computed = {n: v for n, v in src.SHEET_CHECK.items() if not n.startswith("RM")}
        for shape_name, (ae, le, ve, amin, doc) in sorted(computed.items()):
            shape = MAS.shape(shape_name)
            family = gen.FAMILIES[shape["family"]]
            got = gen.effective(family, mas_data.dims_mm(shape))
            with self.subTest(shape=shape_name, sheet=doc):
                for what, g, want in zip(("Ae", "le", "Ve"), got, (ae, le, ve)):
                    self.assertLessEqual(abs(g / want - 1), TOLERANCE[family], f"{what} {g} against {want}")
                self.assertLessEqual(abs(got[3] / amin - 1), AMIN_TOLERANCE, f"Amin {got[3]} against {amin}")

    def test_the_rm_rows_are_the_sheets(self):
        # the sheet-read rows, whose figures were read apart from SHEET_CHECK's, before the generated ones
        rows = {r["mas_shape"]: r for r in GENERATED["cores"]}
        rows.update({src.TODAY_SHAPES[r["name"]]: r for r in SHEET_ROWS["cores"] if r["name"].startswith("RM")})
        for shape_name, (ae, le, ve, _, doc) in sorted(src.SHEET_CHECK.items()):
            if shape_name.startswith("RM"):
                with self.subTest(shape=shape_name, sheet=doc):
                    row = rows[shape_name]
                    self.assertEqual((row["ae_mm2"], row["le_mm"], row["ve_mm3"]), (ae, le, ve))

    def test_enough_shapes_and_families_are_held_to_a_sheet(self):
        families = {gen.FAMILIES.get(MAS.shape(n)["family"], "RM") for n in src.SHEET_CHECK}
        self.assertGreaterEqual(len(src.SHEET_CHECK), MIN_SHEETS)
        self.assertLessEqual(REQUIRED_FAMILIES, families)
        # the rows of a family no sheet holds say so in their source
        self.assertEqual(gen.UNSHEETED, set(gen.FAMILIES.values()) - families)

    def test_a_pot_core_yoke_is_the_standards_closed_form(self):
        # A round plan whose outline holds the whole circle: the radial yoke's
        # integral must equal the pot core's ln(r2/r1)/(pi h) and
        # (1/r1 - 1/r2)/(2 pi^2 h^2) of IEC 60205.
        r1, r2, h = 3.0, 8.0, 2.0
        d = dict(A=40.0, B=6.0, C=40.0, D=4.0, E=2 * r2, F=2 * r1)
        plan = gen.iec60205.Plan(d["A"], d["C"], d["E"])  # the arc of tools/iec60205.py rule 3
        dr = (r2 - r1) / gen.iec60205.STEPS
        c1 = sum(2 * dr / (h * plan.arc(r1 + (i + 0.5) * dr)) for i in range(gen.iec60205.STEPS))
        self.assertAlmostEqual(c1, math.log(r2 / r1) / (math.pi * h), places=5)


def dominates(a, b):
    """Whether core a is no smaller than core b in every part: legs, yokes,
    depth, window height and width, centre leg."""
    def parts(d):
        return (d["A"] - d["E"], d["B"] - d["D"], d["C"], d["D"], d["E"] - d["F"], d["F"], d.get("F2", 0.0))
    return all(x >= y for x, y in zip(parts(a), parts(b)))


class SizesWithinAFamily(unittest.TestCase):
    """Ae is held only between cores of one window height: Ae = C1/C2 weighs
    each section by its length, so a taller core of the same plan leans
    further to its narrowest section, the leg, and its Ae may fall."""

    def test_a_larger_core_never_has_less_area_window_or_surface(self):
        rows = [r for r in GENERATED["cores"] if r["family"] != "RM"]
        dims = {r["name"]: mas_data.dims_mm(MAS.shape(r["mas_shape"])) for r in rows}
        for a in rows:
            for b in rows:
                if a is b or a["family"] != b["family"] or not dominates(dims[a["name"]], dims[b["name"]]):
                    continue
                with self.subTest(larger=a["name"], smaller=b["name"]):
                    for key in ("amin_mm2", "aw_mm2", "surface_cm2"):
                        self.assertGreaterEqual(a[key], b[key], key)
                    if abs(dims[a["name"]]["D"] - dims[b["name"]]["D"]) <= gen.SAME_WINDOW_MM:
                        self.assertGreaterEqual(a["ae_mm2"], b["ae_mm2"], "ae_mm2")

    def test_the_library_reaches_a_24_v_3_a_flyback(self):
        # Ae of at least 86 mm2 (the figure the fifteen sheet-read cores refuse) with a
        # window at least that of an E32/16/9 pair, the usual 70 W core.
        big = [r for r in GENERATED["cores"] if r["ae_mm2"] >= 86 and r["aw_mm2"] >= 150]
        self.assertTrue(big)


class Fresh(unittest.TestCase):
    def test_the_file_kept_is_the_generators_output(self):
        out = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "parts_library_generated.py")], check=True,
                             capture_output=True, text=True).stdout
        with open(os.path.join(ROOT, "data", "parts_library.json"), encoding="utf-8") as f:
            self.assertEqual(out, f.read())


if __name__ == "__main__":
    fresh = "--fresh" in sys.argv
    argv = [a for a in sys.argv if a != "--fresh"]
    if not fresh:
        del Fresh
    unittest.main(argv=argv)
