#include "winding.hpp"

#include <cmath>

#include "elementary.hpp"

namespace psr::magnetics {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMu0_h_per_m = 1.25663706212e-6;      // vacuum permeability (CODATA 2018)
constexpr double kRhoCu20_ohm_m = 1.7241e-8;           // annealed copper at 20 degC (IEC 60028)
constexpr double kAlphaCu20_per_k = 0.00393;           // its temperature coefficient at 20 degC (IEC 60028)
constexpr double kHotMinusReference_k = 100.0 - 20.0;  // from 20 degC to 100 degC

double StrandArea_mm2(double diameter_mm) { return (kPi * (diameter_mm * diameter_mm)) / 4; }

}  // namespace

double CopperResistivity100_ohm_m() { return kRhoCu20_ohm_m * (1 + kAlphaCu20_per_k * kHotMinusReference_k); }

double SkinDepth_mm(double f_hz) {
  return std::sqrt(CopperResistivity100_ohm_m() / ((kPi * f_hz) * kMu0_h_per_m)) * 1000;
}

std::optional<WireChoice> ChooseWire(const std::vector<Wire>& wires, WireKind kind, double area_mm2, double skin_mm,
                                     double min_mm) {
  const double thickest_mm = 2 * skin_mm;
  const Wire* single = nullptr;   // the thinnest with the whole area, within the limit
  const Wire* bundled = nullptr;  // the thickest within the limit
  const Wire* thinnest = nullptr;
  for (const Wire& w : wires) {
    if (w.kind != kind || w.diameter_mm < min_mm) continue;
    if (!thinnest || w.diameter_mm < thinnest->diameter_mm) thinnest = &w;
    if (w.diameter_mm > thickest_mm) continue;
    if (!bundled || w.diameter_mm > bundled->diameter_mm) bundled = &w;
    if (StrandArea_mm2(w.diameter_mm) >= area_mm2 && (!single || w.diameter_mm < single->diameter_mm)) single = &w;
  }
  if (single) return WireChoice{single, 1};
  const Wire* strand = bundled ? bundled : thinnest;
  if (!strand) return std::nullopt;
  const double count = std::ceil(area_mm2 / StrandArea_mm2(strand->diameter_mm));
  if (!(count <= kMostStrands)) return std::nullopt;
  return WireChoice{strand, count < 1 ? 1 : static_cast<int>(count)};
}

double OverallDiameter_mm(const Wire& wire) { return wire.grade2_mm; }

Layout LayWinding(int turns, int strands, const Wire& wire, double usable_breadth_mm) {
  const double od = OverallDiameter_mm(wire);
  const double per_layer = std::floor(usable_breadth_mm / (strands * od));
  if (!(per_layer >= 1)) return {0, turns, turns * od, 1.0};
  const int tpl = per_layer > turns ? turns : static_cast<int>(per_layer);
  const int layers = (turns + tpl - 1) / tpl;
  const double porosity = ((tpl * strands) * wire.diameter_mm) / usable_breadth_mm;
  return {tpl, layers, layers * od, porosity};
}

double DcResistance_ohm(int turns, int strands, double diameter_mm, double mlt_mm) {
  const double length_m = (turns * mlt_mm) / 1000;
  const double area_m2 = (strands * StrandArea_mm2(diameter_mm)) * 1e-6;
  return (CopperResistivity100_ohm_m() * length_m) / area_m2;
}

double DowellArgument(double diameter_mm, double skin_mm, double porosity) {
  // (pi/4)^(3/4) = sqrt(pi/4) sqrt(sqrt(pi/4)).
  const double quarter_pi = kPi / 4;
  const double shape = std::sqrt(quarter_pi) * std::sqrt(std::sqrt(quarter_pi));
  return (shape * (diameter_mm / skin_mm)) * std::sqrt(porosity);
}

double DowellFactor(double diameter_mm, double skin_mm, double porosity, double layers) {
  const double d = DowellArgument(diameter_mm, skin_mm, porosity);
  if (!(d > 0)) return 1.0;
  // Past the series' limit both ratios are 1 to the last bit.
  double skin_ratio = 1.0;
  if (2 * d <= kDowellSeriesLimit) {
    const CircularHyperbolicSums twice = DowellSums(2 * d);
    skin_ratio = twice.sinh_plus_sin / twice.cosh_minus_cos;
  }
  double proximity_ratio = 1.0;
  if (d <= kDowellSeriesLimit) {
    const CircularHyperbolicSums once = DowellSums(d);
    proximity_ratio = once.sinh_minus_sin / once.cosh_plus_cos;
  }
  const double m = layers;
  return d * (skin_ratio + ((2 * (m * m - 1)) / 3) * proximity_ratio);
}

}  // namespace psr::magnetics
