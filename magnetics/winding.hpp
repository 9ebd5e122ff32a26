// One winding on the bobbin: the copper's resistivity and skin depth, the
// wire and the strands it takes, how it lies in layers, its DC resistance
// and Dowell's factor for its AC resistance.
#pragma once

#include <optional>
#include <vector>

#include "parts.hpp"

namespace psr::magnetics {

// Annealed copper: 1.7241e-8 Ohm m at 20 degC with the temperature
// coefficient 0.00393 per K (IEC 60028), taken at 100 degC.
double CopperResistivity100_ohm_m();

// The skin depth of copper at 100 degC, sqrt(rho / (pi f mu0)), in mm.
double SkinDepth_mm(double f_hz);

struct WireChoice {
  const Wire* wire;
  int strands;
};
// The strands that carry the copper area, of the wires of that kind no
// thinner than min_mm (the thinnest a maker winds): one strand of the
// thinnest wire that has the area and is not thicker than twice the skin
// depth; when none has, strands of the thickest wire not above twice the
// skin depth (or of the thinnest wire at all, when every one is thicker).
// Nothing when the library holds no such wire of that kind or more than
// kMostStrands are needed.
inline constexpr int kMostStrands = 1000;
std::optional<WireChoice> ChooseWire(const std::vector<Wire>& wires, WireKind kind, double area_mm2, double skin_mm,
                                     double min_mm);

// The outer diameter a strand takes in the window: grade 2 enamel for an
// enamelled wire (the heavier build, so the fit holds for either grade).
double OverallDiameter_mm(const Wire& wire);

struct Layout {
  int turns_per_layer;  // 0 when one turn of all strands is wider than the breadth
  int layers;
  double height_mm;
  double porosity;  // copper width over breadth in the fullest layer, for Dowell
};
Layout LayWinding(int turns, int strands, const Wire& wire, double usable_breadth_mm);

// The DC resistance at 100 degC of turns of that many strands on a mean turn.
double DcResistance_ohm(int turns, int strands, double diameter_mm, double mlt_mm);

// Dowell's ratio of AC to DC resistance of a winding of m layers of round
// conductors, each replaced by the square of equal area, the field rising
// from 0 on one side of it (m may be a half: a winding whose field reverses
// in its middle is two of m / 2 layers):
//   F = D [ (sinh 2D + sin 2D)/(cosh 2D - cos 2D) + (2 (m^2 - 1)/3) (sinh D - sin D)/(cosh D + cos D) ]
//   D = (pi/4)^(3/4) (d / delta) sqrt(porosity)
// (P. L. Dowell, "Effects of eddy currents in transformer windings", Proc.
// IEE 113 (8), 1966, eq. 19, with the round-wire equivalence of its section 4).
double DowellFactor(double diameter_mm, double skin_mm, double porosity, double layers);
// Its argument D of a round wire.
double DowellArgument(double diameter_mm, double skin_mm, double porosity);

}  // namespace psr::magnetics
