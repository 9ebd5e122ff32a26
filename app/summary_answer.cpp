#include "summary_answer.hpp"

#include <nlohmann/json.hpp>

#include "answer_json.hpp"
#include "build_json.hpp"
#include "check_summary.hpp"
#include "line_escape.hpp"

namespace psr::app {
namespace {

using Json = nlohmann::ordered_json;

void AddSignoffChecks(SummaryAnswer& s, const signoff::CheckReport& report, const NumberTexts& Text) {
  for (const signoff::CheckResult& r : report) {
    if (r.verdict == signoff::Verdict::Pass) continue;
    SummaryCheck c{std::string(signoff::CheckName(r.id)),
                   std::string(signoff::VerdictName(r.verdict)),
                   Text(r.value),
                   Text(r.limit),
                   std::string(signoff::CheckUnit(r.id)),
                   r.reason,
                   std::nullopt};
    if (r.hint)
      c.hint = SummaryCheck::Hint{std::string(r.hint->change), std::string(r.hint->relation), Text(r.hint->value)};
    (r.verdict == signoff::Verdict::Fail ? s.failed : s.not_checked).push_back(std::move(c));
  }
}

void AddBuildChecks(SummaryAnswer& s, const magnetics::BuildReport& build, NumberFormat format) {
  const NumberTexts Text{format};
  for (const magnetics::BuildCheck& b : BuildChecksOf(build)) {
    if (b.verdict == magnetics::BuildVerdict::Pass) continue;
    const bool computed = b.verdict != magnetics::BuildVerdict::NotComputed;
    SummaryCheck c{b.name,
                   std::string(BuildVerdictName(b.verdict)),
                   computed ? Text(b.value) : "",
                   computed ? Text(b.limit) : "",
                   b.unit,
                   b.reason,
                   std::nullopt};
    if (b.hint) c.hint = SummaryCheck::Hint{b.hint->change, b.hint->relation, HintValueText(b.hint->value, format)};
    (computed ? s.failed : s.not_checked).push_back(std::move(c));
  }
}

std::string_view VerdictWord(const CheckCounts& counts) {
  if (counts.fail > 0) return "fail";
  if (counts.not_checked > 0 || counts.not_computed > 0) return "not checked";
  return "pass";
}

Json ChecksJson(const std::vector<SummaryCheck>& checks) {
  Json list = Json::array();
  for (const SummaryCheck& c : checks) {
    Json item = {{"name", c.name}, {"verdict", c.verdict}, {"value", c.value}, {"limit", c.limit}, {"unit", c.unit}};
    if (!c.reason.empty()) item["reason"] = c.reason;
    if (c.hint) item["hint"] = {{"change", c.hint->change}, {"relation", c.hint->relation}, {"value", c.hint->value}};
    list.push_back(std::move(item));
  }
  return list;
}

// "dcm 104.2 100 V; hint: Vor <= 83.7": the check's name, value, limit and
// unit, why it was not run, and its hint.
std::string CheckPhrase(const SummaryCheck& c) {
  std::string phrase = c.name;
  if (c.verdict != "fail") phrase += ": " + c.verdict;
  for (const std::string* part : {&c.value, &c.limit, &c.unit}) {
    if (!part->empty()) phrase += " " + *part;
  }
  if (!c.reason.empty()) phrase += "; " + c.reason;
  if (c.hint) phrase += "; hint: " + c.hint->change + " " + c.hint->relation + " " + c.hint->value;
  return phrase;
}

}  // namespace

SummaryAnswer Summarize(const FieldSet& fields, const Reports& reports) {
  SummaryAnswer s;
  const NumberTexts Text{fields.Format()};
  if (reports.check) {
    const CheckCounts counts = CountChecks(*reports.check, reports.build);
    s.verdict = VerdictWord(counts);
    s.checks = SummaryText(counts);
    AddSignoffChecks(s, *reports.check, Text);
    if (reports.build) AddBuildChecks(s, *reports.build, Text.format);
  }
  if (reports.tolerance && reports.tolerance->reason.empty()) s.yield_pct = Text(reports.tolerance->yield_pct);
  for (Field f : kSummaryFields) s.parts.push_back(fields.ReadText(f));
  s.rup_kohm = reports.parameters.Text(signoff::Param::rup_kohm, Text.format);
  if (reports.build && reports.build->core != nullptr) s.core = reports.build->core->name;
  return s;
}

void AppendSummaryJson(std::string& out, const FieldSet& fields, const Reports& reports, bool explain) {
  const SummaryAnswer s = Summarize(fields, reports);
  Json answer = {{"verdict", s.verdict},
                 {"checks", s.checks},
                 {"failed", ChecksJson(s.failed)},
                 {"not_checked", ChecksJson(s.not_checked)},
                 {"yield_pct", s.yield_pct}};
  for (std::size_t k = 0; k < s.parts.size(); ++k) answer[std::string(Name(kSummaryFields[k]))] = s.parts[k];
  answer["rup_kohm"] = s.rup_kohm;
  answer["core"] = s.core;
  if (explain && !reports.stopped.empty()) answer["stopped"] = StoppedJson(reports.stopped);
  out += JsonLine(answer);
}

std::string SummaryAsLines(const FieldSet& fields, const Reports& reports) {
  const SummaryAnswer s = Summarize(fields, reports);
  std::string out;
  const auto line = [&out](std::string_view key, std::string_view text) {
    out.append(key).append("=").append(EscapeForLine(text)).append("\n");
  };
  line("verdict", s.verdict);
  line("checks", s.checks);
  for (const SummaryCheck& c : s.failed) line("failed", CheckPhrase(c));
  for (const SummaryCheck& c : s.not_checked) line("not_checked", CheckPhrase(c));
  line("yield_pct", s.yield_pct);
  for (std::size_t k = 0; k < s.parts.size(); ++k) line(Name(kSummaryFields[k]), s.parts[k]);
  line("rup_kohm", s.rup_kohm);
  line("core", s.core);
  return out;
}

}  // namespace psr::app
