// The design's windings laid into one core's window: the current each
// carries at the constant-current point at low line (DCM triangles), its
// wire and strands (no thinner than wire_min_mm), its layers and DC
// resistance, in the winding order, and how they fill the bobbin.
#pragma once

#include <string>
#include <vector>

#include "build.hpp"
#include "result.hpp"

namespace psr::magnetics {

struct WindingFit {
  std::vector<Winding> windings;  // in winding order; their loss figures left to the losses
  double skin_depth_mm = 0;       // at the switching frequency, 100 degC
  double usable_breadth_mm = 0;   // the breadth between the margins
  double height_mm = 0;           // every winding with the tape after it
  double fill_pct = 0;
  double ku_pct = 0;
  std::string unfit;               // why the windings do not lie in the window at all (fill not computed), or empty
  std::vector<std::string> given;  // the windings whose wire the design gave, in winding order
};

// The windings on the core, or why a winding cannot be made of the
// library's wires (its numbers in the format).
Result<WindingFit> FitWindings(const DesignFigures& d, const BuildParameters& p, const PartsLibrary& lib,
                               const Core& core, NumberFormat format);

// Whether the design's windings can lie in the core's window at all, before
// any wire is chosen: each turn takes at least the copper of its current at
// j_a_mm2 and of one wire of wire_min_mm; their sum must lie within
// ku_max_pct of the window (the area product the core offers), and packed
// without a gap (a round conductor takes at least its diameter squared,
// 4 / pi of its area) with the tapes they must lie within fill_max_pct of the
// bobbin's height. A build can only exceed both (stock sizes round up,
// enamel, strands and whole layers add), so a core that breaks one fails
// ku or fill when built. Why not, or Done.
Done CanHold(const DesignFigures& d, const BuildParameters& p, const Core& core, NumberFormat format);

// What the specification alone says of the copper on any core, before a
// design is made on it: a design that passes its flux check at the
// constant-current point carries, in its secondary, ampere-turns of at
// least 2 Po / (f B Ae) sqrt(1 / (3 Kt)). (At switch-off Ns Is_pk = Np Ipk;
// Np Ipk = Lp Ipk^2 / (B Ae) with B at most the limit, and Lp Ipk^2 f / 2 is
// the power the output takes, at least Po; the secondary conducts 1 / Kt of
// the period, so Is_rms = Is_pk sqrt(1 / (3 Kt)).) Po is the output at the
// lowest CC point the check allows, f the highest frequency snap's rounded
// inductance can give.
struct SpecificationDemand {
  double po_w;      // Vo Io at the lowest CC point the cc_point check keeps
  double f_max_hz;  // the highest switching frequency
  double flux_limit_mt;
  double kt;
};

// Whether the core can hold that copper at j_a_mm2 within ku_max_pct of its
// window (its area product) and, packed without a gap, within fill_max_pct
// of its bobbin: the area-product prune of core=auto. Why not, or Done.
Done CanHoldAtAll(const SpecificationDemand& demand, const BuildParameters& p, const Core& core, NumberFormat format);

}  // namespace psr::magnetics
