// From the ideal design to the nearest buildable ones: whole turns, a rounded
// inductance and stock resistors, each candidate verified and checked, then
// ranked; the best is written into the verification panel.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "checks.hpp"
#include "fields.hpp"
#include "operating_point.hpp"
#include "parameters.hpp"

namespace psr::signoff {

// The twelve results of the verification, zRup ... zVod, as their texts.
inline constexpr int kVerificationResults = 12;

struct SnapCandidate {
  int np = 0, ns = 0, nf = 0;      // turns
  double lp_mh = 0;                // inductance rounded to lp_digits
  double rs_ohm = 0;               // from rs_series
  double rdown_kohm = 0;           // from series
  double rup_kohm = 0;             // from series, next to zRup
  std::array<std::string, kVerificationResults> verification;  // zRup ... zVod
  CheckReport checks;
  std::optional<double> cc_error_pct;     // the cc_point check's value
  std::optional<double> vo_error_pct;     // the vo check's value, signed
  std::optional<double> flux_margin_pct;  // (b_max_g - B) / b_max_g * 100
  std::vector<CheckId> failed;            // checks failed or not computed, in report order
  // The figures above that are missing, each with why: "cc_error_pct",
  // "vo_error_pct" and "flux_margin_pct" in that order.
  std::vector<std::pair<std::string, std::string>> not_computed;
};

struct SnapReport {
  std::string reason;                // why snap could not run; empty when it ran
  std::vector<SnapCandidate> kept;   // the best `keep` candidates, best first
};

// Needs the design results in the fields. Tries each candidate with its own
// stock Rup, whatever rup_kohm says. Writes the best candidate into zNp,
// zNs, zNf, zLp, zRs and zRdown, runs the verification and sets rup_kohm to
// the best candidate's stock Rup, so that later checks use the fitted part.
// When it cannot run, or no candidate verifies, the fields and p stay as
// they were.
SnapReport RunSnap(FieldSet& fields, Parameters& p);

// The text of a number rounded to the given significant digits, half away
// from zero, on the digits of its text; nothing when the text is not one
// that FloatToStr writes with the separator.
std::optional<std::string> RoundSignificant(std::string_view text, int digits, char separator);

}  // namespace psr::signoff
