// core=auto: the design made again on every core of the library, and the
// smallest core by volume on which every check passes. On each core, in
// order of volume: the design on the core's own Ae, snap, the verification,
// a bound on whether the windings can lie in its window at all (CanHold:
// the window and the area product), the build and every check, the
// sign-off's and the build's. The smallest core that passes everything is
// chosen, the lower estimated loss deciding between cores of equal volume;
// when none passes, the best failing one by the snap ranking (the fewest
// failed safety checks, then other checks, then the smallest worst
// violation). A core whose design, snap or build stops on it (a figure it
// makes that is not finite, turns beyond the snap's reach) is named in a
// note and the choice goes on.
//
// What the fields hold afterwards: the chosen core's snapped design in the
// verification panel, as snap writes it (and its stock Rup in rup_kohm); the
// field Ae as typed, the design panel the design on it, the core's Ae in the
// report. The same words on the same fields choose the same core again.
#pragma once

#include "build.hpp"
#include "build_session.hpp"
#include "fields.hpp"
#include "parameters.hpp"

namespace psr::app {

// The cores the report lists as not chosen, nearest first.
inline constexpr std::size_t kCoresListed = 4;

BuildRun ChooseCore(FieldSet& fields, signoff::Parameters& p, const magnetics::BuildParameters& b,
                    const magnetics::BuildTables& tables);

}  // namespace psr::app
