#include "build_plain.hpp"

#include <functional>

#include "build_json.hpp"
#include "measured_loss.hpp"
#include "number_to_text.hpp"

namespace psr::cli {
namespace {

using magnetics::BuildCheck;
using magnetics::BuildReport;
using magnetics::Winding;

std::string Whole(int n) { return std::to_string(n); }
std::string Side(bool left) { return left ? "left" : "right"; }
bool Computed(const BuildCheck& c) { return c.verdict != magnetics::BuildVerdict::NotComputed; }

// "650 V switch", "40 V schottky output diode": a rating on the bill, and
// whether the stock list gave it.
std::string RatingPhrase(const magnetics::PartRating& rating, NumberFormat format) {
  std::string part = rating.part == "output_diode"   ? "output diode"
                     : rating.part == "supply_diode" ? "supply diode"
                                                     : "switch";
  const std::string kind = rating.kind == "fast_recovery" ? "fast recovery "
                           : rating.kind == "schottky"    ? "Schottky "
                                                          : "";
  return part + " " + FloatToStr(rating.rating_v, format) + " V" +
         (rating.kind.empty() ? "" : " (stock " + kind + "rating)");
}

// The insulation reached, its distances and working voltage.
std::string InsulationPhrase(const magnetics::Insulation& i, const std::function<std::string(double)>& Text) {
  if (!i.reason.empty()) return "not worked out: " + i.reason;
  return std::string(magnetics::GradeName(i.reached)) + "; working voltage " + Text(i.working_rms_v) + " Vrms, " +
         Text(i.working_peak_v) + " V peak; reinforced creepage " + Text(i.creepage_reinforced_mm) + " mm, clearance " +
         Text(i.clearance_reinforced_mm) + " mm; the margins give " + Text(i.margin_path_mm) + " mm";
}

}  // namespace

void AppendBuildCheckRows(Rows& rows, const BuildReport& r, NumberFormat format) {
  const auto Text = [format](double x) { return FloatToStr(x, format); };
  for (const BuildCheck& c : app::BuildChecksOf(r)) {
    std::string verdict(app::BuildVerdictName(c.verdict));
    if (!c.reason.empty()) verdict += ": " + c.reason;
    if (c.hint) {
      verdict += "; hint: " + c.hint->change + " " + c.hint->relation + " " + app::HintValueText(c.hint->value, format);
    }
    rows.push_back({c.name, Computed(c) ? Text(c.value) : "-", Computed(c) ? Text(c.limit) : "-", c.unit, verdict});
  }
}

std::string CoreLossLine(const app::CoreLossAnswer& a, NumberFormat format) {
  if (!a.reason.empty()) return "core_loss: not run: " + a.reason + "\n";
  return "core_loss: " + a.material + " " + FloatToStr(a.pv_kw_per_m3, format) + " kW/m3 (" + a.model + "; " +
         (a.in_range ? "inside the measured range"
                     : "outside the measured range: " + magnetics::LossOutsideText(a.outside)) +
         ")\n";
}

std::string BuildLines(const BuildReport& r, NumberFormat format) {
  const std::function<std::string(double)> Text = [format](double x) { return FloatToStr(x, format); };
  if (!r.reason.empty()) return "build: not run: " + r.reason + "\n";
  const magnetics::Core& core = *r.core;
  std::string out = "build: winding specification\n";
  for (const std::string& note : r.notes) out += "note: " + note + "\n";
  for (const magnetics::CoreVerdict& v : r.not_chosen) out += "not chosen: " + v.core + ": " + v.why + "\n";
  const magnetics::Material& grade = *r.material;
  const magnetics::Insulation& ins = r.insulation;
  Rows head = {
      {"core", core.name + " (Ae " + Text(core.ae_mm2) + " mm2, le " + Text(core.le_mm) + " mm, Ve " +
                   Text(core.ve_mm3) + " mm3; the field Ae " + Text(r.design_ae_mm2) + " mm2)"},
      {"material",
       grade.name + " (mu_i " + Text(grade.mu_i) + ", " +
           (grade.bsat_100c_mt ? "Bsat " + Text(*grade.bsat_100c_mt) + " mT at 100 degC" : "no Bsat figure") + ")"},
      {"bobbin", "breadth " + Text(core.breadth_mm) + " mm, height " + Text(core.height_mm) + " mm, mean turn " +
                     Text(core.mlt_mm) + " mm"},
      {"gap", Text(r.gap_mm) + " mm in the centre leg (fringing factor " + Text(r.fringing) + "; within " +
                  Text(r.gap_min_mm) + " to " + Text(r.gap_max_mm) + " mm)"},
      {"AL", Text(r.al_nh) + " nH +-" + Text(r.al_tol_pct) + " %"},
      {"Lp", Text(r.lp_uh) + " uH +-" + Text(r.lp_tol_pct) + " % at " + Text(r.lp_test_khz) + " kHz"},
      {"leakage", "at most " + Text(r.leakage_max_uh) + " uH (secondary shorted; " +
                      (r.clamp.leakage_from_stack ? "from the winding stack" : "leakage_pct of Lp") + ")"},
      {"insulation", InsulationPhrase(ins, Text)},
      {"hi-pot", ins.reason.empty() && ins.hipot_vrms > 0 ? Text(ins.hipot_vrms) + " Vrms primary to secondary, " +
                                                                magnetics::GradeName(ins.reached) + " insulation"
                                                          : "none: the insulation is not basic or reinforced"},
      {"switching", Text(r.switching_khz) + " kHz; skin depth " + Text(r.skin_depth_mm) +
                        " mm at 100 degC; peak flux " + Text(r.flux_swing_mt) + " mT"},
  };
  out += Aligned(head);
  Rows table = {{"winding", "turns", "wire/mm", "kind", "strands", "per_layer", "layers", "start", "finish", "tapes",
                 "Irms/A", "Ipk/A", "Rdc/mOhm", "F1", "Fh", "Rac/mOhm", "loss/mW"}};
  for (const Winding& w : r.windings) {
    table.push_back({w.name, Whole(w.turns), Text(w.wire->diameter_mm), std::string(app::WireKindName(w.wire->kind)),
                     Whole(w.strands), Whole(w.turns_per_layer), Whole(w.layers), Side(w.starts_left),
                     Side(w.finishes_left), Whole(w.tapes_after), Text(w.irms_a), Text(w.ipk_a), Text(w.rdc_mohm),
                     Text(w.dowell), Text(w.harmonic_factor), Text(w.rac_mohm), Text(w.loss_mw)});
  }
  out += '\n';
  out += Aligned(table);
  out +=
      "(F1: Dowell's factor at the switching frequency; Fh: the loss over the current's harmonics, over Rdc Irms^2)\n";
  std::string losses;
  for (const magnetics::LossTerm& term : r.losses) {
    losses += (losses.empty() ? "" : ", ") + term.name + " " + Text(term.mw);
  }
  const magnetics::OutputBank& bank = r.output_cap.bank;
  std::string board = "Rs " + Text(r.rs_ohm) + " Ohm, Rup " + Text(r.rup_kohm) + " kOhm, Rdown " + Text(r.rdown_kohm) +
                      " kOhm, clamp R " + Text(r.clamp.resistor_kohm) + " kOhm and C " + Text(r.clamp.capacitor_nf) +
                      " nF, output capacitors " + Whole(bank.count) + " x " + Text(bank.capacitance_uf) + " uF";
  for (const magnetics::PartRating& rating : r.ratings) board += ", " + RatingPhrase(rating, format);
  const bool estimated = app::HasEfficiency(r);
  const bool measured = r.core_loss_model == "measured";
  std::string core_loss = r.core_loss_model + " at " + Text(r.core_temp_c) + " degC";
  for (const magnetics::CoreLossLine& c : r.core_losses) {
    core_loss += ", " + c.line + " " + Text(c.pv_kw_per_m3) + " kW/m3 (" + Text(c.mw) + " mW" +
                 (c.in_range ? ""
                  : measured ? ", outside the measured range"
                             : ", outside the fitted range") +
                 ")";
  }
  Rows tail = {
      {"fit", "winding height " + Text(r.winding_height_mm) + " mm, fill " + Text(r.fill_pct) + " %, ku " +
                  Text(r.ku_pct) + " %"},
      {"losses/mW", estimated ? losses + " (at " + r.estimate_line + ", VB " + Text(r.estimate_vb_v) + " V)" : "-"},
      {"core loss", core_loss},
      {"temperature", "rise " + Text(r.temp_rise_c) + " degC, hot spot " + Text(r.hot_spot_c) + " degC (" +
                          Text(r.transformer_loss_mw) +
                          (measured ? " mW: copper at low line, core at the worse line)" : " mW at low line)")},
      {"clamp", Text(r.clamp.voltage_v) + " V, R " + Text(r.clamp.resistor_kohm) + " kOhm, C " +
                    Text(r.clamp.capacitor_nf) + " nF, " + Text(r.clamp.power_mw) + " mW"},
      {"output cap", Whole(bank.count) + " x " + Text(bank.capacitance_uf) + " uF of " + Text(r.output_cap.esr_mohm) +
                         " mOhm, ripple current " + Text(bank.ripple_current_a) + " A each, ESR ripple " +
                         Text(bank.esr_ripple_mv) + " mV"},
      {"efficiency", estimated ? Text(r.efficiency_est_pct) + " % estimated at " + r.estimate_line +
                                     ", the switch turning on at " + Text(r.turn_on_v) + " V"
                               : "-"},
      {"board", board},
  };
  return out + "\n" + Aligned(tail);
}

}  // namespace psr::cli
