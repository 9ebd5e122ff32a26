#!/usr/bin/env python3
"""Writes data/parts_library.json, the built-in parts library: the cores and
wires taken from the MAS data set by the rules below, the ferrite grades of
tools/parts_library.py. Each core has the fields of the fifteen sheet-read
rows of tools/parts_library.py and four more.

Usage: python3 tools/parts_library_generated.py [MAS_FOLDER] > data/parts_library.json

MAS_FOLDER defaults to ../shared/mas beside the project's root. The build
does not run this script; its output is kept in the tree. The rules, each
named in the source text of the rows it makes:

1. Shapes: every MAS shape of the families E (with EF), EFD, EP, ER, ETD and
   PQ whose dimensions used below all have a mean, whose outline holds its
   window (F < E < A, D < B, a round leg no wider than the depth) and whose
   computed Ae lies within AE_RANGE_MM2; a name seen twice keeps its first
   shape. RM cores: the hole-less MAS shapes of the RM cores whose maker
   sheet the library cites (today's, and those of SHEET_CHECK in
   tools/parts_library_sources.py), at the sheet's figures: IEC 60205's RM
   path (the outer legs' bevelled outline) is not drawn by the MAS
   dimensions, so no RM core is computed. No EPC core: MAS draws none and
   no maker's sheet of their dimensions could be retrieved.
2. Effective parameters: tools/iec60205.py on the mean dimensions, its rule
   1 for E, EF and EFD, its rule 2 for ER, ETD and PQ (a round leg between
   two outer legs), its rule 3 for EP (a round leg in a closed back); an EP
   core's leg stands E/2 plus one side wall (A - E)/2 from its closed back
   (IEC 63093 gives the leg's place only as a bound), the front open. A
   core the library already cites a maker sheet for keeps the sheet's Ae,
   le, Ve; every other computed row is within its family's tolerance of the
   sheets read (tests/tools/parts_library_check.py). Amin: the smallest of
   the leg, outer-leg and yoke sections (the sheet's where it gives one).
3. Window area: one window, D (E - F).
4. Winding space: from the shape's MAS coil former (an IEC former first,
   else a maker's whose breadth is at least FIT_MIN of the window's height
   2D and whose height fits the window), else the former of a shape of the
   same family and window (D, E, F within SAME_WINDOW_MM) whose bore takes
   this leg, else the window less a former wall of FORMER_WALL_MM on every
   side: breadth 2D - 2t, height (E - F)/2 - 2t. By the former's letters:
   E, ER (c, f, e, l2, s1, s2): breadth l2 - 2t, height (e - (f + 2t))/2,
   t the larger wall; EFD (f1, f3, d, e, S1, S2) the same under those
   letters; ETD, PQ (d1/D1 flange, d2/D2 tube, h2/H2 breadth) and EP (d1,
   d2, h, s): breadth h2 (h - 2s), height (d1 - d2)/2. Mean turn: round
   tubes pi (tube + height), rectangular 2 (width + depth) + pi height; RM
   as tools/parts_library.py rule 4.
5. Surface for the temperature rise: tools/parts_library.py rule 5 (the
   outline box A x 2B x C and the coil ends beyond C; RM: A x J x 2B).
6. Wires: the IEC 60317 round enamelled copper wires of MAS with a
   conductor from WIRE_RANGE_MM, grade 1 and grade 2 at their maximum
   overall diameter (the nominal where MAS gives no limits, above 0.5 mm); triple-insulated wire: the MAS series of three 25.4 um
   layers over the same range. AWG as tools/parts_library.py rule 7.
   mas_wire: the MAS name of the grade 2 wire (the grade the build fills
   the window with), or of the triple-insulated wire.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import iec60205  # noqa: E402
import mas_data  # noqa: E402
import parts_library as today  # noqa: E402
import parts_library_sources as src  # noqa: E402

AE_RANGE_MM2 = (8.0, 200.0)  # from the smallest E cores of a 2 W adapter to an ETD44 or PQ40/40 at 75 W and more
FIT_MIN = 0.6  # a maker's former narrower than this share of the window's height is not this core's
SAME_WINDOW_MM = 0.05  # two shapes whose D, E, F agree this closely share a former
FORMER_WALL_MM = 0.6  # wall of a former not drawn in MAS: the IEC formers of 13-30 mm cores have 0.4 to 0.8 mm
WIRE_RANGE_MM = (0.1, 1.0)  # the conductors magnetics/winding.cpp chooses from, as today's rows
TIW_LAYER_M = 2.54e-05  # the triple-insulated series: three layers of one mil
FAMILIES = {"e": "E", "efd": "EFD", "ep": "EP", "er": "ER", "etd": "ETD", "pq": "PQ"}
ROUND_LEG = {"EP", "ER", "ETD", "PQ"}
UNSHEETED = {"ER", "PQ"}  # computed families with no shape in SHEET_CHECK (tools/parts_library_sources.py)


def library_name(mas_name):
    """The library's name of a MAS shape: today's where the library has one."""
    for name, shape in src.TODAY_SHAPES.items():
        if shape == mas_name:
            return name
    return mas_name.replace(" ", "")


def plan_of(family, d):
    if family == "EP":
        return iec60205.Plan(d["A"], d["C"], d["E"], 0.0, d["A"] / 2)
    return iec60205.Plan(d["A"], d["C"], d["E"], d.get("G", 0.0) if family == "PQ" else 0.0)


def holds_window(family, d):
    if any(k not in d for k in "ABCDEF") or (family == "EFD" and "F2" not in d):
        return False
    round_ok = family not in ROUND_LEG or d["F"] <= d["C"] + 1e-9
    return d["F"] < d["E"] < d["A"] and d["D"] < d["B"] and round_ok


def rule_of(family):
    """The number of the tools/iec60205.py rule that computes a family."""
    return 3 if family == "EP" else 2 if family in ROUND_LEG else 1


def effective(family, d):
    rule = rule_of(family)
    if rule == 1:
        return iec60205.rectangular_leg(d)
    return (iec60205.round_leg if rule == 2 else iec60205.pot_leg)(d, plan_of(family, d))


def candidate_shapes(mas):
    """(family, MAS shape, mean dimensions) of rule 1, by family and Ae."""
    seen, out = set(), []
    for s in mas.shapes:
        family = FAMILIES.get(s["family"])
        d = mas_data.dims_mm(s)
        if family is None or s["name"] in seen or not holds_window(family, d):
            continue
        seen.add(s["name"])
        ae = effective(family, d)[0]
        if AE_RANGE_MM2[0] <= ae <= AE_RANGE_MM2[1]:
            out.append((family, s, d))
    return out


def former_space(f, leg_round):
    """Breadth, height, mean turn of a MAS former (rule 4), and the tube's
    depth, the flange's width and the former's length for rule 5."""
    if "l2" in f or "f1" in f:
        if "f1" in f:
            f = dict(c=f["f3"], f=f["f1"], e=f["d"], l2=f["e"], s1=f["S1"], s2=f["S2"])
        t = max(f["s1"], f["s2"])
        breadth, height = f["l2"] - 2 * t, (f["e"] - (f["f"] + 2 * t)) / 2
        if leg_round:
            mlt = math.pi * (f["f"] + 2 * t + height)
        else:
            mlt = 2 * ((f["f"] + 2 * t) + (f["c"] + 2 * t)) + math.pi * height
        return breadth, height, mlt, f["c"] + 2 * t, f["e"], f["l2"]
    if "H4" in f:
        breadth, height = f["H2"] - f["H4"] - f["H5"], (f["D1"] - f["D2"]) / 2
        return breadth, height, math.pi * (f["D2"] + height), f["D2"], f["D1"], f["H2"]
    flange, tube = (f["d1"], f["d2"]) if "d1" in f else (f["D1"], f["D2"])
    breadth = f["h"] - 2 * f["s"] if "h" in f else f.get("h2", f.get("H2"))
    height = (flange - tube) / 2
    return breadth, height, math.pi * (tube + height), tube, flange, breadth


def fits(d, space):
    breadth, height = space[0], space[1]
    return FIT_MIN * 2 * d["D"] <= breadth <= 2 * d["D"] and 0 < height <= (d["E"] - d["F"]) / 2


def winding_space(mas, family, shape, d, shapes):
    """Rule 4: breadth, height, mean turn, the former's MAS name and the text."""
    leg_round = family in ROUND_LEG
    for b in mas.bobbins_of(shape):
        space = former_space(mas_data.former_mm(b), leg_round)
        if "manufacturerInfo" not in b or fits(d, space):
            return space + (b["name"], f"the former '{b['name']}' of {mas.cite('data/bobbins.ndjson')}")
    for fam, other, od in shapes:
        same = fam == family and other is not shape and all(abs(od[k] - d[k]) <= SAME_WINDOW_MM for k in "DEF")
        formers = [b for b in mas.bobbins_of(other) if "manufacturerInfo" not in b] if same else []
        if formers:
            f = mas_data.former_mm(formers[0])
            bore_takes_leg = min(f.get("c", f.get("f3", 0)), f.get("f", f.get("f1", 0))) >= min(d["C"], d["F"])
            if bore_takes_leg:
                space = former_space(f, leg_round)
                return space + (formers[0]["name"], f"the former '{formers[0]['name']}' (of {other['name']}, the "
                                                    f"same window) of {mas.cite('data/bobbins.ndjson')}")
    t = FORMER_WALL_MM
    breadth, height = 2 * d["D"] - 2 * t, (d["E"] - d["F"]) / 2 - 2 * t
    width, depth = d["F"] + 2 * t, (d["F"] if leg_round else d["C"]) + 2 * t
    mlt = math.pi * (width + height) if leg_round else 2 * (width + depth) + math.pi * height
    return (breadth, height, mlt, depth, d["E"] - 2 * t, 2 * d["D"], None,
            f"no MAS former: the window less a {t} mm former wall on every side")


