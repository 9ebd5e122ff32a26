#!/usr/bin/env python3
"""An independent model of the sign-off rules, written from the rules
themselves rather than from the C++ code, for the fixed figures that the
sign-off tests expect. Python floats are IEEE doubles, math.sqrt rounds
correctly and nothing is contracted, so the figures are the same digits.

Usage: tests/signoff/model.py [SAMPLES [SEED]]

It starts from the texts that the verification writes for the calculator's
default fields (the worked example of the verification chain) and prints the
check figures and the tolerance report as number texts of fifteen digits.
model_snap.py models snap, model_hints.py the hints, and crosscheck.py runs
all of them on the specifications of tests/data/signoff_specifications.json.
"""
import json
import math
import pathlib
import sys

from model_numbers import text

DATA = pathlib.Path(__file__).resolve().parents[2] / "data"
# What auto stands for, as the application gives it: the default grade's
# (the parts library's first) Bsat at 100 degC less 10 %, in G, and the
# stock ratings by kind, the kinds of each rating in their order.
SATURATION_LIMIT_G = (json.loads((DATA / "parts_library.json").read_text())["materials"][0]["bsat_100c_mt"] *
                      (1 - 10 / 100)) * 10
STOCK = {}
for _row in json.loads((DATA / "stock_ratings.json").read_text())["ratings"]:
    STOCK.setdefault(_row["kind"], []).append(_row["rating_v"])
RATED = {"vds": ("vds_rating_v", "vds_derating_pct", ("switch",)),
         "vod": ("vod_rating_v", "diode_derating_pct", ("schottky", "fast_recovery")),
         "vccd": ("vccd_rating_v", "diode_derating_pct", ("fast_recovery",))}

# The default fields and the verification's texts for them.
DEFAULT_FIELDS = dict(ACVmin=90.0, ACVmax=264.0, Vo=5.0, Io=2.4, efficiency=85.0, f=45.0, Vf=0.1, Vor=73.0,
                      Vocc=0.15, Ae=27.0, Vthoc=0.75, Kt=2.0, Vref=4.05, zNp=116.0, zNs=8.0, zNf=22.0, zLp=1.4,
                      zRs=1.1, zRdown=39.0, zRup=float("96.0555555555556"), zn=14.5, zVor=73.95,
                      zIpeak=float("0.681818181818182"), zVod=float("30.8445517241379"))

# The parameter defaults.
DEFAULT_PARAMS = dict(
    line_hz=47.0, cbulk_uf=0.0, t_conduction_ms=3.0, t_on_min_us=0.3, t_dm_min_us=1.2, ipk_min_pct=25.0,
    f_max_khz=100.0, t_idle_min_us=1.0, t_delay_ns=100.0, line_comp_pct=90.0, eta_x_pct=95.0, b_max_g="auto",
    clamp_ratio=1.5, vds_rating_v="auto", vds_derating_pct=90.0, vod_rating_v="auto", vccd_rating_v="auto",
    diode_derating_pct=80.0, vdd_off_v=7.0, vdd_max_v=30.0, vf_aux_v=0.7, cc_vo_min_pct=50.0, cc_window_pct=5.0,
    vo_window_pct=5.0, vthoc_tol_pct=2.0, rs_tol_pct=1.0, kt_tol_pct=2.0, eta_x_tol_pct=2.0, lp_tol_pct=10.0,
    vref_tol_pct=1.0, r_tol_pct=1.0, vf_tol_pct=25.0, mc_samples=10000.0, mc_seed=1.0, series=96.0,
    rs_series=96.0, lp_digits=2.0, keep=5.0, rup_kohm=0.0, saturation_limit_g=SATURATION_LIMIT_G, stock=STOCK)
# The flux limit and the ratings as numbers, without the figures auto takes:
# the sign-off's own rules, as its C++ tests run them (tests/signoff/fixture.hpp).
NUMBERED_PARAMS = dict(DEFAULT_PARAMS, b_max_g=3400.0, vds_rating_v=650.0, vod_rating_v=0.0, vccd_rating_v=0.0,
                       saturation_limit_g=None, stock=None)


def flux_limit(P):
    """The lower of b_max_g and the grade's limit; either alone when the other is missing."""
    sat = P["saturation_limit_g"]
    if P["b_max_g"] == "auto":
        return sat
    return sat if sat is not None and sat < P["b_max_g"] else P["b_max_g"]


