#include "plain_answer.hpp"

#include <algorithm>

#include "answer_json.hpp"
#include "build_plain.hpp"
#include "candidate_parts.hpp"
#include "check_summary.hpp"
#include "line_escape.hpp"
#include "text_table.hpp"

namespace psr::cli {
namespace {

using app::NumberTexts;
using signoff::CheckId;
using signoff::CheckReport;
using signoff::SnapCandidate;
using signoff::SnapReport;
using signoff::Spread;
using signoff::ToleranceReport;

// An empty list gives an empty string; the callers turn that into "none".
std::string CheckList(const std::vector<CheckId>& ids, std::string_view separator) {
  std::string list;
  for (CheckId id : ids) {
    if (!list.empty()) list += separator;
    list += signoff::CheckName(id);
  }
  return list;
}

// "zNp >= 158": what to change, the relation and the value.
std::string HintPhrase(const signoff::Hint& hint, const NumberTexts& Text) {
  return std::string(hint.change) + " " + std::string(hint.relation) + " " + Text(hint.value);
}

// The sign-off's checks, then the build's when a build was asked for.
std::string CheckLines(const CheckReport& report, const std::optional<magnetics::BuildReport>& build,
                       const NumberTexts& Text) {
  Rows rows = {{"check", "value", "limit", "unit", "verdict"}};
  for (const signoff::CheckResult& r : report) {
    std::string verdict(signoff::VerdictName(r.verdict));
    if (!r.reason.empty()) verdict += ": " + r.reason;
    if (r.stock)
      verdict += " (stock " + std::string(signoff::KindName(r.stock->kind)) + " " + Text(r.stock->rating_v) + " V)";
    if (r.hint) verdict += "; hint: " + HintPhrase(*r.hint, Text);
    rows.push_back({std::string(signoff::CheckName(r.id)), r.value ? Text(*r.value) : "-",
                    r.limit ? Text(*r.limit) : "-", std::string(signoff::CheckUnit(r.id)), verdict});
  }
  if (build) AppendBuildCheckRows(rows, *build, Text.format);
  return Aligned(rows) + "verdict: " + app::SummaryText(app::CountChecks(report, build)) + "\n";
}

std::string SnapLines(const SnapReport& report, const NumberTexts& Text) {
  if (!report.reason.empty()) return "snap: not run: " + report.reason + "\n";
  std::string out = "snap: search level " + std::to_string(report.level) + ", the best " +
                    std::to_string(report.kept.size()) + " candidates; the first is now in the verification panel\n";
  std::vector<std::string> heading = {"#"};
  for (const signoff::CandidatePartInfo& part : signoff::kCandidatePartTable) heading.emplace_back(part.column);
  heading.insert(heading.end(), {"zf/kHz", "zBm/G", "cc_err/%", "vo_err/%", "flux_margin/%", "failed"});
  Rows rows = {std::move(heading)};
  const auto at = [](const SnapCandidate& c, Field f) {
    return c.verification[static_cast<int>(f) - static_cast<int>(Field::zRup)];
  };
  // A figure that is missing shows as "-" and is listed below with why.
  const auto figure = [&Text](const std::optional<double>& x) { return x ? Text(*x) : "-"; };
  std::string missing;
  for (std::size_t k = 0; k < report.kept.size(); ++k) {
    const SnapCandidate& c = report.kept[k];
    const std::string failed = CheckList(c.failed, ",");
    std::vector<std::string> row = {std::to_string(k + 1)};
    for (const signoff::CandidatePartInfo& part : signoff::kCandidatePartTable) {
      row.push_back(signoff::CandidatePartText(part, c, Text.format));
    }
    row.insert(row.end(), {at(c, Field::zf), at(c, Field::zBm), figure(c.cc_error_pct), figure(c.vo_error_pct),
                           figure(c.flux_margin_pct), failed.empty() ? "none" : failed});
    rows.push_back(std::move(row));
    for (const auto& [name, reason] : c.not_computed) {
      missing.append("#").append(std::to_string(k + 1)).append(" ").append(name);
      missing.append(" not computed: ").append(reason).append("\n");
    }
  }
  return out + Aligned(rows) + missing;
}

std::string HistogramLine(std::string_view name, const Spread& s, const NumberTexts& Text) {
  std::string line =
      std::string(name) + " histogram, 40 bins from " + Text(s.histogram.low) + " to " + Text(s.histogram.high) + ":";
  for (int c : s.histogram.counts) {
    line += ' ';
    line += std::to_string(c);
  }
  line += '\n';
  return line;
}

std::string ToleranceLines(const ToleranceReport& report, const NumberTexts& Text) {
  if (!report.reason.empty()) return "tolerance: not run: " + report.reason + "\n";
  std::string out = "tolerance: " + std::to_string(report.samples) + " draws, seed " + std::to_string(report.seed) +
                    ", yield " + Text(report.yield_pct) + " %\n";
  Rows rows = {{"quantity", "nominal", "worst_min", "worst_max", "mean", "stdev", "q_0.135%", "q_99.865%", "unit"}};
  const auto row = [&Text](std::string name, const std::string& nominal, const Spread& s, std::string unit) {
    return std::vector<std::string>{std::move(name), nominal,       Text(s.worst_min), Text(s.worst_max), Text(s.mean),
                                    Text(s.stdev),   Text(s.q_low), Text(s.q_high),    std::move(unit)};
  };
  rows.push_back(row("Io", Text(report.io.nominal) + " .. " + Text(*report.io.nominal_vbmax), report.io, "A"));
  rows.push_back(row("Vo", Text(report.vo.nominal), report.vo, "V"));
  rows.push_back(row("B", Text(report.b.nominal) + " .. " + Text(*report.b.nominal_vbmax), report.b, "G"));
  out += Aligned(rows);
  out += "(Io and B nominal at VBmin .. VBmax)\n";
  const std::string failed = CheckList(report.failed_checks, ", ");
  out += "draws failing: cc " + std::to_string(report.fails.cc) + ", vo " + std::to_string(report.fails.vo) +
         ", flux " + std::to_string(report.fails.flux) + "; failed checks: " + (failed.empty() ? "none" : failed) +
         "\n";
  return out + HistogramLine("Io", report.io, Text) + HistogramLine("Vo", report.vo, Text) +
         HistogramLine("B", report.b, Text);
}

}  // namespace

std::string FieldsAsLines(const FieldSet& fields) {
  std::string out;
  for (const FieldInfo& info : kFieldTable) {
    out += info.name;
    out += '=';
    // Without the escape, a line break in a text would look like the start of another field.
    out += app::EscapeForLine(fields.ReadText(info.field));
    out += '\n';
  }
  return out;
}

std::string ParameterHelp() {
  Rows rows = {{"  parameter", "default", "unit", "meaning"}};
  for (const app::NamedSetting& named : app::kSettings) {
    const Setting& s = *named.setting;
    rows.push_back({std::string("  ").append(s.name), std::string(s.default_text), std::string(PlainText(s.unit)),
                    std::string(s.meaning)});
  }
  return "\nSign-off and build parameters:\n" + Aligned(rows);
}

std::string AnswerAsLines(const FieldSet& fields, const app::Reports& reports) {
  std::string out = FieldsAsLines(fields);
  const NumberTexts texts{fields.Format()};
  if (reports.check) out.append("\n").append(CheckLines(*reports.check, reports.build, texts));
  if (reports.snap) out.append("\n").append(SnapLines(*reports.snap, texts));
  if (reports.tolerance) out.append("\n").append(ToleranceLines(*reports.tolerance, texts));
  if (reports.build) out.append("\n").append(BuildLines(*reports.build, texts.format));
  if (reports.core_loss) out.append("\n").append(CoreLossLine(*reports.core_loss, texts.format));
  return out;
}

}  // namespace psr::cli