def window_mm2(d):
    """Rule 3, written as tools/parts_library.py rule 3 is, so that both round alike."""
    return round(2 * d["D"] * (d["E"] - d["F"]) / 2, 1)


def surface_cm2(d, tube_depth, height, flange, length):
    """Rule 5: the outline box A x 2B x C and the four sides of each coil end
    that stands out of the core, 4 p (flange + length), p half the coil's
    depth beyond C."""
    a, h, c = d["A"], 2 * d["B"], d["C"]
    p = max(0.0, (tube_depth + 2 * height - c) / 2)
    return (2 * (a * h + h * c + c * a) + 4 * p * (flange + length)) / 100


def computed_row(mas, family, shape, d, shapes):
    name = library_name(shape["name"])
    ae, le, ve, amin = effective(family, d)
    how = f"IEC 60205 on the mean dimensions (tools/iec60205.py rule {rule_of(family)})"
    if family in UNSHEETED:
        how += ", a rule no retrieved sheet of this family holds (the ETD sheets hold it to 2 %)"
    if name in src.MAKER_EFFECTIVE:
        ae, le, ve, doc = src.MAKER_EFFECTIVE[name]
        amin = src.MAKER_AMIN.get(name, amin)
        how = f"{doc}; Amin: {'the same sheet' if name in src.MAKER_AMIN else how}"
    breadth, height, mlt, tube, flange, length, former, former_how = winding_space(mas, family, shape, d, shapes)
    if name in src.PUBLISHED_BREADTH:
        breadth, cited = src.PUBLISHED_BREADTH[name]
        former_how = f"breadth: {cited}; height and mean turn: {former_how}"
    if name in src.MAKER_FORMER:
        maker = src.MAKER_FORMER[name]
        height, mlt = maker["area_mm2"] / breadth, maker["mlt_mm"]
        former_how = f"mean turn and winding area: {maker['source']}, height the area over the breadth; {former_how}"
    surface = surface_cm2(d, tube, height, flange, length)
    shape_cite = f"shape '{shape['name']}' of {mas.cite('data/core_shapes.ndjson')}"
    return {
        "name": name, "family": family, "ae_mm2": ae, "le_mm": le, "ve_mm3": ve, "amin_mm2": amin,
        "aw_mm2": window_mm2(d), "breadth_mm": round(breadth, 2),
        "height_mm": round(height, 2), "mlt_mm": round(mlt, 1), "surface_cm2": round(surface, 2),
        "mas_shape": shape["name"], "mas_bobbin": former,
        "source": (f"{shape_cite}; Ae, le, Ve, Amin: {how}; Aw: D (E - F); winding space: {former_how}; surface: the "
                   f"outline box A x 2B x C and the coil ends beyond C (tools/parts_library_generated.py rules 1 to 5)"),
    }


