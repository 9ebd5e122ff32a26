#!/usr/bin/env python3
"""The independent model of the build's engineering rules beyond the build
itself (tests/magnetics/model.py): leakage from the winding stack, copper
loss over the harmonics, insulation to IEC 62368-1, the efficiency estimate
at an operating point, the output capacitor bank, stock ratings, the flux
limit and the build checks. Written from the rules as the closing note states
them, not from the C++ code; it uses Python's math and, for the harmonics,
brute force where the layer uses a bounded tail. Each section prints its table
of cases as C++ rows for the test that holds it.

Usage: tests/magnetics/model_rules.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import model  # noqa: E402

MU0 = model.MU0
SQRT2 = math.sqrt(2.0)


snapped = model.snapped
operating_point = model.operating_point


def snapped_default():
    """The calculator's defaults after design and snap: 127/9/27 turns,
    1.1 mH, 1.05 Ohm."""
    return model.default_design()


def snapped_3v3():
    """3.3 V 0.5 A (Vf 0.4, Vor 50, f 55, efficiency 70, Ae 17) after snap:
    109/8/31 turns, 3 mH, 4.87 Ohm."""
    return snapped(109, 8, 31, 3.0, 4.87, 3.3, 0.5, 0.4, 70.0, 17.0)


def pulse_of(name, op, ds, p):
    """A winding's current at the operating point: (width, start, end) of
    its ramp, the primary's up in tON, the secondary's and the auxiliary's
    (delivering aux_ma as a triangle) down in tDM."""
    if name.startswith("P"):
        return op["t_on"], 0.0, op["ipk"]
    if name == "S":
        return op["t_dm"], op["ipk"] * ds["np"] / ds["ns"], 0.0
    return op["t_dm"], 2 * p["aux_ma"] / 1000 * op["T"] / op["t_dm"], 0.0


def leakage(stack, np, tape, breadth, mlt):
    """Energy method: F rises through primary sections, falls by np through
    the secondary, stays level across tape and the auxiliary winding."""
    f = energy = 0.0
    for w in stack:
        change = w["turns"] if w["name"].startswith("P") else (-np if w["name"] == "S" else 0)
        a, b = f, f + change
        energy += w["height"] * (a * a + a * b + b * b) / 3
        f = b
        energy += f * f * w["tapes"] * tape
    return MU0 * mlt / breadth * energy / 1000


def clamp_mw(llk, ipk, f, vc, vor):
    return 0.5 * llk * ipk ** 2 * f * vc / (vc - vor) * 1000


def leakage_cases():
    ds = snapped_default()
    print("// Leakage of the defaults' build (tests/magnetics/leakage_test.cpp)")
    for label, changes in (("split", dict(core="E20/10/5")), ("simple", dict(core="E20/10/5", split=False)),
                           ("E25/13/7 with 2 mm margins", dict(core="E25/13/7", margin=2.0)),
                           ("simple, three tapes", dict(core="E20/10/5", split=False, tapes=3))):
        r = model.build(ds, **changes)
        p = dict(model.DEFAULTS, **changes)
        llk = leakage(r["stack"], ds["np"], p["tape"], r["usable"], r["mlt"])
        vc = ds["clamp"] * ds["vor"]
        print('    {"%s", "%s", %r, %r, %r},' % (label, r["core"], llk, llk / ds["lp"] * 100,
                                               clamp_mw(llk, ds["ipk"], 1 / ds["T"], vc, ds["vor"])))


def dowell(D, m):
    """Dowell's factor from its argument, by Python's hyperbolic functions;
    past D = 300 both ratios are 1 in doubles."""
    if D > 300:
        return D * (2 * m * m + 1) / 3
    skin = (math.sinh(2 * D) + math.sin(2 * D)) / (math.cosh(2 * D) - math.cos(2 * D))
    prox = (math.sinh(D) - math.sin(D)) / (math.cosh(D) + math.cos(D))
    return D * (skin + 2 * (m * m - 1) / 3 * prox)


def harmonic_loss(T, width, ia, ib, rdc, d, skin, porosity, m, brute=200000, truncate=None):
    """Brute force: the Fourier coefficients of the ramp by direct integration
    (closed form), each harmonic at its own factor, to `brute` harmonics, and
    the jump's leading tail J^2/(2 pi^2 n^2) K D beyond; with `truncate`, the
    sum F_n In^2 over the DC and the first harmonics only, nothing else."""
    D1 = (math.pi / 4) ** 0.75 * d / skin * math.sqrt(porosity)
    duty = width / T
    s = (ib - ia) / width
    dc = (ia + ib) / 2 * duty
    rms2 = (ia * ia + ia * ib + ib * ib) / 3 * duty
    total = dc * dc if truncate else rms2
    for n in range(1, (truncate or brute) + 1):
        x = 2 * math.pi * n / T
        # integral over [0, w] of (ia + s t) e^(-j x t) dt, / T
        e = complex(math.cos(x * width), -math.sin(x * width))
        g = lambda i, ex: 1j * i * ex / x + s * ex / (x * x)
        c = (g(ib, e) - g(ia, 1.0)) / T
        h2 = 2 * abs(c) ** 2
        F = dowell(D1 * math.sqrt(n), m)
        total += (F if truncate else F - 1) * h2
    if not truncate:
        K = (2 * m * m + 1) / 3
        N = brute
        total += (ia * ia + ib * ib) / (2 * math.pi ** 2) * (K * D1 * 2 / math.sqrt(N + 0.5) - 1 / (N + 0.5))
    return rdc * total, dowell(D1, m), rms2


def harmonic_cases():
    ds = snapped_default()
    r = model.build(ds, core="E20/10/5")
    print("// Copper loss over the harmonics (tests/magnetics/harmonic_copper_loss_test.cpp)")
    T, ton, tdm, ipk = ds["T"], ds["t_on"], ds["t_dm"], ds["ipk"]
    ia_pk = 2 * 3.0 / 1000 * T / tdm
    pulses = dict(P=(ton, 0.0, ipk), S=(tdm, ipk * ds["np"] / ds["ns"], 0.0), A=(tdm, ia_pk, 0.0))
    for w in r["stack"]:
        width, ia, ib = pulses[w["name"][0]]
        args = (T, width, ia, ib, w["rdc"], w["d"], r["skin"], w["porosity"], w["m"])
        loss, f1, rms2 = harmonic_loss(*args)
        cut, _, _ = harmonic_loss(*args, truncate=200)
        print('    {"%s", %r, %r, %r, %r, %r, %r, %r, %r, %r},' % (w["name"], width, ia, ib, w["rdc"], w["porosity"],
              w["m"], loss, f1, cut / (f1 * w["rdc"] * rms2)))


INSULATION = model.json.load(open(os.path.join(model.ROOT, "data", "insulation_iec62368.json")))


def at_or_above(rows, key, v):
    return next((r for r in rows if v <= r[key]), None)


def insulation(mains, vb, vor, clamp_v, T, t_on, t_dm, tiw, tapes, margin, group="group_iii_mm"):
    """IEC 62368-1 as the closing note reads it: the secondary earthed, the
    primary's return on the lower mains line, the drain's waveform on top."""
    vm = SQRT2 * mains
    don, ddm = t_on / T, t_dm / T
    dring = 1 - don - ddm
    mean_d = ddm * (vb + vor) + dring * vb
    square_d = ddm * (vb + vor) ** 2 + dring * (vb * vb + vor * vor / 2)
    rms = math.sqrt(vm * vm / 4 + square_d - 2 * vm / math.pi * mean_d)
    peak = vb + clamp_v
    t = INSULATION
    basic_cr = at_or_above(t["creepage_basic"], "v_rms", rms)[group]
    reinf_cr = 2 * basic_cr
    transient = at_or_above(t["mains_transient"], "mains_max_vrms", mains)["transient_v"]
    row = at_or_above(t["clearance_transient"], "withstand_v", max(transient, peak))
    basic_cl, reinf_cl = row["basic_mm"], row["reinforced_mm"]
    if 1 / T > 30e3:
        hf = at_or_above(t["clearance_above_30khz"], "peak_v", peak)
        basic_cl, reinf_cl = max(basic_cl, hf["basic_mm"]), max(reinf_cl, hf["reinforced_mm"])
    path = 2 * margin
    if tiw or (tapes >= 3 and path >= max(reinf_cr, reinf_cl)):
        grade = "Reinforced"
    elif tapes >= 1 and path >= max(basic_cr, basic_cl):
        grade = "Basic"
    else:
        grade = "Functional"
    strength = at_or_above(t["electric_strength"], "mains_max_vrms", mains)
    hipot = {"Reinforced": strength["reinforced_vrms"], "Basic": strength["basic_vrms"], "Functional": 0}[grade]
    fix = math.ceil(round(max(reinf_cr, reinf_cl) / 2 * 10, 9)) / 10 if grade != "Reinforced" else 0
    return rms, peak, basic_cr, reinf_cr, basic_cl, reinf_cl, grade, hipot, fix


def insulation_cases():
    print("// Insulation to IEC 62368-1 (tests/magnetics/insulation_test.cpp)")
    ds = snapped_default()
    hi = operating_point(ds, ds["vb_max"])
    vc = ds["clamp"] * ds["vor"]
    base = (264.0, hi["vb"], ds["vor"], vc, hi["T"], hi["t_on"], hi["t_dm"])
    cases = [("defaults, triple-insulated secondary", base, (True, 1, 0.0), "group_iii_mm", "IIIb"),
             ("enamel, no margins, one tape", base, (False, 1, 0.0), "group_iii_mm", "IIIb"),
             ("enamel, three tapes, 4 mm margins", base, (False, 3, 4.0), "group_iii_mm", "IIIb"),
             ("enamel, three tapes, 3.9 mm margins", base, (False, 3, 3.9), "group_iii_mm", "IIIb"),
             ("enamel, one tape, 2 mm margins", base, (False, 1, 2.0), "group_iii_mm", "IIIb"),
             ("enamel, three tapes, 2 mm margins, group I", base, (False, 3, 2.0), "group_i_mm", "I"),
             ("enamel, three tapes, 3 mm margins, group II", base, (False, 3, 3.0), "group_ii_mm", "II")]
    # 5 V 1 A on 90-132 V mains: its own design at 132 V (Vor 60, f 50 kHz
    # class), the waveform taken as the defaults' duties scaled to the bulk.
    low = (132.0, SQRT2 * 132.0, 60.0, 90.0, 2e-5, 2e-5 * 0.5 * 60 / (SQRT2 * 132.0), 1e-5)
    cases.append(("90-132 V mains, enamel, three tapes, 3 mm margins", low, (False, 3, 3.0), "group_iii_mm", "IIIb"))
    # AN-18's margin-wound example at 265 V: continuous mode, no ringing,
    # D = Vor / (Vor + VB).
    vb, vor = SQRT2 * 265, 65 / 6 * 12.4
    d = vor / (vor + vb)
    an18 = (265.0, vb, vor, 1.5 * vor, 1e-5, d * 1e-5, (1 - d) * 1e-5)
    cases.append(("AN-18 margin wound", an18, (False, 3, 3.0), "group_iii_mm", "IIIb"))
    for label, w, c, group, gname in cases:
        r = insulation(*w, *c, group=group)
        print('    {"%s", {%s}, {%s, %d, %r}, MaterialGroup::%s, %r, %r, %r, %r, %r, %r, InsulationGrade::%s, %r, %r},'
              % (label, ", ".join(repr(x) for x in w), "true" if c[0] else "false", c[1], c[2], gname, *r))


STOCK = model.json.load(open(os.path.join(model.ROOT, "data", "stock_ratings.json")))["ratings"]


def choose_rating(kinds, stress, derating_pct):
    for kind in kinds:
        for row in STOCK:
            if row["kind"] == kind and stress <= row["rating_v"] * derating_pct / 100:
                return kind, row["rating_v"]
    return None


def rating_cases():
    print("// Stock ratings (tests/magnetics/stock_ratings_test.cpp)")
    # The defaults' sign-off stresses (psr-calc design snap check: vds, vod,
    # vccd) and a few at the steps' edges.
    cases = [("switch, the defaults' vds", ("switch",), 481.545237609354, 90),
             ("output diode, the defaults' vod", ("schottky", "fast_recovery"), 31.4946666666667, 80),
             ("supply diode, the defaults' vccd", ("fast_recovery",), 94.2459594928933, 80),
             ("output diode at a Schottky's limit", ("schottky", "fast_recovery"), 160.0, 80),
             ("output diode past the Schottkys", ("schottky", "fast_recovery"), 160.5, 80),
             ("switch past the largest", ("switch",), 811.0, 90)]
    for label, kinds, stress, derating in cases:
        r = choose_rating(kinds, stress, derating)
        print('    {"%s", %r, %r, %s, %r},' % (label, stress, derating,
              "PartKind::" + {"switch": "Switch", "schottky": "Schottky", "fast_recovery": "FastRecovery"}[r[0]]
              if r else "kNone", r[1] if r else 0))


def estimate(ds, r, op, leak, p, coss=30.0, cw=0.0, vdd=14.0, valley=False, brute=50000):
    """Every loss term at one operating point, as the closing note lists them."""
    core = next(c for c in model.LIB["cores"] if c["name"] == r["core"])
    mat = r["material"]
    T, f = op["T"], 1 / op["T"]
    skin = math.sqrt(model.RHO100 / (math.pi * f * MU0)) * 1000
    copper = 0.0
    for w in r["stack"]:
        width, ia, ib = pulse_of(w["name"], op, ds, p)
        copper += harmonic_loss(T, width, ia, ib, w["rdc"], w["d"], skin, w["porosity"], w["m"], brute)[0]
    b = ds["lp"] * op["ipk"] / (ds["np"] * core["ae_mm2"] * 1e-6) * 1000
    st = mat["steinmetz"]
    core_w = st["k"] * (f / 1000) ** st["alpha"] * (b / 2) ** st["beta"] * core["ve_mm3"] / 1000 / 1000
    vc = ds["clamp"] * ds["vor"]
    ip_rms2 = op["ipk"] ** 2 * op["t_on"] / T / 3
    v_on = op["vb"] - ds["vor"] if valley else math.sqrt(op["vb"] ** 2 + ds["vor"] ** 2 / 2)
    terms = dict(copper=copper, core=core_w, clamp=0.5 * leak * op["ipk"] ** 2 * f * vc / (vc - ds["vor"]),
                 output_diode=ds["vf"] * ds["io"], sense_resistor=ds["rs"] * ip_rms2, switch=p["rds"] * ip_rms2,
                 switch_turn_on=0.5 * (coss + cw) * 1e-12 * v_on ** 2 * f, controller=p["aux_ma"] / 1000 * vdd)
    po = ds["vo"] * ds["io"]
    share = 2 * p["vfb"] / op["vb"]
    pin = (po + sum(terms.values())) / (1 - share)
    terms["bridge"] = share * pin
    return terms, po / (po + sum(terms.values())) * 100, v_on


def efficiency_cases():
    print("// Efficiency at the operating points (tests/magnetics/efficiency_estimate_test.cpp)")
    names = ("copper", "core", "clamp", "output_diode", "sense_resistor", "switch", "switch_turn_on", "controller",
             "bridge")
    e20 = dict(core="E20/10/5")
    for label, ds, changes, valley in (("defaults", snapped_default(), e20, False),
                                       ("defaults, simple order", snapped_default(), dict(e20, split=False), False),
                                       ("defaults, valley switching", snapped_default(), e20, True),
                                       ("3.3 V 0.5 A", snapped_3v3(), dict(core="E13/6/6"), False)):
        r = model.build(ds, **changes)
        p = dict(model.DEFAULTS, **changes)
        leak = leakage(r["stack"], ds["np"], p["tape"], r["usable"], r["mlt"])
        for point, vb in (("low line", ds["vb_min"]), ("high line", ds["vb_max"])):
            op = operating_point(ds, vb)
            terms, eff, v_on = estimate(ds, r, op, leak, p, valley=valley)
            print('    {"%s", "%s", "%s", %r, %r, %r,\n     {%s}},' % (
                label, point, r["core"], eff, v_on, r["eff"], ", ".join(repr(terms[n] * 1000) for n in names)))


def output_bank(io, is_pk, is_rms, T, t_dm, ripple, esr, max_count=3):
    """ESR at most half the ripple; the capacitance the rest; equal shares."""
    n = max(1, math.ceil(is_pk * esr / (0.5 * ripple)))
    esr_ripple = is_pk * esr / n
    q = io * (T - t_dm) + 0.5 * io * io * t_dm / is_pk if io < is_pk else io * T - 0.5 * is_pk * t_dm
    each = q / ((ripple - esr_ripple) / 1000) * 1e6 / n
    current = math.sqrt(max(is_rms ** 2 - io ** 2, 0)) / n
    hint = math.floor(round(0.5 * ripple * max_count / is_pk * 10, 9)) / 10 if n > max_count else None
    return n, esr_ripple, each, current, (hint if hint and hint >= 0.1 else None)


def bank_cases():
    print("// Output capacitor bank (tests/magnetics/output_capacitor_bank_test.cpp)")
    for label, ds, ripple, esr in (("defaults, 30 mOhm", snapped_default(), 100.0, 30.0),
                                   ("defaults, 10 mOhm", snapped_default(), 100.0, 10.0),
                                   ("defaults, no ESR", snapped_default(), 100.0, 0.0),
                                   ("defaults, 5 mV allowed", snapped_default(), 5.0, 30.0),
                                   ("defaults, 0.5 mV allowed", snapped_default(), 0.5, 30.0),
                                   ("3.3 V 0.5 A, 30 mOhm", snapped_3v3(), 100.0, 30.0)):
        is_pk = ds["ipk"] * ds["np"] / ds["ns"]
        is_rms = is_pk * math.sqrt(ds["t_dm"] / ds["T"] / 3)
        n, er, each, cur, hint = output_bank(ds["io"], is_pk, is_rms, ds["T"], ds["t_dm"], ripple, esr)
        print('    {"%s", {%r, %r, %r, %r, %r, %r, %r}, %d, %r, %r, %r, %s},' % (
            label, ds["io"], is_pk, is_rms, ds["T"], ds["t_dm"], ripple, esr, n, er, each, cur,
            "kNoHint" if hint is None else repr(hint)))


def gap_of(core, mat, np, lp):
    """The gap that gives Lp with np turns, by the fixed point with fringing."""
    ae = core["ae_mm2"]
    lg0 = (MU0 * np ** 2 * ae * 1e-6 / lp - core["le_mm"] * 1e-3 / mat["mu_i"]) * 1000
    if lg0 <= 0:
        return 0.0
    g = lg0
    for _ in range(200):
        g = (1 + g / math.sqrt(ae) * math.log(2 * core["breadth_mm"] / g)) * lg0
    return g


def turns_for_gap(core, mat, lp, low, high):
    """The whole turns whose gap lies in [low, high], by walking the turns."""
    inside = []
    for n in range(1, 2000):
        g = gap_of(core, mat, n, lp)
        if g > high:
            break
        if g >= low:
            inside.append(n)
    return (min(inside), max(inside)) if inside else None


def check_cases():
    print("// Build checks (tests/magnetics/build_checks_test.cpp)")
    mat = model.LIB["materials"][0]
    for label, ds, changes in (("defaults", snapped_default(), dict(core="E20/10/5")),
                               ("5 V 3 A on E25/13/7", snapped(122, 9, 24, 0.66, 0.806, 5, 3, 0.45, 80, 22.8),
                                dict(core="E25/13/7"))):
        r = model.build(ds, **changes)
        core = next(c for c in model.LIB["cores"] if c["name"] == r["core"])
        high = 0.2 * math.sqrt(core["ae_mm2"])
        rng = turns_for_gap(core, mat, ds["lp"], 0.1, high)
        print('    {"gap of %s", "%s", %r, %r, %d, %d},' % (label, r["core"], r["gap_mm"], high, *rng))


if __name__ == "__main__":
    leakage_cases()
    harmonic_cases()
    insulation_cases()
    rating_cases()
    bank_cases()
    check_cases()
    efficiency_cases()
