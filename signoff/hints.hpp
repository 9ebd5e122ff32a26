// What would make a failed check pass: for each check, the field or
// parameter to change, the relation its new value must keep and the value,
// worked out from the same figures as the check itself.
#pragma once

#include <optional>

#include "checks.hpp"
#include "operating_point.hpp"
#include "parameters.hpp"

namespace psr::signoff {

// The hint of a failed check, and of a diode rating that is not checked;
// nothing for a check that passes, cannot be computed, or has no hint (f_max).
std::optional<Hint> HintFor(const CheckResult& result, const Readings& in, const Parameters& p);

}  // namespace psr::signoff
