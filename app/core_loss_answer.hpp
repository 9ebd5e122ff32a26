// The core_loss word: the loss density of a grade of the parts library at
// the point the loss_ settings name, so that any measured row can be held
// against the model the build uses.
#pragma once

#include <string>

#include "build_parameters.hpp"
#include "parts.hpp"

namespace psr::app {

struct CoreLossAnswer {
  std::string reason;  // set when the point cannot be asked; the rest is then empty
  std::string material;
  double pv_kw_per_m3 = 0;
  std::string model;  // the measured grade's law, or "steinmetz"
  bool in_range = false;
  unsigned outside = 0;  // magnetics::LossOutside bits
};

// A measured grade answers by its tables (a sine, both duties -1, by its
// sine fits); a Steinmetz grade by k f^alpha B^beta at 100 degC, inside its
// range only within its fitted frequencies and without bias.
CoreLossAnswer AskCoreLoss(const magnetics::BuildParameters& b, const magnetics::PartsLibrary& library);

}  // namespace psr::app
