// From the ideal design to the nearest buildable ones: whole turns, an
// inductance for the design frequency and stock resistors, each candidate
// verified and checked, then ranked; the best is written into the
// verification panel. When no candidate passes every check the search widens,
// up to three turns either side of the ideal.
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
  int np = 0, ns = 0, nf = 0;                                  // turns
  double lp_mh = 0;                                            // inductance for the design frequency, lp_digits digits
  double rs_ohm = 0;                                           // from rs_series
  double rdown_kohm = 0;                                       // from series
  double rup_kohm = 0;                                         // from series, next to zRup
  std::array<std::string, kVerificationResults> verification;  // zRup ... zVod
  CheckReport checks;
  std::optional<double> cc_error_pct;     // the cc_point check's value
  std::optional<double> vo_error_pct;     // the vo check's value, signed
  std::optional<double> flux_margin_pct;  // (limit - B) / limit * 100, the flux check's limit
  std::vector<CheckId> failed;            // checks failed or not computed, in report order
  // The figures above that are missing, each with why: "cc_error_pct",
  // "vo_error_pct" and "flux_margin_pct" in that order.
  std::vector<std::pair<std::string, std::string>> not_computed;
};

// The widest search: up to this many turns either side of the ideal counts.
inline constexpr int kWidestSearchLevel = 3;

struct SnapReport {
  std::string reason;               // why snap could not run; empty when it ran
  int level = 0;                    // the search level whose candidates are ranked, 1 ... 3
  std::vector<SnapCandidate> kept;  // the best `keep` candidates, best first
};

// Needs the design results in the fields. Tries each candidate with its own
// stock Rup, whatever rup_kohm says. Writes the best candidate into zNp,
// zNs, zNf, zLp, zRs and zRdown, runs the verification and sets rup_kohm to
// the best candidate's stock Rup, so that later checks use the fitted part.
// When it cannot run, or no candidate verifies, the fields and p stay as
// they were.
SnapReport RunSnap(FieldSet& fields, Parameters& p);

// Whether candidate a ranks before b: fewer failed safety checks, fewer
// other failed checks, the smaller worst violation of a limit, the smaller
// error in half-percent steps, fewer turns, zVor nearer to vor_v, the
// larger flux margin, then Np', Ns', Nf' and Rs', smaller first. The
// candidates' verification texts are read in the format.
bool RanksBefore(const SnapCandidate& a, const SnapCandidate& b, double vor_v, NumberFormat format);

}  // namespace psr::signoff
