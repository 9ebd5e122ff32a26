"""The snap search of the independent sign-off model: candidates by search
level, the inductance from the period law with its floor at minimum load,
stock resistors, and the ranking, written from the rules."""
import math

import model_chains
from model import CHECKS, SAFETY, AT_LEAST, checks, failed
from model_numbers import bracket, nearest, rounded, text

VERIFICATION = ["zRup", "zRocc", "lg", "zn", "zVor", "zIpeak", "zIo", "zf", "zBm", "zVds", "zVccd", "zVod"]


def inductance(F, P, np_, ns, rs):
    """Lp' in mH: the period law's, rounded, raised to the floor at minimum load when below it."""
    vo_vf = F["Vo"] + F["Vf"]
    lp = (((np_ / ns) * vo_vf) * rs) / ((F["Kt"] * F["Vthoc"]) * F["f"])
    lp_rounded = rounded(text(lp), int(P["lp_digits"]))
    ipk_min = ((F["Vthoc"] / rs) * P["ipk_min_pct"]) / 100
    vb_max = math.sqrt(2.0) * F["ACVmax"]
    lp_min = max(((P["t_on_min_us"] * 1e-6) * vb_max) / ipk_min,
                 ((P["t_dm_min_us"] * 1e-6) * ((np_ / ns) * vo_vf)) / ipk_min) * 1000
    if lp_rounded < lp_min:
        return rounded(text(lp_min), int(P["lp_digits"]), up=True)
    return lp_rounded


def candidate_turns(F, P, level):
    n, ns_ideal, nf_ideal = F["n"], F["Ns"], F["Nf"]
    turns = []
    for ns in range(max(1, math.floor(ns_ideal) - level), math.ceil(ns_ideal) + level + 1):
        t = (nf_ideal * ns) / ns_ideal
        nfs = {max(1, math.floor(t)), max(1, math.ceil(t))}
        n_vdd = math.ceil(((P["vdd_off_v"] + P["vf_aux_v"]) * ns) /
                          (((F["Vo"] * P["cc_vo_min_pct"]) / 100) + F["Vf"]))
        if n_vdd > math.ceil(t):
            nfs.add(n_vdd)
        for np_ in range(max(1, math.floor(n * ns) - level), math.ceil(n * ns) + level + 1):
            turns += [(np_, ns, nf) for nf in sorted(nfs)]
    return turns


def violation(name, value, limit):
    if value is None:
        return math.inf
    if name == "vo":
        return (100 * (abs(value) - limit)) / limit
    if name in AT_LEAST:
        return (100 * (limit - value)) / limit
    return (100 * (value - limit)) / limit


def rank_key(c, F, P):
    report = c["checks"]
    names = failed(report)
    by_name = {name: (value, limit) for name, value, limit, _ in report}
    worst = max([violation(name, *by_name[name]) for name in names if name != "bulk"], default=0.0)
    cc, vo = by_name["cc_point"][0], by_name["vo"][0]
    steps = math.floor(max(cc, abs(vo)) / 0.5) if cc is not None and vo is not None else math.inf
    B, limit = by_name["flux"]
    margin = (limit - B) / limit if B is not None and limit is not None else -math.inf
    vor_distance = abs(float(c["zVor"]) - F["Vor"]) / F["Vor"]
    return (sum(n in SAFETY for n in names), sum(n not in SAFETY for n in names), worst, steps,
            c["Np"] + c["Ns"] + c["Nf"], vor_distance, -margin, c["Np"], c["Ns"], c["Nf"], c["Rs"])


def with_rup(P, verified, rup):
    return checks(model_chains.numbers(verified), dict(P, rup_kohm=rup))


def evaluate(texts, F, P, keys):
    """Each (Np, Ns, Nf, Rs) verified and checked with its stock Rup, None when dropped."""
    rdown = nearest(int(P["series"]), F["Rdown"])
    lines = []
    for np_, ns, nf, rs in keys:
        lp = inductance(F, P, np_, ns, rs)
        chosen = dict(texts, zNp=str(np_), zNs=str(ns), zNf=str(nf), zLp=text(lp), zRs=text(rs), zRdown=text(rdown))
        lines.append(model_chains.words({k: v for k, v in chosen.items() if k != "stopped"}) + ["verify"])
    out = {}
    for key, verified in zip(keys, model_chains.run(lines)):
        out[key] = None
        z_rup = model_chains.numbers(verified)["zRup"]
        if verified["stopped"] or z_rup is None or bracket(int(P["series"]), z_rup) is None:
            continue
        below, above = bracket(int(P["series"]), z_rup)
        report = with_rup(P, verified, below)
        rup = below
        if above != below:
            other = with_rup(P, verified, above)
            if abs(other[CHECKS.index("vo")][1]) < abs(report[CHECKS.index("vo")][1]):
                report, rup = other, above
        B, limit = report[CHECKS.index("flux")][1:3]
        out[key] = dict(Np=key[0], Ns=key[1], Nf=key[2], Lp=float(verified["zLp"]), Rs=key[3], Rdown=rdown, Rup=rup,
                        **{k: verified[k] for k in VERIFICATION}, checks=report,
                        cc_error_pct=report[CHECKS.index("cc_point")][1], vo_error_pct=report[CHECKS.index("vo")][1],
                        flux_margin_pct=((limit - B) / limit) * 100 if B is not None and limit is not None else None,
                        failed=failed(report), fields=verified)
    return out


def snap(texts, P):
    """The ranked candidates of the last level searched, and that level."""
    F = model_chains.numbers(texts)
    eta = P["eta_x_pct"] / 100
    tried = {}
    for level in (1, 2, 3):
        keys = []
        for np_, ns, nf in candidate_turns(F, P, level):
            rs_ideal = (((np_ / ns) * F["Vthoc"]) * eta) / ((2 * F["Kt"]) * F["Io"])
            stock = bracket(int(P["rs_series"]), rs_ideal)
            keys += [(np_, ns, nf, rs) for rs in sorted(set(stock or ()))]
        tried.update(evaluate(texts, F, P, [k for k in keys if k not in tried]))
        candidates = [tried[k] for k in keys if tried[k] is not None]
        if level == 3 or any(not c["failed"] for c in candidates):
            break
    candidates.sort(key=lambda c: rank_key(c, F, P))
    for c in candidates:
        c["level"] = level
    return candidates, level
