/*
 * Renders the calculator's fields and the optional check, snap and tolerance reports in two forms.
 * For JSON, each report becomes a tree of objects, arrays and strings that Write then prints; for
 * plain text, each report becomes rows of cells that Aligned sets in columns. Numbers are turned
 * into text before they enter either form, so both show the same digits. A snap or tolerance
 * report with a reason did not run, and its reason is then shown in place of the figures.
 */
#include "signoff_output.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "number_to_text.hpp"
#include "words.hpp"

namespace psr::cli {
namespace {

using Json = nlohmann::ordered_json;
using signoff::CheckId;
using signoff::CheckReport;
using signoff::SnapCandidate;
using signoff::SnapReport;
using signoff::Spread;
using signoff::ToleranceReport;
using signoff::Verdict;

std::string Text(double x) { return FloatToStr(x); }
// A missing value gives an empty text, which is what the JSON shows; the plain tables test for it
// first and print "-" instead.
std::string Text(const std::optional<double>& x) { return x ? FloatToStr(*x) : ""; }

// The verification results zRup ... zVod, with their field names.
Field VerificationField(int k) { return static_cast<Field>(static_cast<int>(Field::zRup) + k); }

// The separator goes in only once the list has content, so no failed checks give an empty text,
// which SnapLines shows as "none".
std::string FailedList(const SnapCandidate& c, std::string_view separator) {
  std::string list;
  for (CheckId id : c.failed) {
    if (!list.empty()) list += separator;
    list += signoff::CheckName(id);
  }
  return list;
}

// --- JSON -----------------------------------------------------------------

// Objects, arrays and strings, written with ", " and ": " like the fields' object.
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
    // Whatever is neither object nor array must be a string here: get_ref throws a type error on a
    // number, a boolean or null. The builders below therefore convert each number with Text or
    // std::to_string.
    AppendJsonString(out, value.get_ref<const std::string&>());
  }
}

Json CheckJson(const CheckReport& report) {
  // Starting from an explicit array makes an empty report print as []; a default Json is null,
  // which Write cannot print.
  Json checks = Json::array();
  for (const signoff::CheckResult& r : report) {
    // The library turns a brace list into an object when each element is a pair that starts with a
    // string; otherwise it becomes an array.
    Json item = {{"name", signoff::CheckName(r.id)},
                 {"value", Text(r.value)},
                 {"limit", Text(r.limit)},
                 {"unit", signoff::CheckUnit(r.id)},
                 {"verdict", signoff::VerdictName(r.verdict)}};
    // The key is present only for these two verdicts, so a reader of the JSON must not expect it
    // on every check.
    if (r.verdict == Verdict::NotComputed || r.verdict == Verdict::NotChecked) item["reason"] = r.reason;
    checks.push_back(std::move(item));
  }
  return checks;
}

Json SnapJson(const SnapReport& report) {
  // The reason is wrapped in a one-element array, so "snap" is an array whether or not the search
  // ran.
  if (!report.reason.empty()) return Json::array({Json{{"reason", report.reason}}});
  Json kept = Json::array();
  for (const SnapCandidate& c : report.kept) {
    Json item = {{"Np", std::to_string(c.np)}, {"Ns", std::to_string(c.ns)},       {"Nf", std::to_string(c.nf)},
                 {"Lp", Text(c.lp_mh)},        {"Rs", Text(c.rs_ohm)},             {"Rdown", Text(c.rdown_kohm)},
                 {"Rup", Text(c.rup_kohm)}};
    // Relies on c.verification holding its texts in the order of the Field values from zRup on: k
    // = 0 is zRup, k = 1 the field after it. The texts are passed on unchanged.
    for (int k = 0; k < signoff::kVerificationResults; ++k) item[std::string(Name(VerificationField(k)))] = c.verification[k];
    item["cc_error_pct"] = Text(c.cc_error_pct);
    item["vo_error_pct"] = Text(c.vo_error_pct);
    item["flux_margin_pct"] = Text(c.flux_margin_pct);
    Json failed = Json::array();
    for (CheckId id : c.failed) failed.push_back(signoff::CheckName(id));
    item["failed"] = std::move(failed);
    // Explains figures that have no value; the key is left out when there is nothing to explain.
    if (!c.not_computed.empty()) {
      Json reasons = Json::object();
      for (const auto& [figure, reason] : c.not_computed) reasons[figure] = reason;
      item["not_computed"] = std::move(reasons);
    }
    kept.push_back(std::move(item));
  }
  return kept;
}