def rm_sheets():
    """(library name, MAS shape, Ae, le, Ve, document) of rule 1's RM cores:
    today's, then those whose sheet only SHEET_CHECK reads."""
    out = [(n, src.TODAY_SHAPES[n], *src.MAKER_EFFECTIVE[n]) for n in src.TODAY_SHAPES if n.startswith("RM")]
    today = {row[1] for row in out}
    out += [(shape.replace(" ", "").removesuffix("/I"), shape, ae, le, ve, doc)
            for shape, (ae, le, ve, _, doc) in sorted(src.SHEET_CHECK.items())
            if shape.startswith("RM") and shape not in today]
    return out


def rm_row(mas, name, mas_shape, ae, le, ve, doc):
    """Rule 1's RM cores at their sheet's figures."""
    shape = mas.shape(mas_shape)
    d = mas_data.dims_mm(shape)
    former = mas.bobbins_of(mas.shape(src.RM_FORMER_SHAPES[name]))[0]
    breadth, height, mlt = former_space(mas_data.former_mm(former), True)[:3]
    a, j, h = d["A"], d["J"], 2 * d["B"]
    return {
        "name": name, "family": "RM", "ae_mm2": ae, "le_mm": le, "ve_mm3": ve,
        "amin_mm2": iec60205.sig3(math.pi * d["F"] * d["F"] / 4), "aw_mm2": window_mm2(d),
        "breadth_mm": round(breadth, 2), "height_mm": round(height, 2), "mlt_mm": round(mlt, 1),
        "surface_cm2": round(2 * (a * j + j * h + h * a) / 100, 2), "mas_shape": shape["name"],
        "mas_bobbin": former["name"],
        "source": (f"shape '{shape['name']}' of {mas.cite('data/core_shapes.ndjson')}; Ae, le, Ve: {doc}; Amin: the "
                   f"centre leg pi F^2/4; Aw: D (E - F); winding space: breadth H2 - H4 - H5, height (D1 - D2)/2, mean "
                   f"turn pi (D2 + height) of the former '{former['name']}' of {mas.cite('data/bobbins.ndjson')}; "
                   f"surface: the outline box A x J x 2B (tools/parts_library_generated.py rules 1 to 5)"),
    }