def rated(P, check, stress):
    """(limit, stock choice) of a rating: the number set, or for auto the lowest
    stock rating of its kinds that holds the stress, else the highest."""
    rating, derating, kinds = RATED[check]
    if P[rating] != "auto":
        return (P[rating] * P[derating]) / 100, None
    for kind in kinds:
        for r in P["stock"].get(kind, []):
            if stress <= (r * P[derating]) / 100:
                return (r * P[derating]) / 100, (kind, r)
    kind = next(k for k in reversed(kinds) if P["stock"].get(k))
    return (P["stock"][kind][-1] * P[derating]) / 100, None

# The checks in report order; AT_LEAST pass at or above their limit, the
# others at or below it; RATINGS turn their check off at 0.
CHECKS = ["bulk", "dcm", "f_max", "t_on_min", "t_dm_min", "flux", "vds", "vod", "vccd", "vdd_min", "vdd_max",
          "cc_point", "vo"]
SAFETY = {"bulk", "flux", "vds", "vod", "vccd", "vdd_max"}
AT_LEAST = {"dcm", "t_on_min", "t_dm_min", "vdd_min"}
RATINGS = {"vod": "vod_rating_v", "vccd": "vccd_rating_v", "vdd_max": "vdd_max_v"}


class Point:
    """The operating point of a design: fields F (floats) and parameters P."""

    def __init__(self, F, P):
        self.F, self.P = F, P
        sqrt2 = math.sqrt(2.0)
        self.vb_max = sqrt2 * F["ACVmax"]
        self.vb_pk = sqrt2 * F["ACVmin"]
        self.p_in = (F["Vo"] * F["Io"]) / (F["efficiency"] / 100)
        c = P["cbulk_uf"] * 1e-6 if P["cbulk_uf"] != 0 else 2e-6 * self.p_in
        self.radicand = self.vb_pk * self.vb_pk - ((2 * self.p_in) * (1 / (2 * P["line_hz"]) -
                                                                     P["t_conduction_ms"] * 0.001)) / c
        self.vb_min = math.sqrt(self.radicand) if self.radicand > 0 else None
        self.L = F["zLp"] * 0.001
        self.d = (P["t_delay_ns"] * 1e-9) * (1 - P["line_comp_pct"] / 100)
        self.eta = P["eta_x_pct"] / 100
        self.ipk_min = (F["zIpeak"] * P["ipk_min_pct"]) / 100
        self.rup = P["rup_kohm"] if P["rup_kohm"] > 0 else F["zRup"]

    def ipk(self, vb):
        return self.F["zIpeak"] + (vb * self.d) / self.L

    def iox(self, vb):
        return ((self.F["zn"] * self.eta) * self.ipk(vb)) / (2 * self.F["Kt"])

    def flux(self):
        F, P = self.F, self.P
        ipk_hi = (F["Vthoc"] * (1 + P["vthoc_tol_pct"] / 100)) / (F["zRs"] * (1 - P["rs_tol_pct"] / 100))
        return (1e7 * ((F["zLp"] * (1 + P["lp_tol_pct"] / 100)) * ipk_hi + (1000 * self.vb_max) * self.d)) / \
            (F["zNp"] * F["Ae"])


