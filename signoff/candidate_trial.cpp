#include "candidate_trial.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

#include "errors.hpp"
#include "number_to_text.hpp"

namespace psr::signoff {
namespace {

using F = Field;

std::uint64_t Bit(Field f) { return std::uint64_t{1} << static_cast<int>(f); }

std::uint64_t PartInputs() {
  std::uint64_t inputs = 0;
  for (const CandidatePartInfo& row : kCandidatePartTable) {
    if (row.field) inputs |= Bit(*row.field);
  }
  return inputs;
}

std::uint64_t VerificationResults() {
  std::uint64_t results = 0;
  for (const CalculationStep& step : VerificationSteps()) results |= Bit(step.result);
  return results;
}

MemoryFieldSet Copy(const FieldSet& fields) {
  MemoryFieldSet copy(fields.Format());
  for (const FieldInfo& info : kFieldTable) copy.WriteText(info.field, fields.ReadText(info.field));
  return copy;
}

}  // namespace

CandidateTrial::CandidateTrial(const FieldSet& fields, const Parameters& p)
    : p_(p),
      part_inputs_(PartInputs()),
      results_(VerificationResults()),
      fields_(Copy(fields)),
      chain_(VerificationSteps(), fields_, part_inputs_),
      view_(*this),
      in_(fields_, std::nullopt),
      rup_series_(static_cast<int>(p[Param::series])) {}

// A part's text is FloatToStr's, as WriteNumber writes it; what it reads as
// is worked out again only when the part's value changes.
bool CandidateTrial::SetParts(const SnapCandidate& c) {
  bool all_read = true;
  for (const CandidatePartInfo& row : kCandidatePartTable) {
    if (!row.field) continue;
    std::optional<PartReading>& part = parts_[static_cast<std::size_t>(row.part)];
    const double value = row.value(c);
    if (!part || part->value != value) {
      part = PartReading{value, std::nullopt};
      try {
        part->number = TextToDouble(FormatDecimalText(ExtFromDouble(value), fields_.Format()).View(), fields_.Format());
      } catch (const Exception&) {
        // No number: the verification stops at the first step that reads it.
      }
    }
    if (!part->number) {
      all_read = false;
      continue;
    }
    inputs_[static_cast<std::size_t>(*row.field)] = *part->number;
    chain_.SetInput(*row.field, *part->number);
  }
  return all_read;
}

bool CandidateTrial::Try(TriedCandidate& tried) {
  SnapCandidate& c = tried.candidate;
  if (!SetParts(c) || chain_.Run()) return false;
  const std::optional<Bracket> rup = rup_series_.BracketOf(chain_.Number(F::zRup));
  if (!rup) return false;
  in_.ReadAgain(view_, Panel::Verification);

  // The neighbour with the smaller Vo error, the lower on a tie; the vo
  // check alone decides, and the whole report is worked out for the one taken.
  auto vo_error = [](const CheckResult& vo) { return vo.value ? std::fabs(*vo.value) : HUGE_VAL; };
  auto fitted = [&](double rup_kohm) {
    Parameters with_rup = p_;
    [[maybe_unused]] const Done set = with_rup.SetValue(Param::rup_kohm, rup_kohm, fields_.Format());
    return with_rup;
  };
  double rup_kohm = rup->below;
  if (rup->above != rup->below && vo_error(EvaluateCheck(CheckId::vo, in_, fitted(rup->above))) <
                                      vo_error(EvaluateCheck(CheckId::vo, in_, fitted(rup->below)))) {
    rup_kohm = rup->above;
  }
  c.rup_kohm = rup_kohm;
  c.checks = EvaluateChecks(in_, fitted(rup_kohm));
  const CheckResult& cc = c.checks[static_cast<int>(CheckId::cc_point)];
  const CheckResult& vo = c.checks[static_cast<int>(CheckId::vo)];
  const CheckResult& flux = c.checks[static_cast<int>(CheckId::flux)];
  c.cc_error_pct = cc.value;
  if (!cc.value) c.not_computed.emplace_back("cc_error_pct", cc.reason);
  c.vo_error_pct = vo.value;
  if (!vo.value) c.not_computed.emplace_back("vo_error_pct", vo.reason);
  if (flux.value && flux.limit) {
    // Beyond the double range for a limit near 0: no margin to show.
    const double margin_pct = (*flux.limit - *flux.value) / *flux.limit * 100;
    if (std::isfinite(margin_pct)) {
      c.flux_margin_pct = margin_pct;
    } else {
      c.not_computed.emplace_back("flux_margin_pct", "the flux margin is not finite (a zero divisor or an overflow)");
    }
  } else {
    c.not_computed.emplace_back("flux_margin_pct", flux.reason);
  }
  for (const CheckResult& r : c.checks) {
    if (r.verdict == Verdict::Fail || r.verdict == Verdict::NotComputed) c.failed.push_back(r.id);
  }
  try {
    tried.zvor = chain_.Number(F::zVor);
  } catch (const EOverflow&) {
    // Reading zVor overflows where the ranking reads it.
  }
  return true;
}

void CandidateTrial::WriteVerificationTexts(SnapCandidate& c) {
  SetParts(c);
  chain_.Run();
  for (int k = 0; k < kVerificationResults; ++k) {
    c.verification[static_cast<std::size_t>(k)] = chain_.Text(static_cast<F>(static_cast<int>(F::zRup) + k));
  }
}

// An input's text is its part's, as WriteNumber writes it.
std::string CandidateTrial::View::ReadText(Field f) const {
  if (trial_.results_ & Bit(f)) return std::string(trial_.chain_.Text(f));
  for (const CandidatePartInfo& row : kCandidatePartTable) {
    if (row.field == f) return FloatToStr(trial_.parts_[static_cast<std::size_t>(row.part)]->value, Format());
  }
  return trial_.fields_.ReadText(f);
}

void CandidateTrial::View::WriteText(Field, std::string_view) {
  throw std::logic_error("a candidate's fields are read, never written");
}

double CandidateTrial::View::ReadNumber(Field f) const {
  if (trial_.results_ & Bit(f)) return trial_.chain_.Number(f);
  if (trial_.part_inputs_ & Bit(f)) return trial_.inputs_[static_cast<std::size_t>(f)];
  return trial_.fields_.ReadNumber(f);
}

}  // namespace psr::signoff