Json SpreadJson(const Spread& s) {
  // Starts as null and becomes an object at the first assignment by key.
  Json out;
  // A quantity with two nominal values gets two keys in place of "nominal", so the key names tell
  // a reader which case applies.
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

Json ToleranceJson(const ToleranceReport& report) {
  // Here the reason stands in a plain object, not in an array as for snap, since a tolerance
  // result is itself one object.
  if (!report.reason.empty()) return {{"reason", report.reason}};
  return {{"samples", std::to_string(report.samples)},
          {"seed", std::to_string(report.seed)},
          {"Io", SpreadJson(report.io)},
          {"Vo", SpreadJson(report.vo)},
          {"yield_pct", Text(report.yield_pct)}};
}

// --- Plain text -----------------------------------------------------------

using Rows = std::vector<std::vector<std::string>>;

// Left-aligned columns two spaces apart; the last column is not padded.
std::string Aligned(const Rows& rows) {
  std::vector<std::size_t> width;
  for (const auto& row : rows) {
    // Rows may differ in length; the widths grow to fit the longest. Widths count bytes, so cells
    // line up only if each character takes one byte.
    if (width.size() < row.size()) width.resize(row.size(), 0);
    for (std::size_t k = 0; k < row.size(); ++k) width[k] = std::max(width[k], row[k].size());
  }
  std::string out;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t k = 0; k < row.size(); ++k) {
      line += row[k];
      // In a column 5 wide, a cell of 2 characters gets 5 - 2 + 2 = 5 spaces, so the next column
      // starts at offset 7 for every row.
      if (k + 1 < row.size()) line.append(width[k] - row[k].size() + 2, ' ');
    }
    // Empty cells at the end of a row would leave padding behind, so it is cut off. In a line of
    // spaces alone the search gives npos, and npos + 1 wraps to 0, which leaves an empty line.
    out += line.substr(0, line.find_last_not_of(' ') + 1);
    out += '\n';
  }
  return out;
}

std::string CheckLines(const CheckReport& report) {
  Rows rows = {{"check", "value", "limit", "unit", "verdict"}};
  for (const signoff::CheckResult& r : report) {
    std::string verdict(signoff::VerdictName(r.verdict));
    // The reason joins the last column, which is never padded, so a long one does not widen the
    // table. Unlike in the JSON, it is shown for any verdict that has one.
    if (!r.reason.empty()) verdict += ": " + r.reason;
    rows.push_back({std::string(signoff::CheckName(r.id)), r.value ? Text(*r.value) : "-",
                    r.limit ? Text(*r.limit) : "-", std::string(signoff::CheckUnit(r.id)), verdict});
  }
  return Aligned(rows);
}

std::string SnapLines(const SnapReport& report) {
  if (!report.reason.empty()) return "snap: not run: " + report.reason + "\n";
  std::string out = "snap: the best " + std::to_string(report.kept.size()) +
                    " candidates; the first is now in the verification panel\n";
  Rows rows = {{"#", "Np", "Ns", "Nf", "Lp/mH", "Rs/ohm", "Rdown/k", "Rup/k", "zf/kHz", "zBm/G", "cc_err/%", "vo_err/%",
                "flux_margin/%", "failed"}};
  // The inverse of VerificationField: zRup maps to index 0. Only fields of the verification
  // results may be passed, as the index is not checked.
  const auto at = [](const SnapCandidate& c, Field f) {
    return c.verification[static_cast<int>(f) - static_cast<int>(Field::zRup)];
  };
  // A figure that is missing shows as "-" and is listed below with why.
  const auto figure = [](const std::optional<double>& x) { return x ? Text(*x) : "-"; };
  // Collected apart from the rows and appended after the table, because such lines inside it would
  // break the columns.
  std::string missing;
  for (std::size_t k = 0; k < report.kept.size(); ++k) {
    const SnapCandidate& c = report.kept[k];
    const std::string failed = FailedList(c, ",");
    // The cells must keep the order and number of the header above; Aligned matches them by
    // position alone.
    rows.push_back({std::to_string(k + 1), std::to_string(c.np), std::to_string(c.ns), std::to_string(c.nf),
                    Text(c.lp_mh), Text(c.rs_ohm), Text(c.rdown_kohm), Text(c.rup_kohm), at(c, Field::zf),
                    at(c, Field::zBm), figure(c.cc_error_pct),
                    figure(c.vo_error_pct), figure(c.flux_margin_pct), failed.empty() ? "none" : failed});
    for (const auto& [name, reason] : c.not_computed) {
      // The number counts from 1 like the "#" column, so a line starting with "#2" explains the
      // second row.
      missing.append("#").append(std::to_string(k + 1)).append(" ").append(name);
      missing.append(" not computed: ").append(reason).append("\n");
    }
  }
  return out + Aligned(rows) + missing;
}

