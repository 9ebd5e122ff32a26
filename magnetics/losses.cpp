#include "losses.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "elementary.hpp"
#include "leakage.hpp"
#include "loss_terms.hpp"
#include "number_to_text.hpp"

namespace psr::magnetics {
namespace {

// Temperature rise of a transformer from its loss per outer surface,
// dT = 450 psi^0.826 degC with psi in W/cm2 (McLyman, Transformer and
// Inductor Design Handbook, 3rd ed., ch. 6, "Temperature Rise Calculation").
constexpr double kRiseCoefficientC = 450;
constexpr double kRiseExponent = 0.826;
// The clamp capacitor holds its voltage within this share of it over a period
// (RCD clamp design: 5 to 10 %).
constexpr double kClampRippleShare = 0.1;
// The efficiency estimate may fall this many points below the typed one.
constexpr double kEfficiencyShortfallPts = 2;
// The core's temperature has settled when its last round moved it less than this.
constexpr double kSettledC = 0.1;

BuildCheck AtMost(const char* name, double value, double limit, const char* unit, bool safety) {
  return {name, value <= limit ? BuildVerdict::Pass : BuildVerdict::Fail, value, limit, unit, safety, "", std::nullopt};
}

std::string Text(double x, NumberFormat format) { return FloatToStr(x, format); }

// The clamp sized at the low-line point for the leakage: its power, the
// resistor that burns it at the clamp voltage, the capacitor that holds
// that voltage within kClampRippleShare over a period.
Clamp ClampOf(const DesignFigures& d, double leakage_h, bool from_stack) {
  Clamp c{};
  const double f_hz = 1 / d.period_s;
  c.voltage_v = d.clamp_ratio * d.vor_v;
  c.leakage_uh = leakage_h * 1e6;
  c.leakage_from_stack = from_stack;
  const double clamp_w = ClampLoss_w(leakage_h, d.ipk_a, f_hz, c.voltage_v, d.vor_v);
  c.power_mw = clamp_w * 1000;
  const double clamp_r_ohm = (c.voltage_v * c.voltage_v) / clamp_w;
  c.resistor_kohm = clamp_r_ohm / 1000;
  c.capacitor_nf = (1 / ((kClampRippleShare * clamp_r_ohm) * f_hz)) * 1e9;
  return c;
}

// The output bank for ripple_mv of capacitors of esr_mohm, and the check
// that it needs no more than cout_max_count of them: when it needs more, the
// ESR with which cout_max_count would do; a post-filter where none would.
BuildCheck OutputBankOf(const DesignFigures& d, const BuildParameters& p, const Winding& secondary, BuildReport& r) {
  const OutputBankInputs in{d.io_a, secondary.ipk_a, secondary.irms_a, d.period_s, d.t_dm_s, p.ripple_mv, p.esr_mohm};
  r.output_cap = {p.esr_mohm, SizeOutputBank(in)};
  const OutputCapVerdict verdict = CheckOutputBank(in, p.cout_max_count);
  BuildCheck check{"output_cap",
                   verdict.passes ? BuildVerdict::Pass : BuildVerdict::Fail,
                   static_cast<double>(r.output_cap.bank.count),
                   static_cast<double>(p.cout_max_count),
                   "",
                   false,
                   "",
                   std::nullopt};
  if (verdict.passes) return check;
  if (verdict.esr_hint_mohm) {
    check.hint = BuildHint{"esr_mohm", "<=", *verdict.esr_hint_mohm};
  } else {
    check.reason =
        "no esr_mohm within its range fixes this: the ripple takes a post-filter (an LC stage after the bank)";
  }
  return check;
}

}  // namespace

double LeakageOf(const DesignFigures& d, const BuildParameters& p, const WindingFit& fit, const Core& core) {
  if (p.leakage_pct) return (*p.leakage_pct / 100) * d.lp_h;
  if (!(fit.usable_breadth_mm > 0)) return 0;
  return StackLeakage_h(StackOf(fit.windings, static_cast<int>(d.np), p.tape_mm), fit.usable_breadth_mm, core.mlt_mm);
}

TransformerHeat HeatOf(const DesignFigures& d, const BuildParameters& p, const BuiltTransformer& t) {
  TransformerHeat heat{WindingLosses(d, t, p.aux_ma, d.LowLine()), 0, {}, {}, 0, kSteinmetzCoreC, 0, 0};
  for (const HarmonicLoss& h : heat.windings) heat.copper_mw = heat.copper_mw + h.loss_w * 1000;
  const auto at = [&](double core_c) {
    heat.low = CoreLossAt(d, t, d.LowLine(), core_c);
    heat.high = CoreLossAt(d, t, d.high_line, core_c);
    heat.core_mw = t.material->measured && heat.high.mw > heat.low.mw ? heat.high.mw : heat.low.mw;
    heat.rise_c = TemperatureRise_c(heat.copper_mw + heat.core_mw, *t.core);
  };
  if (!t.material->measured) {
    at(kSteinmetzCoreC);
    return heat;
  }
  double core_c = p.temp_ambient_c;
  for (int round = 0; round < kCoreTemperatureRounds; ++round) {
    at(core_c);
    const double next_c = std::min(p.temp_ambient_c + heat.rise_c, kHottestCoreC);
    heat.last_step_c = next_c - core_c;
    core_c = next_c;
  }
  at(core_c);
  heat.core_c = core_c;
  return heat;
}

double TemperatureRise_c(double loss_mw, const Core& core) {
  const double psi_w_per_cm2 = (loss_mw / 1000) / core.surface_cm2;
  return psi_w_per_cm2 > 0 ? kRiseCoefficientC * Pow(psi_w_per_cm2, kRiseExponent) : 0;
}

LossChecks AddLosses(const DesignFigures& d, const BuildParameters& p, const WindingFit& fit, NumberFormat format,
                     BuildReport& r) {
  const Core& core = *r.core;
  const double leakage_h = LeakageOf(d, p, fit, core);
  const BuiltTransformer t{r.core, r.material, r.windings, leakage_h};
  // 1. The heat: the core's loss at both lines, at the core's temperature
  //    for a measured grade, and the temperature rise it drives with the
  //    copper at low line.
  const TransformerHeat heat = HeatOf(d, p, t);
  const Material& grade = *r.material;
  r.core_loss_model = LossModelName(grade);
  r.core_temp_c = heat.core_c;
  r.core_losses = {{"low line", heat.low.pv_kw_per_m3, heat.low.mw, heat.low.in_range},
                   {"high line", heat.high.pv_kw_per_m3, heat.high.mw, heat.high.in_range}};
  const Steinmetz& s = grade.steinmetz;
  const double f_khz = r.switching_khz;
  if (!grade.measured && (f_khz < s.f_min_khz || f_khz > s.f_max_khz)) {
    r.notes.push_back("the switching frequency " + Text(f_khz, format) + " kHz lies outside the grade's fitted range " +
                      Text(s.f_min_khz, format) + " to " + Text(s.f_max_khz, format) + " kHz");
  }
  for (const auto& [line, figure] : {std::pair{"low line", heat.low}, std::pair{"high line", heat.high}}) {
    if (!grade.measured || figure.in_range) continue;
    if ((figure.outside & kInvalidPoint) != 0) {
      r.notes.push_back(std::string("the core loss at ") + line +
                        ": the measured tables take no flux that does not rest (tON + tDM beyond the period); "
                        "the grade's Steinmetz fit gives it");
    } else {
      r.notes.push_back(std::string("the core loss at ") + line + " lies outside the grade's measured range (" +
                        LossOutsideText(figure.outside) + "): extended conservatively");
    }
  }
  if (grade.measured && p.temp_ambient_c + heat.rise_c > kHottestCoreC) {
    r.notes.push_back("the core runs away thermally: its loss is taken at " + Text(kHottestCoreC, format) +
                      " degC, below what its rise gives");
  } else if (std::fabs(heat.last_step_c) > kSettledC) {
    r.notes.push_back("the core's temperature moved " + Text(heat.last_step_c, format) + " degC in the last of " +
                      std::to_string(kCoreTemperatureRounds) + " rounds: the loss depends on it steeply");
  }

  // 2. The estimate at both lines at that temperature; the low line's copper
  //    is the windings'.
  const LossParameters loss_parameters{p.rds_on_ohm, p.vf_bridge_v,          p.coss_pf,  p.aux_ma,
                                       d.vdd_v,      TurnOn::Unsynchronised, heat.core_c};
  const EfficiencyEstimate low = EstimateAt(d, t, loss_parameters, d.LowLine());
  const EfficiencyEstimate high = EstimateAt(d, t, loss_parameters, d.high_line);
  for (std::size_t k = 0; k < r.windings.size(); ++k) {
    Winding& w = r.windings[k];
    w.harmonic_factor = low.windings[k].effective_factor;
    w.rac_mohm = w.rdc_mohm * w.harmonic_factor;
    w.loss_mw = low.windings[k].loss_w * 1000;
  }
  r.transformer_loss_mw = heat.copper_mw + heat.core_mw;
  r.temp_rise_c = heat.rise_c;
  r.hot_spot_c = p.temp_ambient_c + r.temp_rise_c;
  LossChecks checks{AtMost("temp_rise", r.temp_rise_c, p.temp_rise_max_c, "degC", true), {}, {}};

  // 3. The clamp for the leakage, the output bank.
  r.clamp = ClampOf(d, leakage_h, !p.leakage_pct);
  checks.output_cap = OutputBankOf(d, p, r.windings[1], r);

  // 4. The estimate where it is lowest (low line on a tie), held to the
  //    efficiency the design was sized on.
  const EfficiencyEstimate& lowest = LowerEstimate(low, high);
  const double limit = d.efficiency_pct - kEfficiencyShortfallPts;
  BuildCheck efficiency{"efficiency", BuildVerdict::NotComputed, 0, limit, "%", false, lowest.reason, std::nullopt};
  if (lowest.reason.empty()) {
    r.losses = lowest.losses;
    r.estimate_line = &lowest == &low ? "low line" : "high line";
    r.estimate_vb_v = lowest.point.vb_v;
    r.turn_on_v = lowest.turn_on_v;
    r.input_power_w = lowest.input_power_w;
    r.efficiency_est_pct = lowest.efficiency_pct;
    efficiency.value = r.efficiency_est_pct;
    efficiency.verdict = r.efficiency_est_pct >= limit ? BuildVerdict::Pass : BuildVerdict::Fail;
    // The design was sized on a figure it will not reach: size it again on
    // the estimate. (The estimate moves with the new design; the shortfall
    // allowed absorbs that move, where a hint at the edge, estimate + 2,
    // would not.)
    if (efficiency.verdict == BuildVerdict::Fail) efficiency.hint = BuildHint{"efficiency", "<=", r.efficiency_est_pct};
  }
  checks.efficiency = efficiency;
  return checks;
}

}  // namespace psr::magnetics
