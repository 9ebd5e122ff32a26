// The hints of a build's failed checks, each a setting or field and a value
// with which the check passes when the build is run again, found by running
// the parts of the build that the check takes (hint_rules.hpp), or in
// closed form where the rule gives one:
//   fill, ku   - j_a_mm2 upward (thinner wire), else the smallest core on
//                which the same windings fit;
//   temp_rise  - j_a_mm2 downward (more copper), else the smallest core that
//                stays within the rise;
//   gap        - the primary turns whose gap on this core lies within its
//                limits (TurnsForGap);
//   insulation - secondary_wire = tiw, or, with three layers of tape
//                already, the margins that give the reinforced path;
// output_cap and efficiency carry theirs from the losses. A check for which
// no setting within its range fixes it says so in its reason.
#pragma once

#include "build.hpp"

namespace psr::magnetics {

void AddHints(BuildReport& r, const DesignFigures& d, const BuildParameters& p, const BuildTables& tables,
              NumberFormat format);

// What a failed check without a hint says.
inline constexpr const char* kNoFixInRange = "no setting within its range fixes this";

}  // namespace psr::magnetics
