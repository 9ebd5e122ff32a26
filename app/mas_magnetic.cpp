#include "mas_magnetic.hpp"

#include <algorithm>

namespace psr::app {
namespace {

using Json = nlohmann::ordered_json;
using magnetics::BuildReport;
using magnetics::Winding;
using magnetics::Wire;

constexpr double kPi = 3.14159265358979323846;
constexpr double kMetresPerMm = 1e-3;
// The coil former MAS's own examples name when a shape's window sets it.
constexpr const char* kWindowFormer = "basic";
// The coating of a triple-insulated wire without a MAS name.
constexpr const char* kTripleInsulation = "triple insulated";

double Metres(double mm) { return mm * kMetresPerMm; }

// The electrical winding a build winding belongs to: P, P1 and P2 to the
// primary, S to the secondary, A to the auxiliary.
struct Role {
  const char* build_prefix;
  const char* name;
  const char* isolation_side;
};
constexpr Role kRoles[] = {
    {"P", "Primary", "primary"},
    {"S", "Secondary", "secondary"},
    {"A", "Auxiliary", "primary"},
};

// The wire by its MAS name where the library gives it, which the MAS data
// set describes; else a round wire as MAS describes one, under the
// library's name: the conductor, the overall diameter the build fills the
// window with, and the coating (a triple insulation by its name, as the
// library gives no insulating material).
Json WireJson(const Wire& w) {
  if (w.mas_wire) return *w.mas_wire;
  const bool enamel = w.kind == magnetics::WireKind::Enamel;
  Json wire = {{"name", w.name}, {"type", "round"}};
  if (enamel) wire["standard"] = "IEC 60317";
  wire["material"] = "copper";
  wire["numberConductors"] = 1;
  wire["conductingDiameter"] = {{"nominal", Metres(w.diameter_mm)}};
  wire["outerDiameter"] = {{enamel ? "maximum" : "nominal", Metres(w.grade2_mm)}};
  wire["coating"] = enamel ? Json{{"type", "enamelled"}, {"grade", 2}} : Json(kTripleInsulation);
  return wire;
}

// Each of the winding's parallels holds that share of its turns.
Json Partial(const MasWindingOf& of, int turns) {
  const double share = static_cast<double>(turns) / of.turns;
  return {{"winding", of.name},
          {"parallelsProportion", Json(std::vector<double>(static_cast<std::size_t>(of.parallels), share))}};
}

Json Rectangle(double x_mm, double width_mm, double height_mm) {
  return {{"dimensions", {Metres(width_mm), Metres(height_mm)}}, {"coordinates", {Metres(x_mm + width_mm / 2), 0.0}}};
}

// Sections and layers from the centre leg outwards, in winding order.
class CoilStack {
 public:
  CoilStack(const BuildReport& r, const magnetics::BuildParameters& b)
      : x_mm_(r.core->mlt_mm / (2 * kPi) - r.core->height_mm / 2),
        breadth_mm_(r.core->breadth_mm),
        usable_mm_(r.core->breadth_mm - 2 * b.margin_mm),
        margin_mm_(b.margin_mm),
        tape_mm_(b.tape_mm) {}

  void AddWinding(const Winding& w, const MasWindingOf& of) {
    Json section = {{"name", w.name}, {"type", "conduction"}, {"layersOrientation", "overlapping"}};
    section["partialWindings"] = Json::array({Partial(of, w.turns)});
    section.update(Rectangle(x_mm_, w.height_mm, breadth_mm_));
    section["windingStyle"] = "windByConsecutiveParallels";
    if (margin_mm_ > 0) section["margin"] = {Metres(margin_mm_), Metres(margin_mm_)};
    sections_.push_back(std::move(section));
    // A turn wider than the breadth lies alone in its layer.
    const int per_layer = std::max(w.turns_per_layer, 1);
    for (int k = 0; k < w.layers; ++k) {
      Json layer = {{"name", w.name + " layer " + std::to_string(k + 1)},
                    {"type", "conduction"},
                    {"section", w.name},
                    {"orientation", "overlapping"}};
      layer["partialWindings"] = Json::array({Partial(of, std::min(per_layer, w.turns - k * per_layer))});
      layer.update(Rectangle(x_mm_ + k * w.overall_mm, w.overall_mm, usable_mm_));
      layer["windingStyle"] = "windByConsecutiveParallels";
      layers_.push_back(std::move(layer));
    }
    x_mm_ = x_mm_ + w.height_mm;
    AddTapes(w);
  }

