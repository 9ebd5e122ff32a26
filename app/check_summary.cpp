#include "check_summary.hpp"

#include "build_json.hpp"

namespace psr::app {

CheckCounts CountChecks(const signoff::CheckReport& report, const std::optional<magnetics::BuildReport>& build) {
  CheckCounts counts;
  for (const signoff::CheckResult& r : report) {
    switch (r.verdict) {
      case signoff::Verdict::Pass: ++counts.pass; break;
      case signoff::Verdict::Fail: ++counts.fail; break;
      case signoff::Verdict::NotChecked: ++counts.not_checked; break;
      case signoff::Verdict::NotComputed: ++counts.not_computed; break;
    }
  }
  if (!build) return counts;
  for (const magnetics::BuildCheck& c : BuildChecksOf(*build)) {
    switch (c.verdict) {
      case magnetics::BuildVerdict::Pass: ++counts.pass; break;
      case magnetics::BuildVerdict::Fail: ++counts.fail; break;
      case magnetics::BuildVerdict::NotComputed: ++counts.not_computed; break;
    }
  }
  return counts;
}

std::string SummaryText(const CheckCounts& c) {
  if (c.fail == 0 && c.not_checked == 0 && c.not_computed == 0) return "all " + std::to_string(c.pass) + " checks pass";
  std::string text = std::to_string(c.pass) + " pass";
  for (const auto& [count, what] : {std::pair{c.fail, " fail"}, std::pair{c.not_checked, " not checked"},
                                    std::pair{c.not_computed, " not computed"}}) {
    if (count > 0) text += ", " + std::to_string(count) + what;
  }
  return text;
}

}  // namespace psr::app
