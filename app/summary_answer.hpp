// The short answer for sweeps (--answer=summary): per line the verdict, the
// checks that failed or were not run with their hints, the yield, the chosen
// turns, inductance, resistors and core, a few hundred bytes in one shape
// whatever words the line holds. Every entry is there on every line, "" or
// [] where no word asked for it; the keys and their order are part of the
// answer (README, psr-calc(1)).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fields.hpp"
#include "session.hpp"

namespace psr::app {

// Which answer a line gets: every field and report, or the summary.
enum class AnswerShape : std::uint8_t { Full, Summary };

// A check that failed or was not run, every number a text in the answer's format.
struct SummaryCheck {
  std::string name;
  std::string verdict;             // "fail", "not checked" or "not computed"
  std::string value, limit, unit;  // "" where not computed
  std::string reason;              // why not run; for a failure without a hint, why none is given
  struct Hint {
    std::string change, relation, value;
  };
  std::optional<Hint> hint;
};

struct SummaryAnswer {
  // "pass" (every check ran and passed), "fail" (one failed), "not checked"
  // (none failed, one was not run); "" when no check was asked for.
  std::string verdict;
  std::string checks;                // the count line: "all 20 checks pass", "11 pass, 2 not checked"; "" without check
  std::vector<SummaryCheck> failed;  // in the check report's order, the build's after the sign-off's
  std::vector<SummaryCheck> not_checked;  // the same order; not checked and not computed
  std::string yield_pct;                  // the tolerance's yield; "" without tolerance or when it did not run
  // The chosen design's parts: the verification panel's texts of
  // kSummaryFields, then the stock Rup fitted (rup_kohm, "0" for none) and
  // the core built on ("" without a build that built).
  std::vector<std::string> parts;
  std::string rup_kohm;
  std::string core;
};

// The verification panel's entries of the summary, in its order.
inline constexpr Field kSummaryFields[] = {Field::zNp, Field::zNs,    Field::zNf, Field::zLp,
                                           Field::zRs, Field::zRdown, Field::zRup};

SummaryAnswer Summarize(const FieldSet& fields, const Reports& reports);

// {"verdict", "checks", "failed": [...], "not_checked": [...], "yield_pct",
// "zNp", "zNs", "zNf", "zLp", "zRs", "zRdown", "zRup", "rup_kohm", "core"}
// on one line, and with explain the "stopped" entry when a chain stopped.
void AppendSummaryJson(std::string& out, const FieldSet& fields, const Reports& reports, bool explain = false);

// The same entries as KEY=TEXT lines in the same order, one "failed=" or
// "not_checked=" line per check ("dcm 104.2 100 V; hint: Vor <= 83.7"),
// each text escaped to stay on its line.
std::string SummaryAsLines(const FieldSet& fields, const Reports& reports);

}  // namespace psr::app