std::string HistogramLine(std::string_view name, const Spread& s) {
  // The 40 is fixed text, while the loop prints as many counts as the histogram holds; a change of
  // the bin count must be made here too.
  std::string line = std::string(name) + " histogram, 40 bins from " + Text(s.histogram.low) + " to " +
                     Text(s.histogram.high) + ":";
  for (int c : s.histogram.counts) {
    line += ' ';
    line += std::to_string(c);
  }
  line += '\n';
  return line;
}

std::string ToleranceLines(const ToleranceReport& report) {
  if (!report.reason.empty()) return "tolerance: not run: " + report.reason + "\n";
  std::string out = "tolerance: " + std::to_string(report.samples) + " draws, seed " + std::to_string(report.seed) +
                    ", yield " + Text(report.yield_pct) + " %\n";
  Rows rows = {{"quantity", "nominal", "worst_min", "worst_max", "mean", "stdev", "q_0.135%", "q_99.865%", "unit"}};
  // Takes the nominal as finished text because Io shows a range of two values in that cell and Vo
  // a single one.
  const auto row = [](std::string name, const std::string& nominal, const Spread& s, std::string unit) {
    return std::vector<std::string>{std::move(name), nominal, Text(s.worst_min), Text(s.worst_max), Text(s.mean),
                                    Text(s.stdev), Text(s.q_low), Text(s.q_high), std::move(unit)};
  };
  // A report without a reason must carry the second nominal value for Io, since it is dereferenced
  // without a test.
  rows.push_back(row("Io", Text(report.io.nominal) + " .. " + Text(*report.io.nominal_vbmax), report.io, "A"));
  rows.push_back(row("Vo", Text(report.vo.nominal), report.vo, "V"));
  out += Aligned(rows);
  out += "(Io nominal at VBmin .. VBmax)\n";
  return out + HistogramLine("Io", report.io) + HistogramLine("Vo", report.vo);
}

}  // namespace

std::string ParameterHelp() {
  Rows rows = {{"  parameter", "default", "unit", "meaning"}};
  for (const signoff::ParamInfo& info : signoff::kParamTable) {
    // The indent is part of the first cell, as in the header, so it counts towards the column's
    // width.
    rows.push_back({std::string("  ").append(info.name), std::string(info.default_text), std::string(info.unit),
                    std::string(info.meaning)});
  }
  return "\nSign-off parameters:\n" + Aligned(rows);
}

std::string AnswerAsJson(const FieldSet& fields, const Reports& reports) {
  std::string out;
  AppendAnswerJson(out, fields, reports);
  return out;
}

void AppendAnswerJson(std::string& out, const FieldSet& fields, const Reports& reports) {
  // Without reports the fields form the whole object, with no "fields" key around them.
  if (!reports.Any()) return AppendFieldsJson(out, fields);
  Json answer;
  Json field_texts;
  // The ordered JSON type keeps keys as inserted, so the fields appear in table order; the
  // library's default type would sort them by name.
  for (const FieldInfo& info : kFieldTable) field_texts[std::string(info.name)] = fields.ReadText(info.field);
  answer["fields"] = std::move(field_texts);
  // A report that was not asked for leaves no key at all, rather than an empty one.
  if (reports.check) answer["check"] = CheckJson(*reports.check);
  if (reports.snap) answer["snap"] = SnapJson(*reports.snap);
  if (reports.tolerance) answer["tolerance"] = ToleranceJson(*reports.tolerance);
  Write(out, answer);
}

std::string AnswerAsLines(const FieldSet& fields, const Reports& reports) {
  std::string out = FieldsAsLines(fields);
  // The leading line break puts a blank line between sections.
  if (reports.check) out.append("\n").append(CheckLines(*reports.check));
  if (reports.snap) out.append("\n").append(SnapLines(*reports.snap));
  if (reports.tolerance) out.append("\n").append(ToleranceLines(*reports.tolerance));
  return out;
}

}  // namespace psr::cli
