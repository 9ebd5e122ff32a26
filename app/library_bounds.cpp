#include "library_bounds.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "build_parameters.hpp"
#include "elementary.hpp"

namespace psr::app {
namespace {

using magnetics::BuildParam;
using magnetics::Core;
using magnetics::Material;
using magnetics::Wire;

constexpr double kPi = 3.14159265358979323846;
constexpr double kSquareMillimetresPerSquareCentimetre = 100;
// The loss density a Steinmetz fit gives at its highest frequency and this
// flux, mW/cm3, must lie between these.
constexpr double kLossFluxMt = 100;
constexpr double kLeastLossMwPerCm3 = 1;
constexpr double kMostLossMwPerCm3 = 100'000;

// The circumference of a circle of the area: the shortest closed line
// around it (the isoperimetric inequality).
double CircleAround(double area) { return 2 * std::sqrt(kPi * area); }

// Whether the setting's choice word (its default, or one of its words) is the name.
bool IsChoiceWord(const Setting& setting, std::string_view name) {
  return name == setting.default_text || WordIndex(setting, name) >= 0;
}

}  // namespace

// clang-format off
const std::array<LibraryBound, kLibraryBoundCount> kLibraryBounds = {{
    {"ae_mm2", "must be at least 1 mm2", "no ferrite centre leg is thinner than a square millimetre",
     PartBound<Core>{[](const Core& c, const LibraryFacts&) { return c.ae_mm2 >= 1; }}},
    {"le_mm", "must be at least 1 mm", "no ferrite core's flux path is shorter than a millimetre",
     PartBound<Core>{[](const Core& c, const LibraryFacts&) { return c.le_mm >= 1; }}},
    {"le_mm", "must be at least the circumference of a circle of the area aw_mm2",
     "the flux path closes around the window, and no closed line around an area is shorter than that circle",
     PartBound<Core>{[](const Core& c, const LibraryFacts&) { return c.le_mm >= CircleAround(c.aw_mm2); }}},
    {"ve_mm3", "must lie within 5 % of ae_mm2 x le_mm",
     "the effective volume is the effective area times the effective length (IEC 60205): a wider gap is a typing error",
     PartBound<Core>{[](const Core& c, const LibraryFacts&) {
       return std::fabs(c.ve_mm3 - c.ae_mm2 * c.le_mm) <= 0.05 * c.ve_mm3;
     }}},
    {"breadth_mm x height_mm", "must not exceed aw_mm2", "the bobbin's winding space lies inside the core's window",
     PartBound<Core>{[](const Core& c, const LibraryFacts&) { return c.breadth_mm * c.height_mm <= c.aw_mm2; }}},
    {"breadth_mm and height_mm", "must each hold the overall diameter of the library's thinnest wire",
     "a winding space holds at least one turn of the thinnest wire",
     PartBound<Core>{[](const Core& c, const LibraryFacts& f) {
       return c.breadth_mm >= f.thinnest_wire_mm && c.height_mm >= f.thinnest_wire_mm;
     }}},
    {"mlt_mm", "must be at least the circumference of a circle of the area ae_mm2",
     "a turn closes around the centre leg, and no closed line around an area is shorter than that circle",
     PartBound<Core>{[](const Core& c, const LibraryFacts&) { return c.mlt_mm >= CircleAround(c.ae_mm2); }}},
    {"surface_cm2", "must be at least the surface of a ball of the volume ve_mm3",
     "the wound transformer holds its core, and no body has less surface than the ball of its volume",
     PartBound<Core>{[](const Core& c, const LibraryFacts&) {
       // The ball of volume V has the surface S with S^3 = 36 pi V^2.
       const double s = c.surface_cm2 * kSquareMillimetresPerSquareCentimetre;
       return s * s * s >= 36 * kPi * c.ve_mm3 * c.ve_mm3;
     }}},
    {"amin_mm2", "must not exceed ae_mm2",
     "Ae is the mean of the sections' areas weighted by their reluctance (IEC 60205), never below the smallest",
     PartBound<Core>{[](const Core& c, const LibraryFacts&) { return !c.amin_mm2 || *c.amin_mm2 <= c.ae_mm2; }}},
    {"mu_i", "must be at least 1", "a ferrite is more permeable than free space",
     PartBound<Material>{[](const Material& m, const LibraryFacts&) { return m.mu_i >= 1; }}},
    {"bsat_100c_mt", "must lie from 50 to 3000 mT (or be null where none is published)",
     "ferrites saturate at 200 to 500 mT at 100 degC, and no magnetic material above iron-cobalt's 2.4 T",
     PartBound<Material>{[](const Material& m, const LibraryFacts&) {
       return !m.bsat_100c_mt || (*m.bsat_100c_mt >= 50 && *m.bsat_100c_mt <= 3000);
     }}},
    {"steinmetz alpha", "must lie from 1 to 4",
     "the loss of one cycle does not fall as the frequency rises; ferrites' fits give 1 to 2",
     PartBound<Material>{[](const Material& m, const LibraryFacts&) {
       return m.steinmetz.alpha >= 1 && m.steinmetz.alpha <= 4;
     }}},
    {"steinmetz beta", "must lie from 1 to 5",
     "the loss does not grow slower than the flux; ferrites' fits give 2 to 3.5",
     PartBound<Material>{[](const Material& m, const LibraryFacts&) {
       return m.steinmetz.beta >= 1 && m.steinmetz.beta <= 5;
     }}},
    {"steinmetz k", "must give a loss density from 1 to 100000 mW/cm3 at f_max_khz and 100 mT",
     "ferrite power grades lose some 10 to 1000 mW/cm3 at 100 mT from 25 to 500 kHz near 100 degC",
     PartBound<Material>{[](const Material& m, const LibraryFacts&) {
       const magnetics::Steinmetz& s = m.steinmetz;
       const double pv = s.k * magnetics::Pow(s.f_max_khz, s.alpha) * magnetics::Pow(kLossFluxMt, s.beta);
       return pv >= kLeastLossMwPerCm3 && pv <= kMostLossMwPerCm3;
     }}},
    {"steinmetz f_min_khz", "must be below f_max_khz", "a fit holds over a range of frequencies",
     PartBound<Material>{[](const Material& m, const LibraryFacts&) {
       return m.steinmetz.f_min_khz < m.steinmetz.f_max_khz;
     }}},
    {"diameter_mm", "must lie from 0.01 to 10 mm",
     "no magnet wire is drawn finer than 0.01 mm (IEC 60317 starts at 0.018 mm) and no round winding wire is thicker "
     "than 10 mm",
     PartBound<Wire>{[](const Wire& w, const LibraryFacts&) { return w.diameter_mm >= 0.01 && w.diameter_mm <= 10; }}},
    {"diameter_mm, grade1_mm and grade2_mm", "must rise in that order",
     "the insulation adds to the conductor, grade 2 more than grade 1",
     PartBound<Wire>{[](const Wire& w, const LibraryFacts&) {
       return w.diameter_mm <= w.grade1_mm && w.grade1_mm <= w.grade2_mm;
     }}},
    {"grade2_mm", "must be at most 1 mm above diameter_mm",
     "no round winding wire's insulation is half a millimetre thick (triple-insulated wire's is about 0.1 mm)",
     PartBound<Wire>{[](const Wire& w, const LibraryFacts&) { return w.grade2_mm - w.diameter_mm <= 1; }}},
}};
// clang-format on

bool IsReservedCoreName(std::string_view name) { return IsChoiceWord(magnetics::Info(BuildParam::core), name); }
bool IsReservedMaterialName(std::string_view name) { return IsChoiceWord(magnetics::Info(BuildParam::material), name); }

std::string BrokenBound(const LibraryBound& bound) {
  return std::string(bound.figure) + " " + std::string(bound.bound) + " (" + std::string(bound.reason) + ")";
}

namespace {

template <typename Part>
const LibraryBound* FirstBroken(const Part& part, const LibraryFacts& facts) {
  for (const LibraryBound& bound : kLibraryBounds) {
    const auto* holds = std::get_if<PartBound<Part>>(&bound.holds);
    if (holds && !(*holds)(part, facts)) return &bound;
  }
  return nullptr;
}

}  // namespace

const LibraryBound* BrokenBy(const Core& core, const LibraryFacts& facts) { return FirstBroken(core, facts); }
const LibraryBound* BrokenBy(const Material& material, const LibraryFacts& facts) {
  return FirstBroken(material, facts);
}
const LibraryBound* BrokenBy(const Wire& wire, const LibraryFacts& facts) { return FirstBroken(wire, facts); }

LibraryFacts FactsOf(const magnetics::PartsLibrary& library) {
  LibraryFacts facts;
  if (library.wires.empty()) return facts;
  facts.thinnest_wire_mm = std::numeric_limits<double>::infinity();
  for (const Wire& wire : library.wires) facts.thinnest_wire_mm = std::min(facts.thinnest_wire_mm, wire.grade2_mm);
  return facts;
}

}  // namespace psr::app
