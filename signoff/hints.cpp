#include "hints.hpp"

#include <cmath>

namespace psr::signoff {
namespace {

using F = Field;

Hint AtLeast(std::string_view change, double value) { return {change, ">=", value}; }
Hint AtMost(std::string_view change, double value) { return {change, "<=", value}; }

// The capacitance at which the valley's radicand is 0; any larger one keeps a valley.
Hint Bulk(const Readings& in, const Parameters& p) {
  const BulkVoltage bulk = BulkAt(in, p);
  const double drain = 2 * bulk.p_in_w * (1 / (2 * p[Param::line_hz]) - p[Param::t_conduction_ms] * 0.001);
  return {"cbulk_uf", ">", Finite((drain / (bulk.vb_peak_low_v * bulk.vb_peak_low_v)) * 1e6, "the bulk capacitance")};
}

// At the CC point idle = (Kt - 1) tDM - tON with tDM = L Ipk / Vor and
// tON = L Ipk / VBmin: the highest Vor that leaves t_idle_min_us, with L Ipk
// as chosen (a new design at that Vor needs snap again). Without Kt > 1 the
// period never outlasts demagnetisation, whatever Vor.
Hint Dcm(const Readings& in, const Parameters& p) {
  const double kt = in(F::Kt);
  if (!(kt > 1)) return {"Kt", ">", 1};
  const double vb_min = ValleyVoltage(BulkAt(in, p));
  const double l_ipk = Inductance_H(in) * PeakCurrentAt_A(in, p, vb_min);
  return AtMost("Vor", Finite((kt - 1) / (p[Param::t_idle_min_us] * 1e-6 / l_ipk + 1 / vb_min), "the highest Vor"));
}

// The inductance whose on-time at minimum load and high line is t_on_min_us.
Hint TOnMin(const Readings& in, const Parameters& p) {
  const double vb_max = BulkAt(in, p).vb_max_v;
  return AtLeast("zLp",
                 Finite((p[Param::t_on_min_us] * 1e-6 * vb_max / MinimumLoadPeak_A(in, p)) * 1000, "the lowest Lp"));
}

// The inductance whose demagnetisation time at minimum load is t_dm_min_us.
Hint TDmMin(const Readings& in, const Parameters& p) {
  const double vor = in(F::zn) * (in(F::Vo) + in(F::Vf));
  return AtLeast("zLp",
                 Finite((p[Param::t_dm_min_us] * 1e-6 * vor / MinimumLoadPeak_A(in, p)) * 1000, "the lowest Lp"));
}

// B falls as 1 / Np at the same inductance and peak current.
Hint Flux(const Readings& in, double flux_g, double limit_g) {
  return AtLeast("zNp", Finite(std::ceil(flux_g * in(F::zNp) / limit_g), "the fewest Np"));
}

// The highest Vor whose clamp keeps the switch within its derated rating
// (for auto, the highest stock rating's, which the check failed against);
// when the mains peak alone exceeds that, no Vor will do and the rating must
// rise.
Hint Vds(const Readings& in, const Parameters& p, double vds_v, double limit_v) {
  const double vb_max = BulkAt(in, p).vb_max_v;
  const double vor = (limit_v - vb_max) / p[Param::clamp_ratio];
  if (vor > 0) return AtMost("Vor", Finite(vor, "the highest Vor"));
  return AtLeast("vds_rating_v", Finite(vds_v / (p[Param::vds_derating_pct] / 100), "the switch rating"));
}

// The diode rating whose derated share holds the reverse voltage.
Hint DiodeRating(std::string_view rating, const Parameters& p, double reverse_v) {
  return AtLeast(rating, Finite(reverse_v / (p[Param::diode_derating_pct] / 100), "the diode rating"));
}

// The fewest auxiliary turns that keep the supply above vdd_off_v at the
// lowest CC output voltage, and the most that keep it within vdd_max_v at
// full output.
double FewestAuxiliaryTurns(const Readings& in, const Parameters& p) {
  const double per_turn = in(F::Vo)*p[Param::cc_vo_min_pct] / 100 + in(F::Vf);
  return Finite(std::ceil((p[Param::vdd_off_v] + p[Param::vf_aux_v]) * in(F::zNs) / per_turn), "the fewest Nf");
}
double MostAuxiliaryTurns(const Readings& in, const Parameters& p) {
  const double per_turn = in(F::Vo) + in(F::Vocc) + in(F::Vf);
  return Finite(std::floor((p[Param::vdd_max_v] + p[Param::vf_aux_v]) * in(F::zNs) / per_turn), "the most Nf");
}

// When no auxiliary winding keeps the supply within vdd_off_v ... vdd_max_v
// over the whole CC range, turns cannot mend vdd_min or vdd_max without
// breaking the other: the lowest CC output voltage, in % of Vo, that the
// most turns vdd_max_v allows still carry (snap again with it), or nothing
// when some Nf keeps both or none keeps vdd_max_v.
std::optional<Hint> SupplyWindowTooNarrow(const Readings& in, const Parameters& p) {
  if (p[Param::vdd_max_v] == 0) return std::nullopt;
  const double most = MostAuxiliaryTurns(in, p);
  if (!(FewestAuxiliaryTurns(in, p) > most) || !(most >= 1)) return std::nullopt;
  const double per_turn_v = (p[Param::vdd_off_v] + p[Param::vf_aux_v]) * in(F::zNs) / most;
  return AtLeast("cc_vo_min_pct", Finite(100 * (per_turn_v - in(F::Vf)) / in(F::Vo), "the lowest CC voltage"));
}

Hint VddMin(const Readings& in, const Parameters& p) {
  if (std::optional<Hint> narrow = SupplyWindowTooNarrow(in, p)) return *narrow;
  return AtLeast("zNf", FewestAuxiliaryTurns(in, p));
}

Hint VddMax(const Readings& in, const Parameters& p) {
  if (std::optional<Hint> narrow = SupplyWindowTooNarrow(in, p)) return *narrow;
  return AtMost("zNf", MostAuxiliaryTurns(in, p));
}

// The sense resistor that centres the CC point on Io (the overshoot aside).
Hint CcPoint(const Readings& in, const Parameters& p) {
  const double rs = (in(F::zn)*p.Fraction(Param::eta_x_pct) * in(F::Vthoc)) / (2 * in(F::Kt)*in(F::Io));
  return {"zRs", "=", Finite(rs, "the centred Rs")};
}

// The upper divider resistor that sets Vo exactly.
Hint Vo(const Readings& in) {
  const double ratio = ((in(F::Vo) + in(F::Vf)) * in(F::zNf)) / (in(F::Vref)*in(F::zNs));
  return {"rup_kohm", "=", Finite(in(F::zRdown) * (ratio - 1), "the exact Rup")};
}

}  // namespace

std::optional<Hint> HintFor(const CheckResult& r, const Readings& in, const Parameters& p) {
  const bool unchecked_diode = r.verdict == Verdict::NotChecked && (r.id == CheckId::vod || r.id == CheckId::vccd);
  if (!(r.verdict == Verdict::Fail || unchecked_diode) || !r.value) return std::nullopt;
  try {
    switch (r.id) {
      case CheckId::bulk: return Bulk(in, p);
      case CheckId::dcm: return Dcm(in, p);
      case CheckId::f_max: return std::nullopt;
      case CheckId::t_on_min: return TOnMin(in, p);
      case CheckId::t_dm_min: return TDmMin(in, p);
      case CheckId::flux: return Flux(in, *r.value, *r.limit);
      case CheckId::vds: return Vds(in, p, *r.value, *r.limit);
      case CheckId::vod: return DiodeRating("vod_rating_v", p, *r.value);
      case CheckId::vccd: return DiodeRating("vccd_rating_v", p, *r.value);
      case CheckId::vdd_min: return VddMin(in, p);
      case CheckId::vdd_max: return VddMax(in, p);
      case CheckId::cc_point: return CcPoint(in, p);
      case CheckId::vo: return Vo(in);
    }
  } catch (const NotComputed&) {
    // A figure the hint needs is missing: the check's own reason stands.
  }
  return std::nullopt;
}

}  // namespace psr::signoff
