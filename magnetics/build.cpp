#include "build.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "build_checks.hpp"
#include "build_hints.hpp"
#include "elementary.hpp"
#include "losses.hpp"
#include "number_to_text.hpp"
#include "winding_fit.hpp"

namespace psr::magnetics {
namespace {

constexpr double kMu0_h_per_m = 1.25663706212e-6;  // vacuum permeability (CODATA 2018)
// The gap is found by this many rounds of lg = F(lg) lg0, a contraction for
// every gap shorter than the centre leg is wide; 20 rounds take the residual
// below 1e-12 of Lp for the gaps of this power range.
constexpr int kGapRounds = 20;
constexpr double kAeMismatchPct = 1;  // a named core's Ae this far from the design's is reported

std::string Text(double x, NumberFormat format) { return FloatToStr(x, format); }

// Why the design figures cannot be built on, or Done.
Done Unusable(const DesignFigures& d, NumberFormat format) {
  const struct {
    const char* name;
    double value;
    bool may_be_zero;
  } figures[] = {
      {"Np", d.np, false},
      {"Ns", d.ns, false},
      {"Nf", d.nf, true},
      {"Lp", d.lp_h, false},
      {"Ipk", d.ipk_a, false},
      {"VBmin", d.vb_min_v, false},
      {"VBmax", d.high_line.vb_v, false},
      {"T", d.period_s, false},
      {"tON", d.t_on_s, false},
      {"tDM", d.t_dm_s, false},
      {"Ipk at VBmax", d.high_line.ipk_a, false},
      {"T at VBmax", d.high_line.period_s, false},
      {"tON at VBmax", d.high_line.t_on_s, false},
      {"tDM at VBmax", d.high_line.t_dm_s, false},
      {"ACVmax", d.mains_max_vrms, false},
      {"Vo", d.vo_v, false},
      {"Io", d.io_a, false},
      {"Vf", d.vf_v, true},
      {"Vor", d.vor_v, false},
      {"clamp_ratio", d.clamp_ratio, false},
      {"Ae", d.ae_mm2, false},
      {"efficiency", d.efficiency_pct, false},
      {"lp_tol_pct", d.lp_tol_pct, true},
      {"Rs", d.rs_ohm, true},
      {"Vcc", d.vdd_v, true},
  };
  for (const auto& f : figures) {
    // (A figure that is not finite is not written out: it has no number text.)
    if (!std::isfinite(f.value)) return Error{std::string(f.name) + " is not a finite number"};
    if (!(f.value > 0 || (f.may_be_zero && f.value == 0))) {
      return Error{std::string(f.name) + " is " + Text(f.value, format) + ", not a positive number"};
    }
  }
  for (const auto& [name, turns] : {std::pair{"Np", d.np}, std::pair{"Ns", d.ns}, std::pair{"Nf", d.nf}}) {
    if (std::floor(turns) != turns || turns > kMostTurns) {
      return Error{std::string(name) + " is " + Text(turns, format) + ", not a whole number of turns up to 100000"};
    }
  }
  if (!(d.clamp_ratio > 1)) return Error{"clamp_ratio must exceed 1: the clamp must lie above the reflected voltage"};
  if (!(d.efficiency_pct <= 100)) return Error{"efficiency is above 100 %"};
  return Done();
}

// The first figure of the report that is not finite (a parameter or design
// figure so extreme that a product overflows), or Done: such a figure has
// no number text, so the build stops instead.
Done AllFinite(const BuildReport& r) {
  std::vector<std::pair<std::string, double>> figures = {
      {"gap_mm", r.gap_mm},
      {"al_nh", r.al_nh},
      {"flux_swing_mt", r.flux_swing_mt},
      {"winding_height_mm", r.winding_height_mm},
      {"fill_pct", r.fill_pct},
      {"ku_pct", r.ku_pct},
      {"transformer_loss_mw", r.transformer_loss_mw},
      {"temp_rise_c", r.temp_rise_c},
      {"hot_spot_c", r.hot_spot_c},
      {"clamp leakage_uh", r.clamp.leakage_uh},
      {"clamp power_mw", r.clamp.power_mw},
      {"clamp resistor_kohm", r.clamp.resistor_kohm},
      {"clamp capacitor_nf", r.clamp.capacitor_nf},
      {"output_cap esr_ripple_mv", r.output_cap.bank.esr_ripple_mv},
      {"output_cap capacitance_uf", r.output_cap.bank.capacitance_uf},
      {"output_cap ripple_current_a", r.output_cap.bank.ripple_current_a},
      {"input_power_w", r.input_power_w},
      {"efficiency_est_pct", r.efficiency_est_pct},
      {"turn_on_v", r.turn_on_v},
      {"insulation working_rms_v", r.insulation.working_rms_v},
      {"insulation working_peak_v", r.insulation.working_peak_v},
  };
  for (const Winding& w : r.windings) {
    for (const auto& [name, x] : {std::pair{"irms_a", w.irms_a}, std::pair{"ipk_a", w.ipk_a},
                                  std::pair{"rdc_mohm", w.rdc_mohm}, std::pair{"harmonic_factor", w.harmonic_factor},
                                  std::pair{"loss_mw", w.loss_mw}, std::pair{"height_mm", w.height_mm}}) {
      figures.emplace_back(w.name + " " + name, x);
    }
  }
  for (const LossTerm& t : r.losses) figures.emplace_back("loss " + t.name, t.mw);
  figures.emplace_back("core_temp_c", r.core_temp_c);
  for (const CoreLossLine& c : r.core_losses) {
    figures.emplace_back("core loss pv_kw_m3 at " + c.line, c.pv_kw_per_m3);
    figures.emplace_back("core loss mw at " + c.line, c.mw);
  }
  for (const BuildCheck& c : r.checks) {
    figures.emplace_back(c.name + " value", c.value);
    figures.emplace_back(c.name + " limit", c.limit);
  }
  for (const auto& [name, x] : figures) {
    if (!std::isfinite(x)) return Error{name + " is not finite (a parameter or figure so extreme that it overflows)"};
  }
  return Done();
}

BuildReport Refused(std::string reason) {
  BuildReport refused;
  refused.reason = std::move(reason);
  return refused;
}

BuildCheck AtMost(const char* name, double value, double limit, const char* unit) {
  return {name, value <= limit ? BuildVerdict::Pass : BuildVerdict::Fail, value, limit, unit, false, "", std::nullopt};
}

// The gap against its limits: the lower while it lies below, the upper
// otherwise.
BuildCheck GapCheckOf(const GapCheck& g) {
  const double limit = g.gap_mm < g.min_mm ? g.min_mm : g.max_mm;
  return {"gap", g.passes ? BuildVerdict::Pass : BuildVerdict::Fail, g.gap_mm, limit, "mm", false, "", std::nullopt};
}

// Insulation to IEC 62368-1 at high line, where the working voltage is
// highest: reinforced, or the check fails (a safety check). Its value is the
// path the margins give, its limit the reinforced distance.
BuildCheck InsulationCheckOf(const DesignFigures& d, const BuildParameters& p, const InsulationTables& tables,
                             BuildReport& r) {
  const OperatingPoint& hi = d.high_line;
  const InsulationInputs in{d.mains_max_vrms,
                            hi.vb_v,
                            d.vor_v,
                            d.clamp_ratio * d.vor_v,
                            hi.period_s,
                            hi.t_on_s,
                            hi.t_dm_s,
                            p.secondary_tiw,
                            p.tapes_between,
                            p.margin_mm,
                            static_cast<int>(p.pollution_degree) + 1,
                            p.material_group};
  r.insulation = InsulationOf(in, tables);
  const Insulation& ins = r.insulation;
  BuildCheck check{"insulation", BuildVerdict::NotComputed, 0, 0, "mm", true, ins.reason, std::nullopt};
  if (!ins.reason.empty()) return check;
  check.value = ins.margin_path_mm;
  check.limit = std::max(ins.creepage_reinforced_mm, ins.clearance_reinforced_mm);
  check.verdict = ins.reached == InsulationGrade::Reinforced ? BuildVerdict::Pass : BuildVerdict::Fail;
  if (p.secondary_tiw) check.reason = "the triple-insulated secondary is reinforced insulation by itself";
  return check;
}

}  // namespace

const Core* FindCore(const PartsLibrary& lib, const std::string& name) {
  const auto named = std::find_if(lib.cores.begin(), lib.cores.end(), [&](const Core& c) { return c.name == name; });
  return named == lib.cores.end() ? nullptr : &*named;
}

const Material* FindMaterial(const PartsLibrary& lib, const std::string& name) {
  if (name == "first") return lib.materials.empty() ? nullptr : &lib.materials.front();
  for (const Material& m : lib.materials) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

double FringingFactor(const Core& core, double gap_mm) {
  // F = 1 + (lg / sqrt(Ae)) ln(2 G / lg), G the winding breadth (McLyman,
  // Transformer and Inductor Design Handbook, 3rd ed., ch. 8, "Fringing Flux").
  if (!(gap_mm > 0)) return 1.0;
  const double ratio = (2 * core.breadth_mm) / gap_mm;
  if (!(ratio > 1)) return 1.0;
  return 1 + (gap_mm / std::sqrt(core.ae_mm2)) * Ln(ratio);
}

double InductanceWithGap_h(const Core& core, const Material& material, double np, double gap_mm) {
  const double ae_m2 = core.ae_mm2 * 1e-6;
  const double reluctance_length_m =
      (gap_mm * 1e-3) / FringingFactor(core, gap_mm) + (core.le_mm * 1e-3) / material.mu_i;
  return ((kMu0_h_per_m * (np * np)) * ae_m2) / reluctance_length_m;
}

BuildReport BuildOn(const DesignFigures& d, const BuildParameters& p, const BuildTables& tables, const Core& core,
                    const Material& material, NumberFormat format) {
  Done usable = Unusable(d, format);
  if (Error* error = ErrorOf(usable)) return Refused(std::move(error->message));
  BuildReport r;
  r.core = &core;
  r.material = &material;
  r.design_ae_mm2 = d.ae_mm2;
  const double f_hz = 1 / d.period_s;
  r.switching_khz = f_hz / 1000;

  // 2. Gap: lg0 without fringing, then lg = F(lg) lg0 a fixed number of
  //    times; its check; the flux density of the primary's peak on the core.
  const double ae_m2 = core.ae_mm2 * 1e-6;
  const double lg0_mm =
      (((kMu0_h_per_m * (d.np * d.np)) * ae_m2) / d.lp_h - (core.le_mm * 1e-3) / material.mu_i) * 1000;
  if (lg0_mm > 0) {
    double gap_mm = lg0_mm;
    for (int round = 0; round < kGapRounds; ++round) gap_mm = FringingFactor(core, gap_mm) * lg0_mm;
    r.gap_mm = gap_mm;
  } else {
    r.notes.push_back("the ungapped core gives less than Lp with these turns: no gap, and more turns are needed");
  }
  r.fringing = FringingFactor(core, r.gap_mm);
  r.gap_lp_h = InductanceWithGap_h(core, material, d.np, r.gap_mm);
  r.al_nh = (d.lp_h * 1e9) / (d.np * d.np);
  r.al_tol_pct = d.lp_tol_pct;
  const GapCheck gap = CheckGap(core, r.gap_mm, p.gap_min_mm);
  r.gap_min_mm = gap.min_mm;
  r.gap_max_mm = gap.max_mm;
  r.flux_swing_mt = ((d.lp_h * d.ipk_a) / (d.np * ae_m2)) * 1000;
  if (!material.bsat_100c_mt) {
    r.notes.push_back("the grade has no saturation figure at 100 degC: the flux check holds to b_max_g alone");
  } else if (r.flux_swing_mt > *material.bsat_100c_mt) {
    r.notes.push_back("the peak flux density " + Text(r.flux_swing_mt, format) +
                      " mT exceeds the grade's saturation at 100 degC");
  }

  // 3 to 5: currents, wires, the window fit. Margins that leave no breadth
  //    leave no layer, and so no leakage or clamp, to compute.
  if (!(core.breadth_mm - 2 * p.margin_mm > 0)) return Refused("the margins leave no winding breadth");
  Result<WindingFit> laid = FitWindings(d, p, tables.library, core, format);
  if (Error* error = ErrorOf(laid)) return Refused(std::move(error->message));
  const WindingFit& fit = ValueOf(laid);
  if (!fit.given.empty()) {
    std::string names;
    for (const std::string& name : fit.given) names += (names.empty() ? "" : ", ") + name;
    r.notes.push_back("the wires of " + names +
                      " are those the MAS file gives, not chosen by j_a_mm2 and the skin depth");
  }
  r.windings = fit.windings;
  r.skin_depth_mm = fit.skin_depth_mm;
  r.winding_height_mm = fit.height_mm;
  r.fill_pct = fit.fill_pct;
  r.ku_pct = fit.ku_pct;
  BuildCheck fill = AtMost("fill", r.fill_pct, p.fill_max_pct, "%");
  if (!fit.unfit.empty()) fill = {"fill", BuildVerdict::NotComputed, 0, p.fill_max_pct, "%", false, fit.unfit, {}};

  // 6 to 8: the losses, the temperature rise, the clamp, the output bank,
  //    the estimate; 9: the insulation.
  const LossChecks losses = AddLosses(d, p, fit, format, r);
  const BuildCheck insulation = InsulationCheckOf(d, p, tables.insulation, r);
  r.checks = {fill,
              AtMost("ku", r.ku_pct, p.ku_max_pct, "%"),
              GapCheckOf(gap),
              losses.temp_rise,
              insulation,
              losses.output_cap,
              losses.efficiency};

  // 10: the maker's figures and the board side.
  r.lp_uh = d.lp_h * 1e6;
  r.lp_tol_pct = d.lp_tol_pct;
  r.lp_test_khz = kLpTestKhz;
  r.leakage_max_uh = r.clamp.leakage_uh;
  r.hipot_vrms = r.insulation.hipot_vrms;
  r.rs_ohm = d.rs_ohm;
  r.rup_kohm = d.rup_kohm;
  r.rdown_kohm = d.rdown_kohm;
  Done finite = AllFinite(r);
  if (Error* error = ErrorOf(finite)) return Refused(std::move(error->message));
  return r;
}

BuildReport Build(const DesignFigures& d, const BuildParameters& p, const BuildTables& tables, NumberFormat format) {
  Done usable = Unusable(d, format);
  if (Error* error = ErrorOf(usable)) return Refused(std::move(error->message));
  const Material* material = FindMaterial(tables.library, p.material);
  if (!material) return Refused("material '" + p.material + "' is not in the parts library");
  if (p.core == "auto") return Refused("core=auto designs again on every core; name the core to build on");
  const Core* core = FindCore(tables.library, p.core);
  if (!core) return Refused("core '" + p.core + "' is not in the parts library");
  BuildReport r = BuildOn(d, p, tables, *core, *material, format);
  if (!r.reason.empty()) return r;
  const double mismatch_pct = (std::fabs(core->ae_mm2 - d.ae_mm2) / d.ae_mm2) * 100;
  if (mismatch_pct > kAeMismatchPct) {
    r.notes.insert(r.notes.begin(), "the core's Ae " + Text(core->ae_mm2, format) + " mm2 differs from the field Ae " +
                                        Text(d.ae_mm2, format) + " mm2 by " + Text(mismatch_pct, format) +
                                        " %; the verification, the checks and the build use the core's");
  }
  AddHints(r, d, p, tables, format);
  return r;
}

}  // namespace psr::magnetics
