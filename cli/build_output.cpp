#include "build_output.hpp"

#include <vector>

#include "number_to_text.hpp"

namespace psr::cli {
namespace {

using Json = nlohmann::ordered_json;
using magnetics::BuildCheck;
using magnetics::BuildReport;
using magnetics::BuildVerdict;
using magnetics::Winding;

std::string Text(double x) { return FloatToStr(x); }
std::string Whole(int n) { return std::to_string(n); }

constexpr const char* kBuildCheckNames[] = {"fill", "ku", "temp_rise", "efficiency"};

std::string_view VerdictName(BuildVerdict v) {
  switch (v) {
    case BuildVerdict::Pass: return "pass";
    case BuildVerdict::Fail: return "fail";
    case BuildVerdict::NotComputed: return "not computed";
  }
  return "";
}

// The report's checks, or each one not computed when nothing was built.
std::vector<BuildCheck> ChecksOf(const BuildReport& r) {
  if (r.reason.empty()) return r.checks;
  std::vector<BuildCheck> none;
  for (const char* name : kBuildCheckNames) {
    none.push_back({name, BuildVerdict::NotComputed, 0, 0, "", false, "no build: " + r.reason, std::nullopt});
  }
  return none;
}

bool Computed(const BuildCheck& c) { return c.verdict != BuildVerdict::NotComputed; }

// Whether the efficiency estimate was made (the bridge's drop left room for it).
bool HasEfficiency(const BuildReport& r) {
  for (const BuildCheck& c : r.checks) {
    if (c.name == "efficiency") return Computed(c);
  }
  return false;
}

std::string Side(bool left) { return left ? "left" : "right"; }

std::string WireKindName(magnetics::WireKind kind) {
  return kind == magnetics::WireKind::TripleInsulated ? "tiw" : "enamel";
}

Json CoreJson(const magnetics::Core& c) {
  return {{"name", c.name},         {"ae_mm2", Text(c.ae_mm2)},         {"le_mm", Text(c.le_mm)},
          {"ve_mm3", Text(c.ve_mm3)}, {"aw_mm2", Text(c.aw_mm2)},         {"breadth_mm", Text(c.breadth_mm)},
          {"height_mm", Text(c.height_mm)}, {"mlt_mm", Text(c.mlt_mm)}, {"surface_cm2", Text(c.surface_cm2)},
          {"source", c.source}};
}

Json MaterialJson(const magnetics::Material& m) {
  const magnetics::Steinmetz& s = m.steinmetz;
  return {{"name", m.name},
          {"mu_i", Text(m.mu_i)},
          {"bsat_100c_mt", Text(m.bsat_100c_mt)},
          {"steinmetz",
           {{"k", Text(s.k)},
            {"alpha", Text(s.alpha)},
            {"beta", Text(s.beta)},
            {"f_min_khz", Text(s.f_min_khz)},
            {"f_max_khz", Text(s.f_max_khz)}}},
          {"source", m.source}};
}

Json WindingJson(const Winding& w) {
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
          {"rac_mohm", Text(w.rac_mohm)},
          {"loss_mw", Text(w.loss_mw)}};
}

std::string HintPhrase(const magnetics::BuildHint& h) { return h.change + " " + h.relation + " " + Text(h.value); }

std::string Optional(const std::optional<double>& x) { return x ? Text(*x) : "-"; }

}  // namespace

