#include "losses.hpp"

#include <cmath>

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

TransformerLoss TransformerLossAt(const DesignFigures& d, const BuildParameters& p, const BuiltTransformer& t,
                                  const OperatingPoint& point) {
  TransformerLoss loss{WindingLosses(d, t, p.aux_ma, point), 0, CoreLossAt_mw(d, t, point)};
  for (const HarmonicLoss& h : loss.windings) loss.copper_mw = loss.copper_mw + h.loss_w * 1000;
  return loss;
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
  const LossParameters loss_parameters{p.rds_on_ohm, p.vf_bridge_v, p.coss_pf,
                                       p.aux_ma,     d.vdd_v,       TurnOn::Unsynchronised};

  // 1. The estimate at both lines; the low line's copper is the windings'.
  const EfficiencyEstimate low = EstimateAt(d, t, loss_parameters, d.LowLine());
  const EfficiencyEstimate high = EstimateAt(d, t, loss_parameters, d.high_line);
  for (std::size_t k = 0; k < r.windings.size(); ++k) {
    Winding& w = r.windings[k];
    w.harmonic_factor = low.windings[k].effective_factor;
    w.rac_mohm = w.rdc_mohm * w.harmonic_factor;
    w.loss_mw = low.windings[k].loss_w * 1000;
  }

  // 2. The temperature rise from the copper and core at low line.
  const Steinmetz& s = r.material->steinmetz;
  const double f_khz = r.switching_khz;
  if (f_khz < s.f_min_khz || f_khz > s.f_max_khz) {
    r.notes.push_back("the switching frequency " + Text(f_khz, format) + " kHz lies outside the grade's fitted range " +
                      Text(s.f_min_khz, format) + " to " + Text(s.f_max_khz, format) + " kHz");
  }
  double copper_mw = 0;
  for (const Winding& w : r.windings) copper_mw = copper_mw + w.loss_mw;
  r.transformer_loss_mw = copper_mw + CoreLossAt_mw(d, t, d.LowLine());
  r.temp_rise_c = TemperatureRise_c(r.transformer_loss_mw, core);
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
