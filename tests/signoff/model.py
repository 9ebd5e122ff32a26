#!/usr/bin/env python3
"""An independent model of the sign-off rules, written from the rules
themselves rather than from the C++ code, for the fixed figures that the
sign-off tests expect. Python floats are IEEE doubles, math.sqrt rounds
correctly and nothing is contracted, so the figures are the same digits.

Usage: tests/signoff/model.py [SAMPLES [SEED [snapped]]]

It starts from the texts that the verification writes for the calculator's
default fields (the worked example of the verification chain) and prints the
check figures and the tolerance report as number texts of fifteen digits.
With "snapped" it takes the design that snap picks for the defaults instead:
145, 10 and 30 turns, Rdown 39.2 and the stock Rup 110 (kOhm). Its turns
ratio is 14.5 as before, so zn, zIpeak, zVor and zVod keep their texts.
"""
import math
import sys
from decimal import Decimal, ROUND_HALF_EVEN

# The default fields and the verification's texts for them.
F = dict(ACVmin=90.0, ACVmax=264.0, Vo=5.0, Io=2.4, efficiency=85.0, Vf=0.1, Vocc=0.15, Ae=27.0,
         Vthoc=0.75, Kt=2.0, Vref=4.05, zNp=116.0, zNs=8.0, zNf=22.0, zLp=1.4, zRs=1.1, zRdown=39.0,
         zRup=float("96.0555555555556"), zn=14.5, zVor=73.95, zIpeak=float("0.681818181818182"),
         zVod=float("30.8445517241379"))

# The parameter defaults.
P = dict(line_hz=47.0, cbulk_uf=0.0, t_conduction_ms=3.0, t_on_min_us=0.3, t_dm_min_us=1.2, ipk_min_pct=25.0,
         f_max_khz=100.0, t_idle_min_us=1.0, t_delay_ns=100.0, line_comp_pct=90.0, eta_x_pct=95.0,
         b_max_g=3400.0, clamp_ratio=1.5, vds_rating_v=650.0, vds_derating_pct=90.0, vod_rating_v=0.0,
         vccd_rating_v=0.0, diode_derating_pct=80.0, vdd_off_v=7.0, vdd_max_v=0.0, vf_aux_v=0.7,
         cc_vo_min_pct=50.0, cc_window_pct=5.0, vo_window_pct=5.0, vthoc_tol_pct=2.0, rs_tol_pct=1.0,
         kt_tol_pct=2.0, eta_x_tol_pct=2.0, lp_tol_pct=10.0, vref_tol_pct=1.0, r_tol_pct=1.0, vf_tol_pct=25.0)


def text(x):
    """FloatToStr: 18 digits rounded to even, then 15 by the 16th digit."""
    if x == 0:
        return "0"
    sign = "-" if x < 0 else ""
    d = Decimal(abs(x))
    e = d.adjusted() + 1  # x = 0.d1d2... * 10^e
    y = int((d.scaleb(18 - e)).quantize(Decimal(1), rounding=ROUND_HALF_EVEN))
    if y >= 10**18:
        y = int((Decimal(y) / 10).quantize(Decimal(1), rounding=ROUND_HALF_EVEN))
        e += 1
    fifteen = y // 1000 + (1 if (y // 100) % 10 >= 5 else 0)
    if fifteen == 10**15:
        fifteen //= 10
        e += 1
    digits = str(fifteen).rstrip("0") or "0"
    if e > 15 or e < -3:
        return sign + digits[0] + ("." + digits[1:] if len(digits) > 1 else "") + "E" + str(e - 1)
    if e >= 1:
        if len(digits) <= e:
            return sign + digits + "0" * (e - len(digits))
        return sign + digits[:e] + "." + digits[e:]
    return sign + "0." + "0" * (-e) + digits


def bulk():
    sqrt2 = math.sqrt(2.0)
    vb_max = sqrt2 * F["ACVmax"]
    vb_pk = sqrt2 * F["ACVmin"]
    p_in = (F["Vo"] * F["Io"]) / (F["efficiency"] / 100)
    c = P["cbulk_uf"] * 1e-6 if P["cbulk_uf"] != 0 else 2e-6 * p_in
    radicand = vb_pk * vb_pk - ((2 * p_in) * (1 / (2 * P["line_hz"]) - P["t_conduction_ms"] * 0.001)) / c
    return vb_max, math.sqrt(radicand)