def check_values(F, P):
    """Each check's value and limit, None where the bulk valley is missing."""
    x = Point(F, P)
    vo = F["Vo"]
    out = {"bulk": (x.vb_min if x.vb_min is not None else 0.0, 0.0)}
    if x.vb_min is not None:
        vb_min = x.vb_min
        t_dm = (x.L * x.ipk(vb_min)) / (F["zn"] * (vo + F["Vf"]))
        T = F["Kt"] * t_dm
        t_on = (x.L * x.ipk(vb_min)) / vb_min
        out["dcm"] = ((T - t_on) - t_dm, P["t_idle_min_us"] * 1e-6)
        out["f_max"] = (1 / (T * 1000), P["f_max_khz"])
        worst = max(abs(x.iox(vb_min) - F["Io"]), abs(x.iox(x.vb_max) - F["Io"]))
        out["cc_point"] = ((worst / F["Io"]) * 100, P["cc_window_pct"])
    out["t_on_min"] = ((x.L * x.ipk_min) / x.vb_max, P["t_on_min_us"] * 1e-6)
    out["t_dm_min"] = ((x.L * x.ipk_min) / (F["zn"] * (vo + F["Vf"])), P["t_dm_min_us"] * 1e-6)
    out["flux"] = (x.flux(), flux_limit(P))
    for name, stress in (("vds", x.vb_max + P["clamp_ratio"] * F["zVor"]), ("vod", F["zVod"]),
                         ("vccd", ((x.vb_max * F["zNf"]) / F["zNp"] + (((vo + F["Vocc"]) + F["Vf"]) * F["zNf"]) /
                                   F["zNs"]) - P["vf_aux_v"])):
        out[name] = (stress, rated(P, name, stress)[0])
    out["vdd_min"] = (((((vo * P["cc_vo_min_pct"]) / 100) + F["Vf"]) * F["zNf"]) / F["zNs"] - P["vf_aux_v"],
                      P["vdd_off_v"])
    out["vdd_max"] = ((((vo + F["Vocc"]) + F["Vf"]) * F["zNf"]) / F["zNs"] - P["vf_aux_v"], P["vdd_max_v"])
    vo_out = ((F["Vref"] * (1 + x.rup / F["zRdown"])) * F["zNs"]) / F["zNf"] - F["Vf"]
    out["vo"] = (((vo_out - vo) / vo) * 100, P["vo_window_pct"])
    return out


def checks(F, P):
    """[(name, value, limit, verdict)] in report order; value and limit None where missing."""
    values = check_values(F, P)
    report = []
    for name in CHECKS:
        if name in RATINGS and P[RATINGS[name]] == 0:
            report.append((name, values[name][0] if name in values else None, None, "not checked"))
        elif name == "flux" and name in values and values[name][1] is None:
            report.append((name, values[name][0], None, "not checked"))
        elif name not in values:
            report.append((name, None, None, "not computed"))
        elif name == "bulk":
            report.append((name, values[name][0], 0.0, "pass" if values[name][0] > 0 else "fail"))
        else:
            value, limit = values[name]
            if name == "vo":
                holds = abs(value) <= limit
            else:
                holds = value >= limit if name in AT_LEAST else value <= limit
            report.append((name, value, limit, "pass" if holds else "fail"))
    return report


def failed(report):
    return [name for name, _, _, verdict in report if verdict in ("fail", "not computed")]


MASK = (1 << 64) - 1


def rotl(x, k):
    return ((x << k) | (x >> (64 - k))) & MASK


class Xoshiro:
    def __init__(self, seed):
        x = seed
        self.s = []
        for _ in range(4):
            x = (x + 0x9E3779B97F4A7C15) & MASK
            z = x
            z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
            z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
            self.s.append(z ^ (z >> 31))

    def uniform(self):
        s = self.s
        result = (rotl((s[1] * 5) & MASK, 7) * 9) & MASK
        t = (s[1] << 17) & MASK
        s[2] ^= s[0]
        s[3] ^= s[1]
        s[1] ^= s[2]
        s[0] ^= s[3]
        s[2] ^= t
        s[3] = rotl(s[3], 45)
        return (result >> 11) * 2.0**-53


def describe(draws, lo, hi):
    """Mean, sample deviation, quantiles and the 40-bin histogram over [lo, hi]."""
    n = len(draws)
    total = 0.0
    for x in draws:
        total += x
    mean = total / n
    sq = 0.0
    for x in draws:
        sq += (x - mean) * (x - mean)
    stdev = math.sqrt(sq / (n - 1)) if n > 1 else 0.0
    ordered = sorted(draws)
    w = (hi - lo) / 40
    counts = [0] * 40
    for x in draws:
        k = 0
        for j in range(1, 40):
            if lo + j * w <= x:
                k = j
        counts[k] += 1
    return dict(worst_min=lo, worst_max=hi, mean=mean, stdev=stdev, q_low=ordered[math.floor(0.00135 * (n - 1))],
                q_high=ordered[math.floor(0.99865 * (n - 1))], counts=counts)


