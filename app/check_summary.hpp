// The verdict of the check report in one count, the sign-off's checks and
// the build's together: how many pass, fail, are not checked (a rating set
// to 0, a limit that auto stands for and that is not known) and are not
// computed. "all pass" only when every check was run and passed.
#pragma once

#include <optional>
#include <string>

#include "build.hpp"
#include "checks.hpp"

namespace psr::app {

struct CheckCounts {
  int pass = 0;
  int fail = 0;
  int not_checked = 0;
  int not_computed = 0;
};

CheckCounts CountChecks(const signoff::CheckReport& report, const std::optional<magnetics::BuildReport>& build);

// "all 20 checks pass", or "15 pass, 2 not checked", "13 pass, 2 fail,
// 1 not computed": each count that is not 0.
std::string SummaryText(const CheckCounts& counts);

}  // namespace psr::app
