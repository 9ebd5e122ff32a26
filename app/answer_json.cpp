#include "answer_json.hpp"

#include <algorithm>

#include "build_json.hpp"
#include "candidate_parts.hpp"
#include "check_summary.hpp"

namespace psr::app {
namespace {

using Json = nlohmann::ordered_json;
using signoff::CheckId;
using signoff::CheckReport;
using signoff::SnapCandidate;
using signoff::SnapReport;
using signoff::Spread;
using signoff::ToleranceReport;
using signoff::Verdict;

void Write(std::string& out, const Json& value) {
  if (value.is_object()) {
    out += '{';
    bool first = true;
    for (const auto& [key, item] : value.items()) {
      if (!first) out += ", ";
      first = false;
      AppendJsonString(out, key);
      out += ": ";
      Write(out, item);
    }
    out += '}';
  } else if (value.is_array()) {
    out += '[';
    for (std::size_t k = 0; k < value.size(); ++k) {
      if (k) out += ", ";
      Write(out, value[k]);
    }
    out += ']';
  } else {
    AppendJsonString(out, value.get_ref<const std::string&>());
  }
}

Json CheckNames(const std::vector<CheckId>& ids) {
  Json names = Json::array();
  for (CheckId id : ids) names.push_back(signoff::CheckName(id));
  return names;
}

Json CheckJson(const CheckReport& report, const NumberTexts& Text) {
  Json checks = Json::array();
  for (const signoff::CheckResult& r : report) {
    Json item = {{"name", signoff::CheckName(r.id)},
                 {"value", Text(r.value)},
                 {"limit", Text(r.limit)},
                 {"unit", signoff::CheckUnit(r.id)},
                 {"verdict", signoff::VerdictName(r.verdict)}};
    if (r.verdict == Verdict::NotComputed || r.verdict == Verdict::NotChecked) item["reason"] = r.reason;
    if (r.hint) {
      item["hint"] = {{"change", r.hint->change}, {"relation", r.hint->relation}, {"value", Text(r.hint->value)}};
    }
    if (r.stock) item["stock"] = {{"kind", signoff::KindName(r.stock->kind)}, {"rating_v", Text(r.stock->rating_v)}};
    checks.push_back(std::move(item));
  }
  return checks;
}

Json SnapJson(const SnapReport& report, const NumberTexts& Text) {
  if (!report.reason.empty()) return Json::array({Json{{"reason", report.reason}}});
  Json kept = Json::array();
  for (const SnapCandidate& c : report.kept) {
    Json item = Json::object();
    for (const signoff::CandidatePartInfo& part : signoff::kCandidatePartTable) {
      item[std::string(part.name)] = signoff::CandidatePartText(part, c, Text.format);
    }
    for (int k = 0; k < signoff::kVerificationResults; ++k) {
      item[std::string(Name(static_cast<Field>(static_cast<int>(Field::zRup) + k)))] =
          c.verification[static_cast<std::size_t>(k)];
    }
    item["cc_error_pct"] = Text(c.cc_error_pct);
    item["vo_error_pct"] = Text(c.vo_error_pct);
    item["flux_margin_pct"] = Text(c.flux_margin_pct);
    item["failed"] = CheckNames(c.failed);
    item["level"] = std::to_string(report.level);
    if (!c.not_computed.empty()) {
      Json reasons = Json::object();
      for (const auto& [figure, reason] : c.not_computed) reasons[figure] = reason;
      item["not_computed"] = std::move(reasons);
    }
    kept.push_back(std::move(item));
  }
  return kept;
}

Json SpreadJson(const Spread& s, const NumberTexts& Text) {
  Json out;
  if (s.nominal_vbmax) {
    out["nominal_vbmin"] = Text(s.nominal);
    out["nominal_vbmax"] = Text(*s.nominal_vbmax);
  } else {
    out["nominal"] = Text(s.nominal);
  }
  out["worst_min"] = Text(s.worst_min);
  out["worst_max"] = Text(s.worst_max);
  out["mean"] = Text(s.mean);
  out["stdev"] = Text(s.stdev);
  out["q_low"] = Text(s.q_low);
  out["q_high"] = Text(s.q_high);
  Json counts = Json::array();
  for (int c : s.histogram.counts) counts.push_back(std::to_string(c));
  out["histogram"] = {{"low", Text(s.histogram.low)}, {"high", Text(s.histogram.high)}, {"counts", std::move(counts)}};
  return out;
}

Json ToleranceJson(const ToleranceReport& report, const NumberTexts& Text) {
  if (!report.reason.empty()) return {{"reason", report.reason}};
  return {{"samples", std::to_string(report.samples)},
          {"seed", std::to_string(report.seed)},
          {"Io", SpreadJson(report.io, Text)},
          {"Vo", SpreadJson(report.vo, Text)},
          {"B", SpreadJson(report.b, Text)},
          {"yield_pct", Text(report.yield_pct)},
          {"fails",
           {{"cc", std::to_string(report.fails.cc)},
            {"vo", std::to_string(report.fails.vo)},
            {"flux", std::to_string(report.fails.flux)}}},
          {"failed_checks", CheckNames(report.failed_checks)}};
}

}  // namespace

Json FieldsJson(const FieldSet& fields) {
  Json texts = Json::object();
  for (const FieldInfo& info : kFieldTable) texts[std::string(info.name)] = fields.ReadText(info.field);
  return texts;
}

// A text of printable ASCII without quote or backslash, as every number
// text is, stands in JSON as it is between quotes; any other text is escaped
// by the JSON library. Checked in one pass without branches, copied in one
// piece.
void AppendJsonString(std::string& out, std::string_view text) {
  unsigned escaped = 0;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    escaped |= static_cast<unsigned>(c - 0x20u > 0x7Eu - 0x20u) | (c == '"') | (c == '\\');
  }
  if (escaped != 0) {
    out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  const std::size_t at = out.size();
  out.resize(at + text.size() + 2);
  char* quoted = out.data() + at;
  quoted[0] = '"';
  std::copy(text.begin(), text.end(), quoted + 1);
  quoted[text.size() + 1] = '"';
}

std::string JsonLine(const Json& value) {
  std::string out;
  out.reserve(1024);
  Write(out, value);
  return out;
}

// The texts copied from where the field set holds them, without the tree of
// FieldsJson; Write gives the same line from that tree.
void AppendFieldsJson(std::string& out, const FieldSet& fields) {
  std::string scratch;
  out += '{';
  for (const FieldInfo& info : kFieldTable) {
    if (info.field != kFieldTable.front().field) out += ", ";
    AppendJsonString(out, info.name);
    out += ": ";
    AppendJsonString(out, fields.ViewText(info.field, scratch));
  }
  out += '}';
}

std::string FieldsAsJson(const FieldSet& fields) {
  std::string out;
  out.reserve(1024);
  AppendFieldsJson(out, fields);
  return out;
}

Json ReportsJson(const FieldSet& fields, const Reports& reports) {
  Json answer;
  answer["fields"] = FieldsJson(fields);
  const NumberTexts texts{fields.Format()};
  if (reports.check) {
    answer["check"] = CheckJson(*reports.check, texts);
    if (reports.build) AppendBuildChecks(answer["check"], *reports.build, texts.format);
    const CheckCounts counts = CountChecks(*reports.check, reports.build);
    answer["summary"] = {{"pass", std::to_string(counts.pass)},
                         {"fail", std::to_string(counts.fail)},
                         {"not_checked", std::to_string(counts.not_checked)},
                         {"not_computed", std::to_string(counts.not_computed)},
                         {"text", SummaryText(counts)}};
  }
  if (reports.snap) answer["snap"] = SnapJson(*reports.snap, texts);
  if (reports.tolerance) answer["tolerance"] = ToleranceJson(*reports.tolerance, texts);
  if (reports.build) answer["build"] = BuildJson(*reports.build, texts.format);
  if (reports.core_loss) answer["core_loss"] = CoreLossJson(*reports.core_loss, texts.format);
  return answer;
}

Json StoppedJson(const std::vector<StoppedChain>& stopped) {
  Json chains = Json::array();
  for (const StoppedChain& chain : stopped) {
    Json item = {
        {"operation", chain.operation}, {"step", Name(chain.stop.step)}, {"cause", CauseName(chain.stop.cause)}};
    if (chain.stop.operand) item["operand"] = Name(*chain.stop.operand);
    item["message"] = chain.message;
    chains.push_back(std::move(item));
  }
  return chains;
}

std::string AnswerAsJson(const FieldSet& fields, const Reports& reports, bool explain) {
  std::string out;
  AppendAnswerJson(out, fields, reports, explain);
  return out;
}

void AppendAnswerJson(std::string& out, const FieldSet& fields, const Reports& reports, bool explain) {
  const bool stopped = explain && !reports.stopped.empty();
  if (!reports.Any() && !stopped) return AppendFieldsJson(out, fields);
  Json answer = reports.Any() ? ReportsJson(fields, reports) : FieldsJson(fields);
  if (stopped) answer["stopped"] = StoppedJson(reports.stopped);
  Write(out, answer);
}

void AppendErrorJson(std::string& out, std::string_view message) {
  out += "{\"error\": ";
  AppendJsonString(out, message);
  out += '}';
}

}  // namespace psr::app
