// The inputs of the built transformer's MAS document: the design
// requirements and the operating points at low and at high line.
#pragma once

#include <nlohmann/json.hpp>

#include "build.hpp"
#include "operating_point.hpp"
#include "parameters.hpp"

namespace psr::app {

// {"designRequirements": {...}, "operatingPoints": [low line, high line]},
// in SI units:
//  - the requirements: the magnetizing inductance zLp with its tolerance
//    lp_tol_pct, the turns ratios of the primary to each other winding, the
//    isolation sides, the insulation the build's hi-pot test is for
//    (reinforced, IEC 62368-1, between the mains' lowest and highest r.m.s.
//    voltage), the flyback topology;
//  - each operating point: one switching period at the CC point, at the
//    valley of the bulk voltage at the lowest mains and at the crest of the
//    highest (signoff::SwitchingPeriodAt), in the ambient temp_ambient_c;
//    each winding's current and voltage as 256 equidistant samples of its
//    DCM waveform (on-time, demagnetisation, rest; the leakage spike and the
//    ringing of the rest are not drawn) and their processed figures, exact
//    on the waveform's corners (peak, peak to peak, average as the offset,
//    r.m.s., the winding's conduction share as its duty cycle). A winding's
//    voltage is taken at its dot, the secondary's and auxiliary's wound to
//    conduct in the demagnetisation.
// Throws signoff::NotComputed naming the figure that cannot be worked out,
// or a period whose on- and demagnetisation times exceed it (no DCM).
nlohmann::ordered_json MasInputs(const signoff::Readings& in, const signoff::Parameters& p,
                                 const magnetics::BuildReport& r, const magnetics::BuildParameters& b);

}  // namespace psr::app