def checks():
    vb_max, vb_min = bulk()
    L = F["zLp"] * 0.001
    d = (P["t_delay_ns"] * 1e-9) * (1 - P["line_comp_pct"] / 100)
    eta = P["eta_x_pct"] / 100
    ipk = lambda vb: F["zIpeak"] + (vb * d) / L
    iox = lambda vb: ((F["zn"] * eta) * ipk(vb)) / (2 * F["Kt"])
    t_dm = (L * ipk(vb_min)) / (F["zn"] * (F["Vo"] + F["Vf"]))
    T = F["Kt"] * t_dm
    t_on = (L * ipk(vb_min)) / vb_min
    ipk_min = (F["zIpeak"] * P["ipk_min_pct"]) / 100
    ipk_hi = (F["Vthoc"] * (1 + P["vthoc_tol_pct"] / 100)) / (F["zRs"] * (1 - P["rs_tol_pct"] / 100))
    B = (1e7 * ((F["zLp"] * (1 + P["lp_tol_pct"] / 100)) * ipk_hi + (1000 * vb_max) * d)) / (F["zNp"] * F["Ae"])
    vo = F["Vo"]
    vccd = ((vb_max * F["zNf"]) / F["zNp"] + (((vo + F["Vocc"]) + F["Vf"]) * F["zNf"]) / F["zNs"]) - P["vf_aux_v"]
    vdd_min = ((((vo * P["cc_vo_min_pct"]) / 100) + F["Vf"]) * F["zNf"]) / F["zNs"] - P["vf_aux_v"]
    vdd_max = (((vo + F["Vocc"]) + F["Vf"]) * F["zNf"]) / F["zNs"] - P["vf_aux_v"]
    cc = (max(abs(iox(vb_min) - F["Io"]), abs(iox(vb_max) - F["Io"])) / F["Io"]) * 100
    vo_out = ((F["Vref"] * (1 + F["zRup"] / F["zRdown"])) * F["zNs"]) / F["zNf"] - F["Vf"]
    return [
        ("bulk", vb_min), ("dcm", (T - t_on) - t_dm), ("f_max", 1 / (T * 1000)),
        ("t_on_min", (L * ipk_min) / vb_max), ("t_dm_min", (L * ipk_min) / (F["zn"] * (vo + F["Vf"]))),
        ("flux", B), ("vds", vb_max + P["clamp_ratio"] * F["zVor"]), ("vod", F["zVod"]), ("vccd", vccd),
        ("vdd_min", vdd_min), ("vdd_max", vdd_max), ("cc_point", cc), ("vo", ((vo_out - vo) / vo) * 100),
    ]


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


def tolerance(samples, seed):
    vb_max, vb_min = bulk()
    d = (P["t_delay_ns"] * 1e-9) * (1 - P["line_comp_pct"] / 100)
    names = ["Vthoc", "Rs", "Kt", "eta", "L", "Vref", "Rup", "Rdown", "Vf"]
    nominal = [F["Vthoc"], F["zRs"], F["Kt"], P["eta_x_pct"] / 100, F["zLp"] * 0.001,
               F["Vref"], F["zRup"], F["zRdown"], F["Vf"]]
    tol = [P[k] / 100 for k in ["vthoc_tol_pct", "rs_tol_pct", "kt_tol_pct", "eta_x_tol_pct", "lp_tol_pct",
                                "vref_tol_pct", "r_tol_pct", "r_tol_pct", "vf_tol_pct"]]

    def io(x, vb):
        vthoc, rs, kt, eta, L = x[0:5]
        return ((F["zn"] * eta) * (vthoc / rs + (vb * d) / L)) / (2 * kt)

    def vo(x):
        vref, rup, rdown, vf = x[5:9]
        return ((vref * (1 + rup / rdown)) * F["zNs"]) / F["zNf"] - vf

    corners_io, corners_vo = [], []
    for corner in range(1 << 9):
        x = [nominal[i] * (1 + tol[i] if corner >> i & 1 else 1 - tol[i]) for i in range(9)]
        corners_io += [io(x, vb_min), io(x, vb_max)]
        corners_vo.append(vo(x))

    rng = Xoshiro(seed)
    draws_io, draws_vo, inside = [], [], 0
    for _ in range(samples):
        x, vb = [], 0.0
        for i in range(9):
            s = 0.0
            for _ in range(12):
                s += rng.uniform()
            z = min(1.0, max(-1.0, (s - 6) / 3))
            x.append(nominal[i] * (1 + tol[i] * z))
            if names[i] == "L":
                vb = vb_min + (vb_max - vb_min) * rng.uniform()
        a, b = io(x, vb), vo(x)
        draws_io.append(a)
        draws_vo.append(b)
        if (abs(a - F["Io"]) / F["Io"]) * 100 <= P["cc_window_pct"] and \
           (abs(b - F["Vo"]) / F["Vo"]) * 100 <= P["vo_window_pct"]:
            inside += 1

    def describe(name, draws, lo, hi):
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
        q_low = ordered[math.floor(0.00135 * (n - 1))]
        q_high = ordered[math.floor(0.99865 * (n - 1))]
        w = (hi - lo) / 40
        counts = [0] * 40
        for x in draws:
            k = 0
            for j in range(1, 40):
                if lo + j * w <= x:
                    k = j
            counts[k] += 1
        print(f"{name}: worst_min {text(lo)} worst_max {text(hi)} mean {text(mean)} stdev {text(stdev)} "
              f"q_low {text(q_low)} q_high {text(q_high)}")
        print(f"{name}: histogram {' '.join(map(str, counts))}")

    nom_io = (io(nominal, vb_min), io(nominal, vb_max))
    print(f"Io: nominal_vbmin {text(nom_io[0])} nominal_vbmax {text(nom_io[1])}")
    describe("Io", draws_io, min(corners_io), max(corners_io))
    print(f"Vo: nominal {text(vo(nominal))}")
    describe("Vo", draws_vo, min(corners_vo), max(corners_vo))
    print(f"yield_pct {text(inside / samples * 100)}")


if __name__ == "__main__":
    samples = int(sys.argv[1]) if len(sys.argv) > 1 else 1000
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    if len(sys.argv) > 3 and sys.argv[3] == "snapped":
        F.update(zNp=145.0, zNs=10.0, zNf=30.0, zRdown=39.2, zRup=110.0)
    for name, value in checks():
        print(f"check {name} {text(value)}")
    tolerance(samples, seed)
