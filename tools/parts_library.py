#!/usr/bin/env python3
"""The parts library of the figures read from published documents
(tools/parts_library_sources.py), by the rules below: fifteen E, EFD and RM
cores, the ferrite grades and the wires of one maker's table. The built-in
library (tools/parts_library_generated.py) takes its grades and AWG rule
from here, and tests/tools/parts_library_check.py holds its cores to these
fifteen.

Usage: python3 tools/parts_library.py > FILE   (the library of these rows alone)

The rules, each named in the source text of the rows it makes:

1. Dimensions: the mean of the tolerance limits (IEC 60205, basic rules).
2. Effective parameters where no maker sheet was read, for E and EFD cores,
   by the IEC 60205 rules: the pair as centre leg (2D long, area F C, or
   F F2 for EFD), outer legs (2D, C (A - E)) and yokes (E - F, 2 C (B - D)),
   the two halves of the window side by side; each sharp corner as the mean
   circular path between the centres of the adjacent sections (a quarter
   ellipse of length pi/4 (r1 + r2)) with the mean of their areas; then
   le = C1^2 / C2, Ae = C1 / C2, Ve = le Ae to three figures. The script
   checks the rule against every E and EFD core whose maker sheet was read.
3. Window area: one window, 2D (E - F) / 2.
4. Winding space of the coil former: a maker's figures where read;
   otherwise from the IEC former's limits. E and EFD: wall t the larger of
   its two minimum wall thicknesses, breadth l2 - 2t, height
   (e - (f + 2t)) / 2, mean turn 2 ((f + 2t) + (c + 2t)) + pi height. RM:
   breadth H2 - H4 - H5, height (D1 - D2) / 2, mean turn pi (D2 + height).
5. Surface for the temperature rise: the outline box of the core set
   (E, EFD: A x 2B x C; RM: A x J x 2B) and, for E and EFD, the four sides
   of each coil end that stands out of the core, 4 p (e + l2) with p half
   the coil depth (c + 2t) + 2 height beyond C.
6. Steinmetz Pv = k f^alpha B^beta (mW/cm3, kHz, mT) through the loss
   limits of one maker's table: beta from the grade with two flux
   densities at one frequency, alpha from the grade with two frequencies
   given that beta, k of each grade from its 100 kHz, 100 mT point; four
   points, four unknowns, solved exactly.
7. AWG: the gauge nearest in diameter by its definition
   d(n) = 0.127 mm x 92^((36 - n) / 39).
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import parts_library_sources as src  # noqa: E402

MU0_H_PER_M = 4e-7 * math.pi


def mean(v):
    return (v[0] + v[1]) / 2 if isinstance(v, tuple) else v


def sig3(x):
    """x to three significant figures, a whole number where it is one."""
    y = float(f"{x:.3g}")
    return int(y) if y == int(y) and y >= 100 else y


def family(name):
    return next(f for f in ("EFD", "RM", "E") if name.startswith(f))


def iec60205_e(d):
    """Ae, le, Ve of an E or EFD pair from its mean dimensions (rule 2)."""
    A, B, C, D, E, F = (mean(d[k]) for k in "ABCDEF")
    leg = F * mean(d["F2"]) if "F2" in d else F * C
    outer, yoke = C * (A - E), 2 * C * (B - D)
    sections = [
        (2 * D, leg), (2 * D, outer), (E - F, yoke),
        (math.pi / 2 * ((A - E) / 4 + (B - D) / 2), (outer + yoke) / 2),
        (math.pi / 2 * (F / 4 + (B - D) / 2), (leg + yoke) / 2),
    ]
    c1 = sum(l / a for l, a in sections)
    c2 = sum(l / (a * a) for l, a in sections)
    le, ae = sig3(c1 * c1 / c2), sig3(c1 / c2)
    return ae, le, sig3(le * ae)


def rule_check():
    """How far rule 2 lands from each maker sheet read: the largest relative
    difference of Ae, le and Ve, per core."""
    out = {}
    for name, (ae, le, ve, _) in src.MAKER_EFFECTIVE.items():
        if family(name) != "RM":
            got = iec60205_e(src.OUTLINES[name])
            out[name] = max(abs(g / w - 1) for g, w in zip(got, (ae, le, ve)))
    return out


def winding_space(name):
    """Breadth, height and mean turn of the former (rule 4), with the text."""
    f = src.FORMERS[name]
    if family(name) == "RM":
        breadth = f["H2"] - f["H4"] - f["H5"]
        height = (f["D1"] - f["D2"]) / 2
        mlt = math.pi * (f["D2"] + height)
        how = (f"breadth H2 - H4 - H5, height (D1 - D2)/2, mean turn pi (D2 + height) of {src.IEC_FORMERS_MAS}")
        return breadth, height, mlt, how
    t = max(f["s1"], f["s2"])
    breadth = f["l2"] - 2 * t
    height = (f["e"] - (f["f"] + 2 * t)) / 2
    tube = 2 * ((f["f"] + 2 * t) + (f["c"] + 2 * t))
    how = (f"breadth l2 - 2t, height (e - (f + 2t))/2, mean turn 2 ((f + 2t) + (c + 2t)) + pi height, t the larger "
           f"wall, of {src.IEC_FORMERS_MAS}" + (f" (the {f['former_of']} former)" if "former_of" in f else ""))
    if name in src.PUBLISHED_BREADTH:
        breadth, cited = src.PUBLISHED_BREADTH[name]
        how = f"breadth: {cited}; height and mean turn: " + how
    if name in src.MAKER_FORMER:
        maker = src.MAKER_FORMER[name]
        height = maker["area_mm2"] / breadth
        return breadth, height, maker["mlt_mm"], (f"mean turn and winding area: {maker['source']}, height the area over "
                                                 f"the breadth; breadth: " + how)
    return breadth, height, tube + math.pi * height, how


def surface_cm2(name, height):
    d, f = src.OUTLINES[name], src.FORMERS[name]
    if family(name) == "RM":
        a, j, h = mean(d["A"]), mean(d["J"]), 2 * mean(d["B"])
        return 2 * (a * j + j * h + h * a) / 100, "outline box A x J x 2B"
    a, h, c = mean(d["A"]), 2 * mean(d["B"]), mean(d["C"])
    t = max(f["s1"], f["s2"])
    p = max(0.0, ((f["c"] + 2 * t) + 2 * height - c) / 2)
    box = 2 * (a * h + h * c + c * a)
    return (box + 4 * p * (f["e"] + f["l2"])) / 100, "outline box A x 2B x C and the coil ends beyond C, 4 p (e + l2)"


def core_row(name):
    d = src.OUTLINES[name]
    if name in src.MAKER_EFFECTIVE:
        ae, le, ve, doc = src.MAKER_EFFECTIVE[name]
        eff = f"Ae, le, Ve: {doc}"
    else:
        ae, le, ve = iec60205_e(d)
        worst = rule_check()
        cores = ", ".join(f"{n} {100 * worst[n]:.1f} %" for n in sorted(worst) if family(n) == family(name))
        eff = (f"Ae, le, Ve: the IEC 60205 rules on the mean of {src.IEC63093_MAS} (tools/parts_library.py rule 2; "
               f"off the maker sheets read by at most: {cores})")
    aw = 2 * mean(d["D"]) * (mean(d["E"]) - mean(d["F"])) / 2
    breadth, height, mlt, how = winding_space(name)
    surface, box = surface_cm2(name, height)
    return {
        "name": name, "ae_mm2": ae, "le_mm": le, "ve_mm3": ve, "aw_mm2": round(aw, 1),
        "breadth_mm": round(breadth, 2), "height_mm": round(height, 2), "mlt_mm": round(mlt, 1),
        "surface_cm2": round(surface, 2),
        "source": (f"{eff}; Aw: one window 2D (E - F)/2 of the mean {src.IEC63093_MAS}; winding space: {how}; "
                   f"surface: {box} of the mean dimensions (rules 3 to 5)"),
    }


def material_rows():
    pv = {g: [(f, b, w / (src.LOSS_TABLE_VE_MM3 / 1000) * 1000) for f, b, w in pts]
          for g, pts in src.GRADE_POINTS.items()}
    (f1, b1, p1), (f2, b2, p2) = pv["ferrite for 25-300 kHz"]
    beta = math.log(p2 / p1) / math.log(b2 / b1)
    (f3, b3, p3), (f4, b4, p4) = pv["ferrite for 25-200 kHz"]
    alpha = (math.log(p3 / p4) - beta * math.log(b3 / b4)) / math.log(f3 / f4)
    mu = src.UNGAPPED_AL_NH * 1e-9 * (src.E13_C1_PER_MM * 1000) / MU0_H_PER_M
    rows = []
    for grade, points in pv.items():
        f, b, p = next(pt for pt in points if pt[0] == 100 and pt[1] == 100)
        k = p / (f ** alpha * b ** beta)
        pts = "; ".join(f"{fk} kHz {bm} mT {w:g} W" for fk, bm, w in src.GRADE_POINTS[grade])
        rows.append({
            "name": grade, "mu_i": sig3(mu), "bsat_100c_mt": src.GRADE_B_100C_MT,
            "steinmetz": {"k": float(f"{k:.4g}"), "alpha": round(alpha, 4), "beta": round(beta, 4),
                          "f_min_khz": 25, "f_max_khz": 100},
            "source": (f"{src.LOSS_TABLE}, {src.GRADE_ROW[grade]}: loss limits at 100 degC per core set of "
                       f"{src.LOSS_TABLE_VE_MM3} mm3 ({pts}); Steinmetz by tools/parts_library.py rule 6 (beta from the "
                       f"third grade row's two flux densities, alpha from the first grade row's two frequencies, k from "
                       f"this row's 100 kHz 100 mT point), valid over the points' 25 to 100 kHz; Bsat: the table's "
                       f"B >= {src.GRADE_B_100C_MT} mT at 250 A/m, 100 degC; mu_i: the effective permeability "
                       f"AL C1 / mu0 of the ungapped set, AL {src.UNGAPPED_AL_NH} nH, C1 {src.E13_C1_PER_MM} /mm, "
                       f"of the same sheet"),
        })
    return rows


def nearest_awg(d_mm):
    return min(range(0, 57), key=lambda n: abs(0.127 * 92 ** ((36 - n) / 39) - d_mm))


def wire_rows():
    rows = []
    awg_text = "AWG: the gauge nearest in diameter, d = 0.127 mm 92^((36 - n)/39) (rule 7)"
    for d, g1, g2 in src.ENAMEL:
        rows.append({"name": f"{d:g} mm enamelled", "diameter_mm": d, "grade1_mm": g1, "grade2_mm": g2,
                     "awg": nearest_awg(d), "kind": "enamel", "source": f"{src.ENAMEL_TABLE}; {awg_text}"})
    for d in src.TIW_CONDUCTORS:
        od = round(d + 2 * src.TIW_INSULATION_MM, 3)
        rows.append({"name": f"{d:g} mm triple-insulated", "diameter_mm": d, "grade1_mm": od, "grade2_mm": od,
                     "awg": nearest_awg(d), "kind": "tiw",
                     "source": (f"{src.TIW_SOURCE}: overall diameter the conductor plus twice 100 um (nominal); "
                                f"conductor sizes: the IEC R20 series within that range; {awg_text}")})
    return rows


def main():
    worst = rule_check()
    assert worst["E13/7/4"] < 0.005, worst  # rule 2 must give the E13/7/4 sheet to three figures
    lines = ['{', '  "about": "The built-in parts library, written by tools/parts_library.py from the figures in '
             'tools/parts_library_sources.py: core shapes with effective parameters and coil former, ferrite power '
             'grades, round winding wire. A user\'s file of the same form extends or overrides entries by name.",']
    for key, rows in (("cores", [core_row(n) for n in src.OUTLINES]), ("materials", material_rows()),
                      ("wires", wire_rows())):
        lines.append(f'  "{key}": [')
        lines.append(",\n".join("    " + json.dumps(r, ensure_ascii=True) for r in rows))
        lines.append("  ]," if key != "wires" else "  ]")
    lines.append("}")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
