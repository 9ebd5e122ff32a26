#!/usr/bin/env python3
"""An independent model of the transformer build, written from its rules
(the closing note's steps with the laws it names), not from the C++ code,
for the figures that tests/magnetics/build_test.cpp expects. It reads the
parts library from data/parts_library.json and the insulation tables from
data/insulation_iec62368.json, and uses Python's own math (log, exp, sinh,
sin, ...); the copper loss over the harmonics is the brute-force sum of
tests/magnetics/model_rules.py. So its figures agree with the layer's to
about 1e-12 where no harmonics enter (the geometry, the gap, the fit, the
clamp of a given leakage), and within the harmonics' bound of 0.1 % where
they do (the copper loss, the temperature rise, the efficiency).

Usage: tests/magnetics/model.py   (prints the table of cases as C++ rows,
then the published design's figures for published_design_test.cpp)
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
LIB = json.load(open(os.path.join(ROOT, "data", "parts_library.json")))

MU0 = 1.25663706212e-6
RHO100 = 1.7241e-8 * (1 + 0.00393 * 80)
SQRT2 = math.sqrt(2.0)


def operating_point(ds, vb):
    """The constant-current point at a bulk voltage: Ipk(VB) = Vthoc/Rs + VB d / Lp
    with d the delay less its line compensation, tDM = Lp Ipk / (n (Vo + Vf)),
    tON = Lp Ipk / VB, T = Kt tDM with Kt 2."""
    ipk = 0.75 / ds["rs"] + vb * ((100 * 1e-9) * (1 - 90 / 100)) / ds["lp"]
    t_dm = ds["lp"] * ipk / (ds["zn"] * (ds["vo"] + ds["vf"]))
    return dict(vb=vb, ipk=ipk, t_on=ds["lp"] * ipk / vb, t_dm=t_dm, T=2 * t_dm)


def snapped(np, ns, nf, lp_mh, rs, vo, io, vf, eff, ae, acv_min=90.0, acv_max=264.0):
    """A design after snap at the constant-current point and the valley
    voltage, by the sign-off rules (bulk capacitor 2 uF/W, 47 Hz, 3 ms
    conduction), as psr-calc builds it, with its high-line point."""
    p_in = (vo * io) / (eff / 100)
    c = 2e-6 * p_in
    vb_pk = SQRT2 * acv_min
    vb_min = math.sqrt(vb_pk * vb_pk - ((2 * p_in) * (1 / (2 * 47.0) - 3.0 * 0.001)) / c)
    ds = dict(np=np, ns=ns, nf=nf, lp=lp_mh * 1e-3, vb_min=vb_min, vb_max=SQRT2 * acv_max, mains=acv_max, vo=vo,
              io=io, vf=vf, clamp=1.5, ae=ae, eff=eff, lp_tol=10.0, rs=rs, zn=np / ns, vdd=14.0)
    ds["vor"] = ds["zn"] * (vo + vf)
    low = operating_point(ds, vb_min)
    ds.update(ipk=low["ipk"], t_on=low["t_on"], t_dm=low["t_dm"], T=low["T"])
    ds["high"] = operating_point(ds, ds["vb_max"])
    return ds


def default_design():
    """The calculator's defaults after design and snap, as psr-calc gives
    them now (127/9/27 turns, 1.1 mH, 1.05 Ohm on the field Ae 27 mm2)."""
    return snapped(127, 9, 27, 1.1, 1.05, 5.0, 2.4, 0.1, 85.0, 27.0)


DEFAULTS = dict(core=None, material="first", j=6.0, fill_max=85.0, ku_max=30.0, wire_min=0.127, gap_min=0.1,
                margin=0.0, tiw=True, split=True, tape=0.05, tapes=1, leakage=None, pollution=2,
                group="group_iii_mm", ambient=40.0, rise_max=45.0, rds=4.0, coss=30.0, vfb=0.9, ripple=100.0,
                esr=10.0, cout_max=3, aux_ma=3.0)


def wire_for(kind, area, skin, wire_min):
    wires = [w for w in LIB["wires"] if w["kind"] == kind and w["diameter_mm"] >= wire_min]
    ok = [w for w in wires if w["diameter_mm"] <= 2 * skin]
    single = [w for w in ok if math.pi * w["diameter_mm"] ** 2 / 4 >= area]
    if single:
        return min(single, key=lambda w: w["diameter_mm"]), 1
    w = max(ok, key=lambda w: w["diameter_mm"]) if ok else min(wires, key=lambda w: w["diameter_mm"])
    return w, max(1, math.ceil(area / (math.pi * w["diameter_mm"] ** 2 / 4)))


def dowell(d, skin, porosity, m):
    D = (math.pi / 4) ** 0.75 * (d / skin) * math.sqrt(porosity)
    f1 = (math.sinh(2 * D) + math.sin(2 * D)) / (math.cosh(2 * D) - math.cos(2 * D))
    f2 = (math.sinh(D) - math.sin(D)) / (math.cosh(D) + math.cos(D))
    return D * (f1 + 2 * (m * m - 1) / 3 * f2)


def gap_of(core, mat, np, lp):
    """The gap that gives Lp with np turns, by the fixed point with fringing."""
    ae = core["ae_mm2"]
    lg0 = (MU0 * np ** 2 * ae * 1e-6 / lp - core["le_mm"] * 1e-3 / mat["mu_i"]) * 1000
    if lg0 <= 0:
        return 0.0
    g = lg0
    for _ in range(200):  # to convergence
        g = (1 + g / math.sqrt(ae) * math.log(2 * core["breadth_mm"] / g)) * lg0
    return g


def build_on(ds, p, core, mat, brute=20000):
    import model_rules  # the rules beyond the build: harmonics, leakage, insulation, the estimate

    f = 1 / ds["T"]
    ae = core["ae_mm2"]
    out = dict(core=core["name"], material=mat, gap_mm=gap_of(core, mat, ds["np"], ds["lp"]))
    Don, Ddm = ds["t_on"] / ds["T"], ds["t_dm"] / ds["T"]
    ip_rms = ds["ipk"] * math.sqrt(Don / 3)
    is_pk = ds["ipk"] * ds["np"] / ds["ns"]
    is_rms = is_pk * math.sqrt(Ddm / 3)
    ia_pk = 2 * p["aux_ma"] / 1000 * ds["T"] / ds["t_dm"]
    skin = math.sqrt(RHO100 / (math.pi * f * MU0)) * 1000
    npri = ds["np"]
    sec = "tiw" if p["tiw"] else "enamel"
    plan = ([("P1", (npri + 1) // 2, "enamel", ip_rms), ("S", ds["ns"], sec, is_rms),
             ("A", ds["nf"], "enamel", ia_pk * math.sqrt(Ddm / 3)), ("P2", npri // 2, "enamel", ip_rms)]
            if p["split"] else
            [("P", npri, "enamel", ip_rms), ("S", ds["ns"], sec, is_rms),
             ("A", ds["nf"], "enamel", ia_pk * math.sqrt(Ddm / 3))])
    usable = core["breadth_mm"] - 2 * p["margin"]
    height = cu_area = 0.0
    stack = []  # each winding's figures for the rules of tests/magnetics/model_rules.py
    for name, turns, kind, irms in plan:
        w, strands = wire_for(kind, irms / p["j"], skin, p["wire_min"])
        od = w["grade2_mm"]
        tpl = min(turns, math.floor(usable / (strands * od)))
        layers = math.ceil(turns / tpl)
        por = tpl * strands * w["diameter_mm"] / usable
        rdc = RHO100 * turns * core["mlt_mm"] / 1000 / (strands * math.pi * w["diameter_mm"] ** 2 / 4 * 1e-6)
        # Dowell's m: the secondary between the primary's halves sees its
        # field reverse in its middle, two windings of half its layers.
        m = layers / 2 if p["split"] and name == "S" else layers
        stack.append(dict(name=name, wire=w["name"], turns=turns, height=layers * od, d=w["diameter_mm"],
                          porosity=por, layers=layers, m=m, rdc=rdc, irms=irms, tapes=p["tapes"], od=od,
                          strands=strands, f1=dowell(w["diameter_mm"], skin, por, m)))
        cu_area += turns * strands * math.pi * w["diameter_mm"] ** 2 / 4
        height += layers * od + p["tapes"] * p["tape"]
    out["stack"], out["usable"], out["skin"], out["mlt"] = stack, usable, skin, core["mlt_mm"]
    out["fill"] = height / core["height_mm"] * 100
    out["ku"] = cu_area / core["aw_mm2"] * 100
    # The leakage: leakage_pct of Lp, or the winding stack's.
    if p["leakage"] is None:
        llk = model_rules.leakage(stack, npri, p["tape"], usable, core["mlt_mm"])
    else:
        llk = p["leakage"] / 100 * ds["lp"]
    out["leakage"] = llk
    # The estimate at both lines; the windings' copper is the low line's.
    low_op = dict(vb=ds["vb_min"], ipk=ds["ipk"], t_on=ds["t_on"], t_dm=ds["t_dm"], T=ds["T"])
    low = model_rules.estimate(ds, out, low_op, llk, p, coss=p["coss"], cw=0.0, vdd=ds["vdd"], brute=brute)
    high = model_rules.estimate(ds, out, ds["high"], llk, p, coss=p["coss"], cw=0.0, vdd=ds["vdd"], brute=brute)
    out["copper"], out["core_loss"] = low[0]["copper"] * 1000, low[0]["core"] * 1000
    out["windings"] = [(w["name"], w["wire"], w["strands"], w["layers"],
                        model_rules.harmonic_loss(ds["T"], *pulse, w["rdc"], w["d"], skin, w["porosity"], w["m"],
                                                  brute)[0] * 1000)
                       for w, pulse in zip(stack, [model_rules.pulse_of(w["name"], low_op, ds, p) for w in stack])]
    out["rise"] = 450 * ((out["copper"] + out["core_loss"]) / 1000 / core["surface_cm2"]) ** 0.826
    vc = ds["clamp"] * ds["vor"]
    clamp = 0.5 * llk * ds["ipk"] ** 2 * f * vc / (vc - ds["vor"])
    out["clamp_mw"] = clamp * 1000
    out["clamp_kohm"] = vc * vc / clamp / 1000
    count, _, each_uf, current, _ = model_rules.output_bank(ds["io"], is_pk, is_rms, ds["T"], ds["t_dm"],
                                                             p["ripple"], p["esr"], p["cout_max"])
    out["bank"] = (count, each_uf, current)
    lowest, line = (low, "low line") if low[1] <= high[1] else (high, "high line")
    out["eff"], out["line"] = lowest[1], line
    hi = ds["high"]
    ins = model_rules.insulation(ds["mains"], hi["vb"], ds["vor"], vc, hi["T"], hi["t_on"], hi["t_dm"], p["tiw"],
                                 p["tapes"], p["margin"], group=p["group"])
    out["insulation"] = ins[6]
    gap_max = 0.2 * math.sqrt(ae)
    out["checks"] = dict(fill=out["fill"] <= p["fill_max"], ku=out["ku"] <= p["ku_max"],
                         gap=p["gap_min"] <= out["gap_mm"] <= gap_max, temp_rise=out["rise"] <= p["rise_max"],
                         insulation=ins[6] == "Reinforced", output_cap=count <= p["cout_max"],
                         efficiency=out["eff"] >= ds["eff"] - 2)
    return out


def build(ds, **changes):
    p = dict(DEFAULTS, **changes)
    mat = LIB["materials"][0] if p["material"] == "first" else next(m for m in LIB["materials"] if m["name"] == p["material"])
    return build_on(ds, p, next(c for c in LIB["cores"] if c["name"] == p["core"]), mat)


def an18_margin_wound():
    """The published design of tests/magnetics/published_design_test.cpp:
    AN-18's margin-wound example with its secondary RMS current taken as a
    triangle's, at the note's 100 kHz on both lines (its high line taken as
    the low line's currents: the note gives no other)."""
    ipk = (2.25 / math.sqrt(0.384 / 3)) * (6.0 / 65)
    ds = dict(np=65, ns=6, nf=6, lp=1884e-6, ipk=ipk, vb_min=94.2, vb_max=math.sqrt(2.0) * 265, mains=265.0,
              T=10e-6, t_on=6.16e-6, t_dm=3.84e-6, vo=12, io=1.25, vf=0.4, vor=(65.0 / 6) * 12.4, clamp=1.5,
              ae=52.5, eff=80, lp_tol=10, rs=0, vdd=12.0)
    ds["high"] = dict(vb=ds["vb_max"], ipk=ipk, t_on=ds["t_on"], t_dm=ds["t_dm"], T=ds["T"])
    return ds


CASES = [
    ("defaults on E20/10/5", dict(core="E20/10/5")),
    ("EFD20/10/7", dict(core="EFD20/10/7")),
    ("RM8, second grade", dict(core="RM8", material="ferrite for 25-300 kHz")),
    ("E20/10/6, simple order, enamelled secondary", dict(core="E20/10/6", split=False, tiw=False)),
    ("E25/13/7 with 1 mm margins and ESR 30 mOhm", dict(core="E25/13/7", margin=1.0, esr=30.0)),
    ("E25/13/7 at 4 A/mm2", dict(core="E25/13/7", j=4.0)),
]

if __name__ == "__main__":
    ds = default_design()
    t = lambda x: repr(float(x))
    for label, changes in CASES:
        r = build(ds, **changes)
        wnd = ", ".join('{"%s", "%s", %d, %d, %s}' % (n, w, s, l, t(loss)) for n, w, s, l, loss in r["windings"])
        failing = ", ".join('"%s"' % name for name, ok in r["checks"].items() if not ok)
        print('    {"%s", "%s", %s, %s, %s, %s, %s, %s, %s, %s, %s, %d, %s, %s,\n     {%s},\n     {%s}},' % (
            label, r["core"], t(r["gap_mm"]), t(r["fill"]), t(r["ku"]), t(r["copper"]), t(r["core_loss"]),
            t(r["rise"]), t(r["leakage"] * 1e6), t(r["clamp_mw"]), t(r["clamp_kohm"]), r["bank"][0], t(r["bank"][1]),
            t(r["eff"]), wnd, failing))
    r = build(an18_margin_wound(), core="E25/13/7", margin=3.0, split=False, tiw=False, j=8.0, aux_ma=10.0, tapes=3)
    print("AN-18 margin wound: gap %s copper %s core %s fill %s windings %s" % (
        t(r["gap_mm"]), t(r["copper"]), t(r["core_loss"]), t(r["fill"]), r["windings"]))
    r = build(an18_margin_wound(), core="E25/13/7", split=False, tiw=True, j=8.0, aux_ma=10.0)
    print("AN-18 triple-insulated secondary: %s x %d" % (r["windings"][1][1], r["windings"][1][2]))
