"""The hints of the independent sign-off model: for each failed check (and
each rating that is not checked) what to change, the relation and the value,
written from the rules."""
import math

from model import Point, checks


def hints(F, P):
    """{check: (change, relation, value)} for the checks of F and P that carry one."""
    x = Point(F, P)
    vo_vf = F["Vo"] + F["Vf"]
    report = {name: (value, verdict) for name, value, _, verdict in checks(F, P)}
    limits = {name: limit for name, _, limit, _ in checks(F, P)}
    fewest_nf = float(math.ceil(((P["vdd_off_v"] + P["vf_aux_v"]) * F["zNs"]) /
                                (((F["Vo"] * P["cc_vo_min_pct"]) / 100) + F["Vf"])))
    most_nf = float(math.floor(((P["vdd_max_v"] + P["vf_aux_v"]) * F["zNs"]) / ((F["Vo"] + F["Vocc"]) + F["Vf"])))
    # No Nf keeps both supply limits: the lowest CC voltage the most turns still carry.
    too_narrow = None
    if P["vdd_max_v"] != 0 and fewest_nf > most_nf >= 1:
        per_turn = ((P["vdd_off_v"] + P["vf_aux_v"]) * F["zNs"]) / most_nf
        too_narrow = ("cc_vo_min_pct", ">=", (100 * (per_turn - F["Vf"])) / F["Vo"])
    vor_for_switch = (limits["vds"] - x.vb_max) / P["clamp_ratio"] if limits["vds"] is not None else None
    rules = {
        "bulk": lambda: ("cbulk_uf", ">", (((2 * x.p_in) * (1 / (2 * P["line_hz"]) - P["t_conduction_ms"] * 0.001)) /
                                           (x.vb_pk * x.vb_pk)) * 1e6),
        # No Vor leaves idle time unless the period outlasts demagnetisation.
        "dcm": lambda: ("Vor", "<=", (F["Kt"] - 1) / ((P["t_idle_min_us"] * 1e-6) / (x.L * x.ipk(x.vb_min)) +
                                                      1 / x.vb_min)) if F["Kt"] > 1 else ("Kt", ">", 1.0),
        "t_on_min": lambda: ("zLp", ">=", (((P["t_on_min_us"] * 1e-6) * x.vb_max) / x.ipk_min) * 1000),
        "t_dm_min": lambda: ("zLp", ">=", (((P["t_dm_min_us"] * 1e-6) * (F["zn"] * vo_vf)) / x.ipk_min) * 1000),
        "flux": lambda: ("zNp", ">=", float(math.ceil((report["flux"][0] * F["zNp"]) / limits["flux"]))),
        # No Vor will do when the mains peak alone exceeds the derated rating.
        "vds": lambda: ("Vor", "<=", vor_for_switch) if vor_for_switch > 0 else
        ("vds_rating_v", ">=", report["vds"][0] / (P["vds_derating_pct"] / 100)),
        "vod": lambda: ("vod_rating_v", ">=", report["vod"][0] / (P["diode_derating_pct"] / 100)),
        "vccd": lambda: ("vccd_rating_v", ">=", report["vccd"][0] / (P["diode_derating_pct"] / 100)),
        "vdd_min": lambda: too_narrow or ("zNf", ">=", fewest_nf),
        "vdd_max": lambda: too_narrow or ("zNf", "<=", most_nf),
        "cc_point": lambda: ("zRs", "=", ((F["zn"] * x.eta) * F["Vthoc"]) / ((2 * F["Kt"]) * F["Io"])),
        "vo": lambda: ("rup_kohm", "=", F["zRdown"] * ((vo_vf * F["zNf"]) / (F["Vref"] * F["zNs"]) - 1)),
    }
    out = {}
    for name, rule in rules.items():
        value, verdict = report[name]
        if verdict == "fail" or (verdict == "not checked" and name in ("vod", "vccd")):
            out[name] = rule()
    return out
