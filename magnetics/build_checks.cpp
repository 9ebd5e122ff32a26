#include "build_checks.hpp"

#include <cmath>

namespace psr::magnetics {
namespace {

constexpr double kMu0_h_per_m = 1.25663706212e-6;  // vacuum permeability (CODATA 2018)
constexpr double kMostTurnsForGap = 100000;        // as the build's and the snap search's cap

// The turns whose gap is gap_mm: lg0 = lg / F(lg), then N^2 = Lp (lg0 + le / mu_i) / (mu0 Ae).
double TurnsFor(const Core& core, const Material& material, double lp_h, double gap_mm) {
  const double lg0_m = (gap_mm / FringingFactor(core, gap_mm)) / 1000;
  const double reluctance_length_m = lg0_m + (core.le_mm / 1000) / material.mu_i;
  return std::sqrt((lp_h * reluctance_length_m) / (kMu0_h_per_m * (core.ae_mm2 * 1e-6)));
}

}  // namespace

GapCheck CheckGap(const Core& core, double gap_mm, double gap_min_mm) {
  const double max_mm = kGapMaxPerSqrtAe * std::sqrt(core.ae_mm2);
  return {gap_mm >= gap_min_mm && gap_mm <= max_mm, gap_mm, gap_min_mm, max_mm};
}

std::optional<TurnsRange> TurnsForGap(const Core& core, const Material& material, double lp_h, double min_mm,
                                      double max_mm) {
  // The gap rises with the turns, so the range is that between the turns of
  // the two limits, the lower rounded up and the upper down; none beyond the
  // build's most turns (or where a figure is not finite).
  const double low = std::ceil(TurnsFor(core, material, lp_h, min_mm));
  const double high = std::floor(TurnsFor(core, material, lp_h, max_mm));
  if (!(low <= high && high <= kMostTurnsForGap)) return std::nullopt;
  return TurnsRange{static_cast<int>(low), static_cast<int>(high)};
}

}  // namespace psr::magnetics