Json BuildJson(const BuildReport& r) {
  if (!r.reason.empty()) return {{"reason", r.reason}};
  Json out;
  out["core"] = CoreJson(*r.core);
  out["material"] = MaterialJson(*r.material);
  Json notes = Json::array();
  for (const std::string& note : r.notes) notes.push_back(note);
  out["notes"] = std::move(notes);
  out["switching_khz"] = Text(r.switching_khz);
  out["gap_mm"] = Text(r.gap_mm);
  out["fringing"] = Text(r.fringing);
  out["gap_lp_uh"] = Text(r.gap_lp_h * 1e6);
  out["al_nh"] = Text(r.al_nh);
  out["al_tol_pct"] = Text(r.al_tol_pct);
  out["flux_swing_mt"] = Text(r.flux_swing_mt);
  out["skin_depth_mm"] = Text(r.skin_depth_mm);
  Json windings = Json::array();
  for (const Winding& w : r.windings) windings.push_back(WindingJson(w));
  out["windings"] = std::move(windings);
  out["winding_height_mm"] = Text(r.winding_height_mm);
  out["fill_pct"] = Text(r.fill_pct);
  out["ku_pct"] = Text(r.ku_pct);
  Json losses = Json::object();
  for (const magnetics::LossTerm& term : r.losses) losses[term.name] = Text(term.mw);
  out["losses_mw"] = std::move(losses);
  out["transformer_loss_mw"] = Text(r.transformer_loss_mw);
  out["temp_rise_c"] = Text(r.temp_rise_c);
  out["hot_spot_c"] = Text(r.hot_spot_c);
  out["clamp"] = {{"voltage_v", Text(r.clamp.voltage_v)},
                  {"leakage_uh", Text(r.clamp.leakage_uh)},
                  {"power_mw", Text(r.clamp.power_mw)},
                  {"resistor_kohm", Text(r.clamp.resistor_kohm)},
                  {"capacitor_nf", Text(r.clamp.capacitor_nf)}};
  Json cap = Json::object();
  if (r.output_cap.capacitance_uf) cap["capacitance_uf"] = Text(*r.output_cap.capacitance_uf);
  cap["ripple_current_a"] = Text(r.output_cap.ripple_current_a);
  cap["esr_ripple_mv"] = Text(r.output_cap.esr_ripple_mv);
  out["output_cap"] = std::move(cap);
  if (HasEfficiency(r)) {
    out["input_power_w"] = Text(r.input_power_w);
    out["efficiency_est_pct"] = Text(r.efficiency_est_pct);
  }
  out["specification"] = {{"lp_uh", Text(r.lp_uh)},
                          {"lp_tol_pct", Text(r.lp_tol_pct)},
                          {"lp_test_khz", Text(r.lp_test_khz)},
                          {"leakage_max_uh", Text(r.leakage_max_uh)},
                          {"hipot_vrms", Text(r.hipot_vrms)},
                          {"rs_ohm", Text(r.rs_ohm)},
                          {"rup_kohm", Text(r.rup_kohm)},
                          {"rdown_kohm", Text(r.rdown_kohm)}};
  return out;
}

void AppendBuildChecks(Json& checks, const BuildReport& r) {
  for (const BuildCheck& c : ChecksOf(r)) {
    Json item = {{"name", c.name},
                 {"value", Computed(c) ? Text(c.value) : ""},
                 {"limit", Computed(c) ? Text(c.limit) : ""},
                 {"unit", c.unit},
                 {"verdict", VerdictName(c.verdict)}};
    if (!Computed(c)) item["reason"] = c.reason;
    if (c.hint) item["hint"] = {{"change", c.hint->change}, {"relation", c.hint->relation}, {"value", Text(c.hint->value)}};
    checks.push_back(std::move(item));
  }
}

void AppendBuildCheckRows(Rows& rows, const BuildReport& r) {
  for (const BuildCheck& c : ChecksOf(r)) {
    std::string verdict(VerdictName(c.verdict));
    if (!c.reason.empty()) verdict += ": " + c.reason;
    if (c.hint) verdict += "; hint: " + HintPhrase(*c.hint);
    rows.push_back({c.name, Computed(c) ? Text(c.value) : "-", Computed(c) ? Text(c.limit) : "-", c.unit, verdict});
  }
}

