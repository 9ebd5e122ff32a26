// How far the constant-current point, the output voltage and the peak flux
// wander with the tolerances of the parts and the line voltage: the worst
// case over all corners and a seeded Monte Carlo run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "checks.hpp"
#include "draw_statistics.hpp"
#include "fields.hpp"
#include "operating_point.hpp"
#include "parameters.hpp"

namespace psr::signoff {

// The quantiles reported: three standard deviations of a normal law either side.
inline constexpr double kQuantileLow = 0.00135;
inline constexpr double kQuantileHigh = 0.99865;

// 40 equal bins from low to high: bin k holds the draws x with
// low + k*w <= x < low + (k+1)*w, w = (high - low) / 40; the last bin is
// closed and also holds high.
struct Histogram {
  double low = 0;
  double high = 0;
  std::array<int, kHistogramBins> counts{};
};

struct Spread {
  double nominal = 0;                   // all inputs nominal (Io, B: at VBmin)
  std::optional<double> nominal_vbmax;  // Io and B only: all inputs nominal at VBmax
  double worst_min = 0, worst_max = 0;  // over all corners
  double mean = 0, stdev = 0;           // of the draws; stdev is the sample's, 0 for one draw
  double q_low = 0, q_high = 0;         // sorted[floor(q * (N - 1))]
  Histogram histogram;
};

// The draws that miss each target; a draw may miss several.
struct Misses {
  int cc = 0;    // the CC error outside cc_window_pct
  int vo = 0;    // the Vo error outside vo_window_pct
  int flux = 0;  // the peak flux above the flux check's limit (FluxLimit_G)
};

struct ToleranceReport {
  std::string reason;  // why it could not run; empty when it ran
  int samples = 0;
  std::uint64_t seed = 0;
  Spread io;             // A
  Spread vo;             // V
  Spread b;              // G, the peak flux with the draw's own inductance, threshold, Rs and VB
  double yield_pct = 0;  // draws that miss nothing, percent
  Misses fails;
  // The checks that fail (or cannot be computed) for the same fields, so that
  // a yield is never read as a pass of a design that fails elsewhere.
  std::vector<CheckId> failed_checks;
};

// Runs the verification, then the analysis. The draws, when asked for, are
// handed back in draw order (for tests and plots).
struct Draws {
  std::vector<double> io, vo, b;
};
ToleranceReport RunTolerance(FieldSet& fields, const Parameters& p, Draws* draws = nullptr);

}  // namespace psr::signoff