def core_rows(mas):
    shapes = candidate_shapes(mas)
    rows = [computed_row(mas, f, s, d, shapes) for f, s, d in shapes]
    rows += [rm_row(mas, *sheet) for sheet in rm_sheets()]
    return sorted(rows, key=lambda r: (r["family"], r["ae_mm2"], r["name"]))


def wire_rows(mas):
    """Rule 6: one row per conductor, by diameter, enamelled before TIW."""
    lo, hi = WIRE_RANGE_MM
    enamel, tiw = {}, {}
    for w in mas.wires:
        coat, d = w.get("coating", {}), w.get("conductingDiameter", {}).get("nominal")
        if w.get("type") != "round" or d is None or not lo - 1e-9 <= d * 1000 <= hi + 1e-9:
            continue
        d_mm = round(mas_data.to_mm(d), 3)
        graded = coat.get("type") == "enamelled" and coat.get("grade") in (1, 2)
        if w.get("standard") == "IEC 60317" and graded:
            od = w["outerDiameter"].get("maximum", w["outerDiameter"].get("nominal"))
            enamel.setdefault(d_mm, {})[coat["grade"]] = (round(mas_data.to_mm(od), 3), w["name"])
        layered = coat.get("numberLayers") == 3 and abs(coat.get("thicknessLayers", 0) - TIW_LAYER_M) < 1e-9
        if coat.get("type") == "insulated" and layered:
            tiw[d_mm] = (round(mas_data.to_mm(w["outerDiameter"]["nominal"]), 3), w["name"], w["manufacturerInfo"]["name"])
    awg = "AWG: the gauge nearest in diameter, d = 0.127 mm 92^((36 - n)/39) (tools/parts_library.py rule 7)"
    rows = [{"name": f"{d:g} mm enamelled", "diameter_mm": d, "grade1_mm": g[1][0], "grade2_mm": g[2][0],
             "awg": today.nearest_awg(d), "kind": "enamel",
             "source": (f"IEC 60317 round enamelled copper, grade 1 and grade 2 overall diameter (maximum, or nominal "
                        f"where no limits are given), "
                        f"{mas.cite('data/wires.ndjson')}; {awg}"),
             "mas_wire": g[2][1]}
            for d, g in sorted(enamel.items()) if 1 in g and 2 in g]
    rows += [{"name": f"{d:g} mm triple-insulated", "diameter_mm": d, "grade1_mm": od, "grade2_mm": od,
              "awg": today.nearest_awg(d), "kind": "tiw",
              "source": (f"'{wire}' ({maker}): three insulating layers of 25.4 um, nominal overall diameter, "
                         f"{mas.cite('data/wires.ndjson')}; {awg}"),
              "mas_wire": wire}
             for d, (od, wire, maker) in sorted(tiw.items())]
    return rows


