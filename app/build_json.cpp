#include "build_json.hpp"

#include <string>

#include "measured_loss.hpp"
#include "number_to_text.hpp"

namespace psr::app {
namespace {

using Json = nlohmann::ordered_json;
using magnetics::BuildCheck;
using magnetics::BuildReport;
using magnetics::BuildVerdict;
using magnetics::Winding;

constexpr const char* kBuildCheckNames[] = {"fill", "ku", "gap", "temp_rise", "insulation", "output_cap", "efficiency"};

bool Computed(const BuildCheck& c) { return c.verdict != BuildVerdict::NotComputed; }
std::string Whole(int n) { return std::to_string(n); }
std::string Side(bool left) { return left ? "left" : "right"; }

// The texts of the report's numbers in the answer's format.
struct Texts {
  NumberFormat format;
  std::string operator()(double x) const { return FloatToStr(x, format); }
  // A figure that may be missing: its text, or "" (a grade without Bsat).
  std::string operator()(const std::optional<double>& x) const { return x ? FloatToStr(*x, format) : ""; }
};

Json CoreJson(const magnetics::Core& c, const Texts& Text) {
  return {{"name", c.name},
          {"ae_mm2", Text(c.ae_mm2)},
          {"le_mm", Text(c.le_mm)},
          {"ve_mm3", Text(c.ve_mm3)},
          {"aw_mm2", Text(c.aw_mm2)},
          {"breadth_mm", Text(c.breadth_mm)},
          {"height_mm", Text(c.height_mm)},
          {"mlt_mm", Text(c.mlt_mm)},
          {"surface_cm2", Text(c.surface_cm2)},
          {"source", c.source}};
}

Json MaterialJson(const magnetics::Material& m, const Texts& Text) {
  const magnetics::Steinmetz& s = m.steinmetz;
  return {{"name", m.name},
          {"mu_i", Text(m.mu_i)},
          {"bsat_100c_mt", Text(m.bsat_100c_mt)},
          {"loss_model", magnetics::LossModelName(m)},
          {"steinmetz",
           {{"k", Text(s.k)},
            {"alpha", Text(s.alpha)},
            {"beta", Text(s.beta)},
            {"f_min_khz", Text(s.f_min_khz)},
            {"f_max_khz", Text(s.f_max_khz)}}},
          {"source", m.source}};
}

Json WindingJson(const Winding& w, const Texts& Text) {
  return {{"name", w.name},
          {"turns", Whole(w.turns)},
          {"wire", w.wire->name},
          {"wire_mm", Text(w.wire->diameter_mm)},
          {"overall_mm", Text(w.overall_mm)},
          {"wire_kind", WireKindName(w.wire->kind)},
          {"strands", Whole(w.strands)},
          {"turns_per_layer", Whole(w.turns_per_layer)},
          {"layers", Whole(w.layers)},
          {"height_mm", Text(w.height_mm)},
          {"start", Side(w.starts_left)},
          {"finish", Side(w.finishes_left)},
          {"tapes_after", Whole(w.tapes_after)},
          {"irms_a", Text(w.irms_a)},
          {"ipk_a", Text(w.ipk_a)},
          {"rdc_mohm", Text(w.rdc_mohm)},
          {"dowell", Text(w.dowell)},
          {"harmonic_factor", Text(w.harmonic_factor)},
          {"rac_mohm", Text(w.rac_mohm)},
          {"loss_mw", Text(w.loss_mw)}};
}

Json InsulationJson(const magnetics::Insulation& i, const Texts& Text) {
  if (!i.reason.empty()) return {{"reason", i.reason}};
  return {{"working_rms_v", Text(i.working_rms_v)},
          {"working_peak_v", Text(i.working_peak_v)},
          {"creepage_basic_mm", Text(i.creepage_basic_mm)},
          {"creepage_reinforced_mm", Text(i.creepage_reinforced_mm)},
          {"clearance_basic_mm", Text(i.clearance_basic_mm)},
          {"clearance_reinforced_mm", Text(i.clearance_reinforced_mm)},
          {"margin_path_mm", Text(i.margin_path_mm)},
          {"reached", magnetics::GradeName(i.reached)},
          {"hipot_vrms", Text(i.hipot_vrms)}};
}

Json CoreChoiceJson(const BuildReport& r) {
  Json not_chosen = Json::array();
  for (const magnetics::CoreVerdict& v : r.not_chosen) not_chosen.push_back({{"core", v.core}, {"why", v.why}});
  return {{"passes", r.auto_found_passing ? "true" : "false"}, {"not_chosen", std::move(not_chosen)}};
}

}  // namespace

std::string_view BuildVerdictName(BuildVerdict v) {
  switch (v) {
    case BuildVerdict::Pass: return "pass";
    case BuildVerdict::Fail: return "fail";
    case BuildVerdict::NotComputed: return "not computed";
  }
  return "";
}

std::string_view WireKindName(magnetics::WireKind kind) {
  return kind == magnetics::WireKind::TripleInsulated ? "tiw" : "enamel";
}

std::vector<BuildCheck> BuildChecksOf(const BuildReport& r) {
  if (r.reason.empty()) return r.checks;
  std::vector<BuildCheck> none;
  for (const char* name : kBuildCheckNames) {
    none.push_back({name, BuildVerdict::NotComputed, 0, 0, "", false, "no build: " + r.reason, std::nullopt});
  }
  return none;
}

bool HasEfficiency(const BuildReport& r) {
  for (const BuildCheck& c : r.checks) {
    if (c.name == "efficiency") return Computed(c);
  }
  return false;
}

std::string HintValueText(const Value& value, NumberFormat format) {
  if (const std::string* word = std::get_if<std::string>(&value)) return *word;
  return FloatToStr(std::get<double>(value), format);
}

Json BuildJson(const BuildReport& r, NumberFormat format) {
  if (!r.reason.empty()) return {{"reason", r.reason}};
  const Texts Text{format};
  Json out;
  out["core"] = CoreJson(*r.core, Text);
  out["material"] = MaterialJson(*r.material, Text);
  Json notes = Json::array();
  for (const std::string& note : r.notes) notes.push_back(note);
  out["notes"] = std::move(notes);
  out["design_ae_mm2"] = Text(r.design_ae_mm2);
  if (r.chosen_by_auto) out["core_choice"] = CoreChoiceJson(r);
  out["switching_khz"] = Text(r.switching_khz);
  out["gap_mm"] = Text(r.gap_mm);
  out["gap_min_mm"] = Text(r.gap_min_mm);
  out["gap_max_mm"] = Text(r.gap_max_mm);
  out["fringing"] = Text(r.fringing);
  out["gap_lp_uh"] = Text(r.gap_lp_h * 1e6);
  out["al_nh"] = Text(r.al_nh);
  out["al_tol_pct"] = Text(r.al_tol_pct);
  out["flux_swing_mt"] = Text(r.flux_swing_mt);
  out["skin_depth_mm"] = Text(r.skin_depth_mm);
  Json windings = Json::array();
  for (const Winding& w : r.windings) windings.push_back(WindingJson(w, Text));
  out["windings"] = std::move(windings);
  out["winding_height_mm"] = Text(r.winding_height_mm);
  out["fill_pct"] = Text(r.fill_pct);
  out["ku_pct"] = Text(r.ku_pct);
  Json losses = Json::object();
  for (const magnetics::LossTerm& term : r.losses) losses[term.name] = Text(term.mw);
  out["losses_mw"] = std::move(losses);
  Json lines = Json::array();
  for (const magnetics::CoreLossLine& c : r.core_losses) {
    lines.push_back({{"line", c.line},
                     {"pv_kw_m3", Text(c.pv_kw_per_m3)},
                     {"loss_mw", Text(c.mw)},
                     {"inside_measured_range", c.in_range ? "true" : "false"}});
  }
  out["core_loss"] = {{"model", r.core_loss_model}, {"temp_c", Text(r.core_temp_c)}, {"lines", std::move(lines)}};
  out["transformer_loss_mw"] = Text(r.transformer_loss_mw);
  out["temp_rise_c"] = Text(r.temp_rise_c);
  out["hot_spot_c"] = Text(r.hot_spot_c);
  out["clamp"] = {{"voltage_v", Text(r.clamp.voltage_v)},
                  {"leakage_uh", Text(r.clamp.leakage_uh)},
                  {"leakage_from", r.clamp.leakage_from_stack ? "winding stack" : "leakage_pct"},
                  {"power_mw", Text(r.clamp.power_mw)},
                  {"resistor_kohm", Text(r.clamp.resistor_kohm)},
                  {"capacitor_nf", Text(r.clamp.capacitor_nf)}};
  const magnetics::OutputBank& bank = r.output_cap.bank;
  out["output_cap"] = {{"count", Whole(bank.count)},
                       {"capacitance_uf", Text(bank.capacitance_uf)},
                       {"esr_mohm", Text(r.output_cap.esr_mohm)},
                       {"ripple_current_a", Text(bank.ripple_current_a)},
                       {"esr_ripple_mv", Text(bank.esr_ripple_mv)}};
  if (HasEfficiency(r)) {
    out["estimate_line"] = r.estimate_line;
    out["estimate_vb_v"] = Text(r.estimate_vb_v);
    out["turn_on_v"] = Text(r.turn_on_v);
    out["input_power_w"] = Text(r.input_power_w);
    out["efficiency_est_pct"] = Text(r.efficiency_est_pct);
  }
  out["insulation"] = InsulationJson(r.insulation, Text);
  Json ratings = Json::array();
  for (const magnetics::PartRating& rating : r.ratings) {
    ratings.push_back({{"part", rating.part}, {"kind", rating.kind}, {"rating_v", Text(rating.rating_v)}});
  }
  out["ratings"] = std::move(ratings);
  out["specification"] = {{"lp_uh", Text(r.lp_uh)},
                          {"lp_tol_pct", Text(r.lp_tol_pct)},
                          {"lp_test_khz", Text(r.lp_test_khz)},
                          {"leakage_max_uh", Text(r.leakage_max_uh)},
                          {"insulation", r.insulation.reason.empty() ? magnetics::GradeName(r.insulation.reached) : ""},
                          {"hipot_vrms", Text(r.hipot_vrms)},
                          {"rs_ohm", Text(r.rs_ohm)},
                          {"rup_kohm", Text(r.rup_kohm)},
                          {"rdown_kohm", Text(r.rdown_kohm)}};
  return out;
}

Json CoreLossJson(const CoreLossAnswer& a, NumberFormat format) {
  if (!a.reason.empty()) return {{"reason", a.reason}};
  return {{"material", a.material},
          {"pv_kw_m3", FloatToStr(a.pv_kw_per_m3, format)},
          {"model", a.model},
          {"inside_measured_range", a.in_range ? "true" : "false"},
          {"outside", magnetics::LossOutsideText(a.outside)}};
}

void AppendBuildChecks(Json& checks, const BuildReport& r, NumberFormat format) {
  const Texts Text{format};
  for (const BuildCheck& c : BuildChecksOf(r)) {
    Json item = {{"name", c.name},
                 {"value", Computed(c) ? Text(c.value) : ""},
                 {"limit", Computed(c) ? Text(c.limit) : ""},
                 {"unit", c.unit},
                 {"verdict", BuildVerdictName(c.verdict)}};
    if (!c.reason.empty()) item["reason"] = c.reason;
    if (c.hint) {
      item["hint"] = {
          {"change", c.hint->change}, {"relation", c.hint->relation}, {"value", HintValueText(c.hint->value, format)}};
    }
    checks.push_back(std::move(item));
  }
}

}  // namespace psr::app
