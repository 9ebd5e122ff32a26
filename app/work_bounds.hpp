// What one line of words may cost: a line of psr-calc's command line (with
// its design file), of its JSON Lines input, or one answer the page asks
// for. Each bound is far above any real line; a line beyond one is refused
// whole with a message that names the bound, so that a few bytes cannot ask
// for hours of work. A sign-off or build word answered from an earlier run
// of the same word (session.hpp) costs nothing and is not counted.
#pragma once

#include <cstddef>
#include <string>

#include "parts.hpp"
#include "result.hpp"

namespace psr::app {

// Words of any kind in one line: a design file and a page's answer hold
// some 120, a sweep's line a few dozen.
inline constexpr std::size_t kMaxWordsPerLine = 10'000;
// Sign-off and build words worked out in one line.
inline constexpr int kMaxSignoffRunsPerLine = 100;
// Monte Carlo draws over the tolerance words worked out in one line: ten
// runs at the largest mc_samples (about 0.2 s each on a desktop core).
inline constexpr double kMaxDrawsPerLine = 10'000'000;
// Pairs of a core and a wire over the build words worked out in one line,
// each build counting the library's cores times its wires: two builds on a
// user's library at its largest (10 000 cores and 10 000 wires over the
// built-in ones, about 1 s each).
inline constexpr double kMaxPartPairsPerLine = 250'000'000;

// The refusal of a line of more than kMaxWordsPerLine words.
Error TooManyWords();

// The work that one line's words have cost so far, against the bounds.
class WorkBudget {
 public:
  // Counts one sign-off or build word about to be worked out, with the
  // draws of a tolerance (mc_samples) or the pairs of a build on the
  // library; the refusal when the line would pass a bound with it.
  Done SignoffWord();
  Done Tolerance(double samples);
  Done Build(const magnetics::PartsLibrary& library);

 private:
  int runs_ = 0;
  double draws_ = 0;
  double pairs_ = 0;
};

}  // namespace psr::app
