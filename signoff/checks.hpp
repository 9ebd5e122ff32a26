// The chosen design against the controller's limits, the component ratings
// and the regulation windows, at low and high line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "fields.hpp"
#include "operating_point.hpp"
#include "parameters.hpp"
#include "stock_ratings.hpp"

namespace psr::signoff {

// In report order.
enum class CheckId : std::uint8_t {
  bulk,
  dcm,
  f_max,
  t_on_min,
  t_dm_min,
  flux,
  vds,
  vod,
  vccd,
  vdd_min,
  vdd_max,
  cc_point,
  vo
};
inline constexpr int kCheckCount = 13;

enum class Verdict : std::uint8_t { Pass, Fail, NotComputed, NotChecked };

// What to change so that a check passes: a field or a parameter, named as
// in words, and the relation its new value must keep to the value.
struct Hint {
  std::string_view change;
  std::string_view relation;  // ">=", "<=", ">" or "="
  double value;
};

struct CheckResult {
  CheckId id;
  Verdict verdict;
  std::optional<double> value;  // missing when not computed
  std::optional<double> limit;  // missing when not computed or not checked
  std::string reason;           // why not computed or not checked; empty otherwise
  std::optional<Hint> hint;     // for a failed check, and a diode rating not checked
  // The stock rating that a rating set to auto took (the limit is it with
  // its derating); nothing for a number, or when no stock rating holds.
  std::optional<RatingChoice> stock;
};
using CheckReport = std::array<CheckResult, kCheckCount>;

std::string_view CheckName(CheckId id);
std::string_view CheckUnit(CheckId id);
// A failed safety check (a part's rating, the core's saturation, the bulk
// voltage) breaks the supply; the others cost regulation or start-up.
bool IsSafetyCheck(CheckId id);
// The rating whose value 0 turns the check off (it is then not checked), for
// the checks against a part's rating that may be unknown.
std::optional<Param> CheckRating(CheckId id);
// The part rating a check holds its figure to (vds, vod, vccd), whose auto
// takes the lowest stock rating of these kinds that passes.
struct RatedPart {
  Param rating;
  Param derating;
  std::span<const PartKind> kinds;
};
std::optional<RatedPart> CheckPart(CheckId id);
std::string_view VerdictName(Verdict v);  // "pass", "fail", "not computed", "not checked"

// How far a failed check lies beyond its limit, in percent of the limit:
// above it for a check that passes at or below it, below it for one that
// passes at or above it (dcm, t_on_min, t_dm_min, vdd_min), |value| above
// it for vo. Infinite for a check that is not computed (or whose limit is
// 0), 0 for one that does not fail and for bulk, which has no limit.
double ViolationPct(const CheckResult& r);

// The checks on fields that the verification has just run on; stop is what
// that run returned.
CheckReport EvaluateChecks(const FieldSet& fields, const std::optional<ChainStop>& stop, const Parameters& p);
// The same on fields already read.
CheckReport EvaluateChecks(const Readings& in, const Parameters& p);
// One check of that report, worked out alone.
CheckResult EvaluateCheck(CheckId id, const Readings& in, const Parameters& p);

// Runs the verification, then the checks.
CheckReport RunCheck(FieldSet& fields, const Parameters& p);

}  // namespace psr::signoff