def tolerance(F, P, samples, seed):
    """The tolerance report as a dict of floats: Io, Vo and B spreads, fails, yield."""
    x = Point(F, P)
    vb_max, vb_min, d = x.vb_max, x.vb_min, x.d
    names = ["Vthoc", "Rs", "Kt", "eta", "L", "Vref", "Rup", "Rdown", "Vf"]
    nominal = [F["Vthoc"], F["zRs"], F["Kt"], P["eta_x_pct"] / 100, F["zLp"] * 0.001,
               F["Vref"], x.rup, F["zRdown"], F["Vf"]]
    tol = [P[k] / 100 for k in ["vthoc_tol_pct", "rs_tol_pct", "kt_tol_pct", "eta_x_tol_pct", "lp_tol_pct",
                                "vref_tol_pct", "r_tol_pct", "r_tol_pct", "vf_tol_pct"]]

    def io(v, vb):
        vthoc, rs, kt, eta, L = v[0:5]
        return ((F["zn"] * eta) * (vthoc / rs + (vb * d) / L)) / (2 * kt)

    def vo(v):
        vref, rup, rdown, vf = v[5:9]
        return ((vref * (1 + rup / rdown)) * F["zNs"]) / F["zNf"] - vf

    def flux(v, vb):
        vthoc, rs, L = v[0], v[1], v[4]
        return (1e7 * ((L * 1000) * (vthoc / rs) + (1000 * vb) * d)) / (F["zNp"] * F["Ae"])

    corners = {"Io": [], "Vo": [], "B": []}
    for corner in range(1 << 9):
        v = [nominal[i] * (1 + tol[i] if corner >> i & 1 else 1 - tol[i]) for i in range(9)]
        for vb in (vb_min, vb_max):
            corners["Io"].append(io(v, vb))
            corners["B"].append(flux(v, vb))
        corners["Vo"].append(vo(v))

    rng = Xoshiro(seed)
    draws = {"Io": [], "Vo": [], "B": []}
    fails = {"cc": 0, "vo": 0, "flux": 0}
    inside = 0
    for _ in range(samples):
        v, vb = [], 0.0
        for i in range(9):
            s = 0.0
            for _ in range(12):
                s += rng.uniform()
            z = min(1.0, max(-1.0, (s - 6) / 3))
            v.append(nominal[i] * (1 + tol[i] * z))
            if names[i] == "L":
                vb = vb_min + (vb_max - vb_min) * rng.uniform()
        a, b, c = io(v, vb), vo(v), flux(v, vb)
        draws["Io"].append(a)
        draws["Vo"].append(b)
        draws["B"].append(c)
        causes = {"cc": (abs(a - F["Io"]) / F["Io"]) * 100 > P["cc_window_pct"],
                  "vo": (abs(b - F["Vo"]) / F["Vo"]) * 100 > P["vo_window_pct"],
                  "flux": flux_limit(P) is not None and c > flux_limit(P)}
        for cause, fails_here in causes.items():
            fails[cause] += fails_here
        inside += not any(causes.values())

    report = {q: describe(draws[q], min(corners[q]), max(corners[q])) for q in draws}
    report["Io"].update(nominal_vbmin=io(nominal, vb_min), nominal_vbmax=io(nominal, vb_max))
    report["Vo"].update(nominal=vo(nominal))
    report["B"].update(nominal_vbmin=flux(nominal, vb_min), nominal_vbmax=flux(nominal, vb_max))
    report["fails"] = fails
    report["yield_pct"] = (inside / samples) * 100
    report["failed_checks"] = failed(checks(F, P))
    return report


def print_report(F, P, samples, seed):
    for name, value, limit, verdict in checks(F, P):
        print(f"check {name} {text(value) if value is not None else '-'} "
              f"{text(limit) if limit is not None else '-'} {verdict}")
    t = tolerance(F, P, samples, seed)
    for q in ("Io", "Vo", "B"):
        s = t[q]
        nominal = " ".join(f"{k} {text(s[k])}" for k in ("nominal", "nominal_vbmin", "nominal_vbmax") if k in s)
        print(f"{q}: {nominal}")
        print(f"{q}: " + " ".join(f"{k} {text(s[k])}" for k in ("worst_min", "worst_max", "mean", "stdev", "q_low",
                                                                 "q_high")))
        print(f"{q}: histogram {' '.join(map(str, s['counts']))}")
    print(f"fails {t['fails']} failed_checks {t['failed_checks']} yield_pct {text(t['yield_pct'])}")


if __name__ == "__main__":
    samples = int(sys.argv[1]) if len(sys.argv) > 1 else 1000
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    print_report(DEFAULT_FIELDS, NUMBERED_PARAMS, samples, seed)
