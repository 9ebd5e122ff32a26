// The efficiency estimate at one operating point of the converter (a bulk
// voltage with its peak current and times), with every loss term: the
// transformer's copper over the harmonics of each winding's current and its
// core, the clamp from the leakage, the output diode, the sense resistor,
// the switch's conduction and turn-on, the controller's supply and the
// bridge; and the lowest of the estimates over several points (low and high
// line), which is the one to hold against the efficiency the design was
// sized on.
#pragma once

#include <string>
#include <vector>

#include "build.hpp"
#include "harmonic_copper_loss.hpp"
#include "loss_terms.hpp"
#include "measured_loss.hpp"

namespace psr::magnetics {

// The temperature of a Steinmetz grade's loss figures (parts.hpp).
inline constexpr double kSteinmetzCoreC = 100;

// The parts around the transformer that the losses depend on.
struct LossParameters {
  double rds_on_ohm;
  double vf_bridge_v;
  double capacitance_pf;  // at the drain: the switch's output capacitance with the primary winding's own
  double aux_ma;          // the controller's mean supply current
  double vdd_v;           // its supply voltage
  TurnOn turn_on = TurnOn::Unsynchronised;
  double core_c = kSteinmetzCoreC;  // the core's temperature, which a measured grade's loss depends on
};

// The transformer as built: its core and grade, each winding as Dowell's
// factor sees it (in the build's order, named as the build names them: P,
// P1, P2 primary sections, S, A), and its leakage inductance.
struct BuiltTransformer {
  const Core* core;
  const Material* material;
  const std::vector<Winding>& windings;
  double leakage_h;
};

// The core's loss at an operating point.
struct CoreLossFigure {
  double mw;
  double pv_kw_per_m3;
  bool in_range;     // within the grade's measured range; for Steinmetz, within its fitted frequencies
  unsigned outside;  // the LossOutside bits of what it lies outside of
};

struct EfficiencyEstimate {
  OperatingPoint point;
  CoreLossFigure core{};
  std::vector<LossTerm> losses;        // copper, core, clamp, output_diode, sense_resistor, switch, switch_turn_on,
                                       // controller, bridge
  std::vector<HarmonicLoss> windings;  // in the transformer's order
  double turn_on_v = 0;
  double input_power_w = 0;
  double efficiency_pct = 0;
  std::string reason;  // set when the estimate cannot be made (the bridge's drop above half the bulk voltage)
};

// Dowell's view of one of the build's windings.
WindingAc WindingAcOf(const Winding& w);

// The copper loss of each winding (in the transformer's order) over the
// harmonics of its own current at the operating point: the primary's ramp
// up in tON, the secondary's and the auxiliary's down in tDM, the auxiliary
// delivering aux_ma as a triangle there.
std::vector<HarmonicLoss> WindingLosses(const DesignFigures& d, const BuiltTransformer& t, double aux_ma,
                                        const OperatingPoint& point);

// The core loss at the operating point on the transformer's core. A measured
// grade takes the flyback's own flux at the core's temperature core_c: a
// rise over tON and a fall over tDM of the swing Lp Ipk / (Np Ae), at rest
// for the rest of the period, on the DC flux of that waveform, whose field in
// the ferrite is B_dc / (mu0 mu_i) (measured_loss.hpp); a point the tables
// do not take (tON + tDM beyond the period) falls back to Steinmetz. A
// Steinmetz grade takes half the swing at its fit's 100 degC.
CoreLossFigure CoreLossAt(const DesignFigures& d, const BuiltTransformer& t, const OperatingPoint& point,
                          double core_c);

EfficiencyEstimate EstimateAt(const DesignFigures& d, const BuiltTransformer& t, const LossParameters& p,
                              const OperatingPoint& point);

// The lower of two estimates, the first of equal ones; one that cannot be
// made is the answer (nothing is claimed).
const EfficiencyEstimate& LowerEstimate(const EfficiencyEstimate& a, const EfficiencyEstimate& b);

// The estimate at each point, and the lowest of them (the first of equal
// ones); the points must not be empty.
EfficiencyEstimate LowestEstimate(const DesignFigures& d, const BuiltTransformer& t, const LossParameters& p,
                                  const std::vector<OperatingPoint>& points);

}  // namespace psr::magnetics