std::string BuildLines(const BuildReport& r) {
  if (!r.reason.empty()) return "build: not run: " + r.reason + "\n";
  const magnetics::Core& core = *r.core;
  std::string out = "build: winding specification\n";
  for (const std::string& note : r.notes) out += "note: " + note + "\n";
  Rows head = {
      {"core", core.name + " (Ae " + Text(core.ae_mm2) + " mm2, le " + Text(core.le_mm) + " mm, Ve " +
                   Text(core.ve_mm3) + " mm3)"},
      {"material", r.material->name + " (mu_i " + Text(r.material->mu_i) + ", Bsat " +
                       Text(r.material->bsat_100c_mt) + " mT at 100 degC)"},
      {"bobbin", "breadth " + Text(core.breadth_mm) + " mm, height " + Text(core.height_mm) + " mm, mean turn " +
                     Text(core.mlt_mm) + " mm"},
      {"gap", Text(r.gap_mm) + " mm in the centre leg (fringing factor " + Text(r.fringing) + ")"},
      {"AL", Text(r.al_nh) + " nH +-" + Text(r.al_tol_pct) + " %"},
      {"Lp", Text(r.lp_uh) + " uH +-" + Text(r.lp_tol_pct) + " % at " + Text(r.lp_test_khz) + " kHz"},
      {"leakage", "at most " + Text(r.leakage_max_uh) + " uH (secondary shorted)"},
      {"hi-pot", Text(r.hipot_vrms) + " Vrms primary to secondary, reinforced insulation"},
      {"switching", Text(r.switching_khz) + " kHz; skin depth " + Text(r.skin_depth_mm) + " mm at 100 degC; peak flux " +
                        Text(r.flux_swing_mt) + " mT"},
  };
  out += Aligned(head);
  Rows table = {{"winding", "turns", "wire/mm", "kind", "strands", "per_layer", "layers", "start", "finish", "tapes",
                 "Irms/A", "Ipk/A", "Rdc/mOhm", "Rac/mOhm", "loss/mW"}};
  for (const Winding& w : r.windings) {
    table.push_back({w.name, Whole(w.turns), Text(w.wire->diameter_mm), WireKindName(w.wire->kind), Whole(w.strands),
                     Whole(w.turns_per_layer), Whole(w.layers), Side(w.starts_left), Side(w.finishes_left),
                     Whole(w.tapes_after), Text(w.irms_a), Text(w.ipk_a), Text(w.rdc_mohm), Text(w.rac_mohm),
                     Text(w.loss_mw)});
  }
  out += "\n" + Aligned(table);
  std::string losses;
  for (const magnetics::LossTerm& term : r.losses) losses += (losses.empty() ? "" : ", ") + term.name + " " + Text(term.mw);
  Rows tail = {
      {"fit", "winding height " + Text(r.winding_height_mm) + " mm, fill " + Text(r.fill_pct) + " %, ku " +
                  Text(r.ku_pct) + " %"},
      {"losses/mW", losses},
      {"temperature", "rise " + Text(r.temp_rise_c) + " degC, hot spot " + Text(r.hot_spot_c) + " degC"},
      {"clamp", Text(r.clamp.voltage_v) + " V, R " + Text(r.clamp.resistor_kohm) + " kOhm, C " +
                    Text(r.clamp.capacitor_nf) + " nF, " + Text(r.clamp.power_mw) + " mW"},
      {"output cap", Optional(r.output_cap.capacitance_uf) + " uF, ripple current " +
                         Text(r.output_cap.ripple_current_a) + " A, ESR ripple " + Text(r.output_cap.esr_ripple_mv) +
                         " mV"},
      {"efficiency", HasEfficiency(r) ? Text(r.efficiency_est_pct) + " % estimated" : "-"},
      {"board", "Rs " + Text(r.rs_ohm) + " Ohm, Rup " + Text(r.rup_kohm) + " kOhm, Rdown " + Text(r.rdown_kohm) +
                    " kOhm, clamp R " + Text(r.clamp.resistor_kohm) + " kOhm and C " + Text(r.clamp.capacitor_nf) +
                    " nF, output capacitor " + Optional(r.output_cap.capacitance_uf) + " uF"},
  };
  return out + "\n" + Aligned(tail);
}

}  // namespace psr::cli
