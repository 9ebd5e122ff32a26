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

// The transformer's heat: the windings' copper at low line, the core's loss
// at both lines, the one that drives the rise, and the core's temperature.
// A measured grade's core loss is taken at the core's own temperature,
// ambient plus the rise, found from ambient by kCoreTemperatureRounds rounds
// of T = ambient + rise(copper + the larger of the two lines' core loss at
// T), T held to at most kHottestCoreC; a Steinmetz grade's at its fit's
// 100 degC with the low line's, once.
inline constexpr int kCoreTemperatureRounds = 8;
// The hottest core the loss is taken at: the top of the temperatures the
// settings take (core/settings.hpp). Past the measured temperatures the loss
// rises with them, so a core that runs away thermally would otherwise give a
// figure without bound; one this hot has failed temp_rise long before.
inline constexpr double kHottestCoreC = 150;
struct TransformerHeat {
  std::vector<HarmonicLoss> windings;  // at low line
  double copper_mw;
  CoreLossFigure low, high;
  double core_mw;      // the core loss that drives the rise
  double core_c;       // the temperature the core loss was taken at
  double rise_c;       // the transformer's temperature rise
  double last_step_c;  // how far the core's temperature moved in the last round (0 for Steinmetz)
};
TransformerHeat HeatOf(const DesignFigures& d, const BuildParameters& p, const BuiltTransformer& t);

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
