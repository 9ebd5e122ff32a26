// The grade's share of the flux limit: its saturation at 100 degC less
// kSaturationMarginPct. The sign-off holds the flux at the highest peak
// current on the core in use to the lower of this and b_max_g
// (signoff::Parameters::FluxLimit_G).
// The margin: ferrite is held 10 to 20 % below its saturation at the hottest
// core temperature (the knee is soft and Bsat varies from lot to lot;
// Power Integrations AN-30 (12/02), step (l), keeps the peak under
// transients at 3000 G against power grades that saturate near 3500-3900 G
// at 100 degC); the low end is taken because the flux checked is already the
// worst case of the tolerances (Lp, the current limit, the delay).
#pragma once

#include <optional>

#include "parts.hpp"

namespace psr::magnetics {

inline constexpr double kSaturationMarginPct = 10;

// Bsat(100 degC) (1 - margin), in mT; nothing for a grade without Bsat.
std::optional<double> SaturationLimit_mt(const Material& m);

}  // namespace psr::magnetics
