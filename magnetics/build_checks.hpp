// The gap check of how the transformer can be made: the gap a ground centre
// leg holds (gap_min_mm) and the fringing formula covers; and the turns that
// would bring a gap within its limits.
#pragma once

#include <optional>

#include "build.hpp"

namespace psr::magnetics {

// Above 0.2 sqrt(Ae) the gap's fringing field reaches well into the window
// and heats the winding near it, and McLyman's fringing factor (which the
// gap is solved with) no longer holds: at that gap it is about 1.6 on these
// bobbins, more than a third of the gap's flux outside its faces.
inline constexpr double kGapMaxPerSqrtAe = 0.2;

struct GapCheck {
  bool passes;
  double gap_mm;
  double min_mm, max_mm;
};
GapCheck CheckGap(const Core& core, double gap_mm, double gap_min_mm);

// The primary turns for which the gap that gives Lp on this core lies
// within [min, max] (the gap rises with the turns), or nothing when no whole
// number of turns does.
struct TurnsRange {
  int np_min;
  int np_max;
};
std::optional<TurnsRange> TurnsForGap(const Core& core, const Material& material, double lp_h, double min_mm,
                                      double max_mm);

}  // namespace psr::magnetics
