#include "mas_document.hpp"

#include <nlohmann/json.hpp>

#include "indented_json.hpp"
#include "mas_inputs.hpp"
#include "mas_magnetic.hpp"

namespace psr::app {
namespace {

using Json = nlohmann::ordered_json;
using magnetics::BuildReport;

constexpr const char* kOrigin = "simulation";
constexpr double kM3PerMm3 = 1e-9;

double LossW(const BuildReport& r, const char* term) {
  for (const magnetics::LossTerm& t : r.losses) {
    if (t.name == term) return t.mw / 1000;
  }
  return 0;
}

Json WindingLosses(const BuildReport& r, const std::vector<MasWindingOf>& windings) {
  Json per_winding = Json::array();
  Json resistances = Json::array();
  for (const MasWindingOf& of : windings) {
    double rdc_ohm = 0;
    double dc_w = 0;
    for (const magnetics::Winding* w : of.parts) {
      rdc_ohm = rdc_ohm + w->rdc_mohm / 1000;
      dc_w = dc_w + ((w->rdc_mohm / 1000) * (w->irms_a * w->irms_a));
    }
    per_winding.push_back(
        {{"name", of.name},
         {"ohmicLosses",
          {{"origin", kOrigin}, {"methodUsed", "the DC resistance of the hot copper"}, {"losses", dc_w}}}});
    resistances.push_back(rdc_ohm);
  }
  return {{"origin", kOrigin},
          {"methodUsed", "Dowell's factor of each winding's layers on its DC resistance at the switching frequency"},
          {"windingLosses", LossW(r, "copper")},
          {"windingLossesPerWinding", std::move(per_winding)},
          {"dcResistancePerWinding", std::move(resistances)}};
}

// The inductance the gap gives back, with the reluctances in series:
// N^2 / L of the whole path and of the ungapped core, the gap's the rest.
Json Inductance(const BuildReport& r, double np) {
  const double total = (np * np) / r.gap_lp_h;
  const double ungapped = (np * np) / magnetics::InductanceWithGap_h(*r.core, *r.material, np, 0);
  Json out = {{"origin", kOrigin},
              {"methodUsed", "the centre leg's gap with McLyman's fringing factor, the grade's initial permeability"},
              {"magnetizingInductance", {{"nominal", r.gap_lp_h}}},
              {"coreReluctance", total},
              {"ungappedCoreReluctance", ungapped}};
  if (r.gap_mm > 0) out["gappingReluctance"] = total - ungapped;
  out["maximumFringingFactor"] = r.fringing;
  return {{"magnetizingInductance", std::move(out)}};
}

Json Outputs(const BuildReport& r, const magnetics::BuildParameters& b) {
  const std::vector<MasWindingOf> windings = MasWindings(r);
  Json out = Json::object();
  const double core_w = LossW(r, "core");
  if (core_w > 0) {
    out["coreLosses"] = {{"origin", kOrigin},
                         {"methodUsed", "Steinmetz's law at half the peak flux swing"},
                         {"temperature", magnetics::kSteinmetzTemperature_c},
                         {"volumetricLosses", core_w / (r.core->ve_mm3 * kM3PerMm3)},
                         {"coreLosses", core_w}};
  }
  if (LossW(r, "copper") > 0) out["windingLosses"] = WindingLosses(r, windings);
  out["temperature"] = {{"origin", kOrigin},
                        {"methodUsed", "McLyman's rise from the transformer's loss per outer surface"},
                        {"initialTemperature", b.temp_ambient_c},
                        {"maximumTemperature", r.hot_spot_c}};
  out["inductance"] = Inductance(r, windings.front().turns);
  return out;
}

}  // namespace

Result<std::string> MasDocument(const FieldSet& fields, const Reports& reports) {
  if (!reports.build) return Error{"no transformer was built: give the word build"};
  const BuildReport& r = *reports.build;
  if (!r.reason.empty()) return Error{"the build made no transformer: " + r.reason};
  try {
    const signoff::Readings in(fields, std::nullopt);
    const Json document = {{"inputs", MasInputs(in, reports.parameters, r, reports.build_parameters)},
                           {"magnetic", MasMagnetic(r, reports.build_parameters)},
                           {"outputs", Json::array({Outputs(r, reports.build_parameters)})}};
    std::optional<std::string> text = IndentedJson(document);
    if (!text) return Error{"a figure of the MAS document is not finite (a figure so extreme that it overflows)"};
    return std::move(*text);
  } catch (const signoff::NotComputed& missing) {
    return Error{"the operating points cannot be worked out: " + missing.reason};
  }
}

}  // namespace psr::app
