#include "report_figures.hpp"

#include <set>
#include <string_view>

#include "text_to_number.hpp"

namespace psr::test {
namespace {

using nlohmann::json;

// The entries that hold words rather than figures (a hint's change and
// relation, the names of failed checks, the build's
// notes, sources, wires and winding sides, the kinds of stock parts, a core
// not chosen and why, the insulation reached and the line of the estimate,
// the loss model of a grade and of the core loss, its lines and whether
// they lie inside the measured range).
const std::set<std::string_view> kWordEntries = {
    "name",         "unit",          "verdict",    "reason",     "failed",        "change",  "relation",
    "not_computed", "notes",         "source",     "wire",       "failed_checks", "start",   "finish",
    "wire_kind",    "kind",          "part",       "core",       "why",           "reached", "passes",
    "leakage_from", "estimate_line", "insulation", "loss_model", "model",         "line",    "inside_measured_range",
    "outside"};
// The settings whose hints name a word (secondary_wire = tiw, core = E25/13/7).
const std::set<std::string_view> kWordSettings = {"core", "secondary_wire"};

// Every text under value is a number, or empty when missing_allowed says so.
std::optional<std::string> Figures(const json& value, const std::string& where, char separator,
                                   const std::set<std::string>& may_be_missing) {
  if (value.is_object()) {
    const bool word_hint = value.contains("change") && value["change"].is_string() &&
                           kWordSettings.count(value["change"].get_ref<const std::string&>()) != 0;
    for (const auto& [key, item] : value.items()) {
      // The build's core and insulation are objects of figures; a core not
      // chosen and the insulation reached are words.
      const bool figures = item.is_object() && (key == "core" || key == "insulation");
      if (kWordEntries.count(key) != 0 && !figures) continue;
      if (word_hint && key == "value") continue;
      if (auto bad = Figures(item, where + "." + key, separator, may_be_missing)) return bad;
    }
    return std::nullopt;
  }
  if (value.is_array()) {
    for (std::size_t k = 0; k < value.size(); ++k) {
      if (auto bad = Figures(value[k], where + "[" + std::to_string(k) + "]", separator, may_be_missing)) return bad;
    }
    return std::nullopt;
  }
  if (!value.is_string()) return where + " is not a text";
  const std::string& text = value.get_ref<const std::string&>();
  if (text.empty()) {
    const std::string key = where.substr(where.rfind('.') + 1);
    if (may_be_missing.count(key) != 0) return std::nullopt;
    return where + " is missing without a reason";
  }
  if (!ParseDecimal(text, NumberFormat{separator})) return where + " is '" + text + "', not a number text";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> BadReportFigure(const json& answer, char separator) {
  if (!answer.is_object()) return std::nullopt;
  if (answer.contains("check")) {
    for (const json& check : answer["check"]) {
      // A check not computed or not checked gives its reason; its value or limit may then be missing.
      const std::set<std::string> missing =
          check.contains("reason") ? std::set<std::string>{"value", "limit"} : std::set<std::string>{};
      if (auto bad = Figures(check, "check." + check.value("name", std::string("?")), separator, missing)) return bad;
    }
  }
  if (answer.contains("snap")) {
    for (const json& candidate : answer["snap"]) {
      std::set<std::string> missing;
      if (candidate.contains("not_computed")) {
        for (const auto& [figure, reason] : candidate["not_computed"].items()) missing.insert(figure);
      }
      if (auto bad = Figures(candidate, "snap", separator, missing)) return bad;
    }
  }
  if (answer.contains("tolerance")) {
    if (auto bad = Figures(answer["tolerance"], "tolerance", separator, {})) return bad;
  }
  if (answer.contains("build")) {
    if (auto bad = Figures(answer["build"], "build", separator, {})) return bad;
  }
  return std::nullopt;
}

}  // namespace psr::test