  const Json& Sections() const { return sections_; }
  const Json& Layers() const { return layers_; }

 private:
  // The tape after a winding: an insulating section of one layer a tape.
  void AddTapes(const Winding& w) {
    if (w.tapes_after == 0 || !(tape_mm_ > 0)) return;
    const std::string name = "tape after " + w.name;
    Json section = {{"name", name}, {"type", "insulation"}, {"layersOrientation", "overlapping"}};
    section["partialWindings"] = Json::array();
    section.update(Rectangle(x_mm_, w.tapes_after * tape_mm_, breadth_mm_));
    sections_.push_back(std::move(section));
    for (int k = 0; k < w.tapes_after; ++k) {
      Json layer = {{"name", name + " layer " + std::to_string(k + 1)},
                    {"type", "insulation"},
                    {"section", name},
                    {"orientation", "overlapping"},
                    {"partialWindings", Json::array()}};
      layer.update(Rectangle(x_mm_ + k * tape_mm_, tape_mm_, breadth_mm_));
      layers_.push_back(std::move(layer));
    }
    x_mm_ = x_mm_ + w.tapes_after * tape_mm_;
  }

  double x_mm_;
  double breadth_mm_;
  double usable_mm_;
  double margin_mm_;
  double tape_mm_;
  Json sections_ = Json::array();
  Json layers_ = Json::array();
};

}  // namespace

std::vector<MasWindingOf> MasWindings(const BuildReport& r) {
  std::vector<MasWindingOf> out;
  for (const Role& role : kRoles) {
    MasWindingOf of{role.name, role.isolation_side, 0, 0, nullptr, {}};
    for (const Winding& w : r.windings) {
      if (w.name.rfind(role.build_prefix, 0) != 0) continue;
      if (of.parts.empty()) {
        of.parallels = w.strands;
        of.wire = w.wire;
      }
      of.turns = of.turns + w.turns;
      of.parts.push_back(&w);
    }
    if (!of.parts.empty()) out.push_back(std::move(of));
  }
  return out;
}

Json MasMagnetic(const BuildReport& r, const magnetics::BuildParameters& b) {
  Json gapping = Json::array();
  if (r.gap_mm > 0) {
    gapping.push_back({{"type", "subtractive"}, {"length", Metres(r.gap_mm)}, {"coordinates", {0.0, 0.0, 0.0}}});
  }
  const Json core = {{"name", r.core->name},
                     {"functionalDescription",
                      {{"type", "twoPieceSet"},
                       {"material", r.material->name},
                       {"shape", r.core->mas_shape.value_or(r.core->name)},
                       {"gapping", std::move(gapping)},
                       {"numberStacks", 1}}}};
  const std::vector<MasWindingOf> windings = MasWindings(r);
  Json functional = Json::array();
  for (const MasWindingOf& of : windings) {
    functional.push_back({{"name", of.name},
                          {"numberTurns", of.turns},
                          {"numberParallels", of.parallels},
                          {"isolationSide", of.isolation_side},
                          {"wire", WireJson(*of.wire)}});
  }
  CoilStack stack(r, b);
  for (const Winding& w : r.windings) {
    const auto of = std::find_if(windings.begin(), windings.end(), [&](const MasWindingOf& e) {
      return std::find(e.parts.begin(), e.parts.end(), &w) != e.parts.end();
    });
    stack.AddWinding(w, *of);
  }
  Json coil = {{"bobbin", r.core->mas_bobbin.value_or(kWindowFormer)},
               {"functionalDescription", std::move(functional)}};
  coil["sectionsDescription"] = stack.Sections();
  coil["layersDescription"] = stack.Layers();
  return {{"core", core}, {"coil", std::move(coil)}};
}

}  // namespace psr::app
