#include "work_bounds.hpp"

#include "number_to_text.hpp"

namespace psr::app {
namespace {

// A bound as the messages write it: a whole number in plain digits.
std::string Count(double n) { return FloatToStr(n, NumberFormat{}); }

}  // namespace

Error TooManyWords() {
  return Error{"the line holds more than " + Count(kMaxWordsPerLine) + " words, the bound of one line: not run"};
}

Done WorkBudget::SignoffWord() {
  if (++runs_ > kMaxSignoffRunsPerLine) {
    return Error{"the line asks for more than " + Count(kMaxSignoffRunsPerLine) +
                 " sign-off and build words to be worked out, the bound of one line (a word repeated with "
                 "nothing changed since is answered from its run): not run"};
  }
  return Done();
}

Done WorkBudget::Tolerance(double samples) {
  draws_ += samples;
  if (draws_ > kMaxDrawsPerLine) {
    return Error{"the line's tolerance words ask for more than " + Count(kMaxDrawsPerLine) +
                 " Monte Carlo draws (mc_samples at each tolerance worked out), the bound of one line: not run"};
  }
  return SignoffWord();
}

Done WorkBudget::Build(const magnetics::PartsLibrary& library) {
  pairs_ += static_cast<double>(library.cores.size()) * static_cast<double>(library.wires.size());
  if (pairs_ > kMaxPartPairsPerLine) {
    return Error{"the line's build words ask for more than " + Count(kMaxPartPairsPerLine) +
                 " pairs of a core and a wire (the parts library's cores times its wires at each build worked "
                 "out), the bound of one line: not run"};
  }
  return SignoffWord();
}

}  // namespace psr::app