def main():
    mas = mas_data.Mas(sys.argv[1] if len(sys.argv) > 1 else mas_data.DEFAULT_MAS)
    about = ("The built-in parts library, written by tools/parts_library_generated.py from the MAS data set (core "
             "shapes, coil formers, wires) and the figures in tools/parts_library_sources.py: core shapes with "
             "effective parameters and coil former, ferrite power grades, round winding wire. Each core also has "
             "family, amin_mm2 (the smallest cross-section, mm2), mas_shape and mas_bobbin (the MAS names of the "
             "shape and of the coil former used, null where none), and each wire mas_wire (the MAS name of the "
             "wire, of grade 2 for an enamelled one). A user's file of the same form extends or overrides entries "
             "by name; a core there may leave the four out, a wire its mas_wire.")
    notice = (f"Core dimensions, coil formers and wires derived from OpenMagnetics MAS at commit {mas.commit}, "
              "Copyright 2023-2026 OpenMagnetics contributors, under the Apache License, Version 2.0 "
              "(http://www.apache.org/licenses/LICENSE-2.0).")
    lines = ["{", f"  \"about\": {json.dumps(about)},", f"  \"licence\": {json.dumps(notice)},"]
    for key, rows in (("cores", core_rows(mas)), ("materials", today.material_rows()), ("wires", wire_rows(mas))):
        lines.append(f'  "{key}": [')
        lines.append(",\n".join("    " + json.dumps(r, ensure_ascii=True) for r in rows))
        lines.append("  ]," if key != "wires" else "  ]")
    lines.append("}")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
