#include "flux_limit.hpp"

namespace psr::magnetics {

std::optional<double> SaturationLimit_mt(const Material& m) {
  if (!m.bsat_100c_mt) return std::nullopt;
  return *m.bsat_100c_mt * (1 - kSaturationMarginPct / 100);
}

}  // namespace psr::magnetics
