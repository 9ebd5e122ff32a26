// How far the constant-current point and the output voltage wander with the
// tolerances of the parts and the line voltage: the worst case over all
// corners and a seeded Monte Carlo run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fields.hpp"
#include "operating_point.hpp"
#include "parameters.hpp"

namespace psr::signoff {

inline constexpr int kHistogramBins = 40;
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
  double nominal = 0;                 // all inputs nominal (Io: at VBmin)
  std::optional<double> nominal_vbmax;  // Io only: all inputs nominal at VBmax
  double worst_min = 0, worst_max = 0;  // over all corners
  double mean = 0, stdev = 0;           // of the draws; stdev is the sample's, 0 for one draw
  double q_low = 0, q_high = 0;         // sorted[floor(q * (N - 1))]
  Histogram histogram;
};

struct ToleranceReport {
  std::string reason;  // why it could not run; empty when it ran
  int samples = 0;
  std::uint64_t seed = 0;
  Spread io;  // A
  Spread vo;  // V
  double yield_pct = 0;  // draws with both errors inside their windows, percent
};

// Runs the verification, then the analysis. The draws, when asked for, are
// handed back in draw order (for tests and plots).
struct Draws {
  std::vector<double> io, vo;
};
ToleranceReport RunTolerance(FieldSet& fields, const Parameters& p, Draws* draws = nullptr);

}  // namespace psr::signoff
