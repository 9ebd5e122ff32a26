// The build's steps after the windings are laid: the leakage inductance, the
// efficiency estimate at low and at high line with every loss term (the
// windings' copper over their harmonics at low line is theirs), the
// temperature rise, the clamp and the output capacitor bank, with the checks
// temp_rise, output_cap and efficiency.
#pragma once

#include "build.hpp"
#include "efficiency_estimate.hpp"
#include "winding_fit.hpp"

namespace psr::magnetics {

// Lp is measured at this frequency (a common bridge setting for ferrite
// transformers of this power range).
inline constexpr double kLpTestKhz = 10;

// The leakage inductance: leakage_pct of Lp, or for auto the winding
// stack's (leakage.hpp), in H.
double LeakageOf(const DesignFigures& d, const BuildParameters& p, const WindingFit& fit, const Core& core);

// The losses at an operating point that the temperature rise takes: each
// winding's over its harmonics and the core's.
struct TransformerLoss {
  std::vector<HarmonicLoss> windings;
  double copper_mw;
  double core_mw;
};
TransformerLoss TransformerLossAt(const DesignFigures& d, const BuildParameters& p, const BuiltTransformer& t,
                                  const OperatingPoint& point);

// The temperature rise of a transformer that loses loss_mw through its
// outer surface, in degC.
double TemperatureRise_c(double loss_mw, const Core& core);

// The steps into r: the windings' losses, the temperature rise, the clamp,
// the output bank and the estimate; and their checks. Numbers in notes are
// written in the format.
struct LossChecks {
  BuildCheck temp_rise, output_cap, efficiency;
};
LossChecks AddLosses(const DesignFigures& d, const BuildParameters& p, const WindingFit& fit, NumberFormat format,
                     BuildReport& r);

}  // namespace psr::magnetics
