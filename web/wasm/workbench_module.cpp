// The workbench's one way into the calculator: a JSON array of words in, the
// answer of the JSON Lines mode out; the decimal separator the texts use; and
// the sign-off parameters that the page offers.
#include <emscripten/bind.h>

#include <nlohmann/json.hpp>

#include <string>

#include "decimal_separator.hpp"
#include "json_lines.hpp"
#include "parameters.hpp"

namespace {

// The page always wants to say why a calculation stopped: the answer ends with
// the "stopped" entry of --explain when one did.
std::string Answer(const std::string& words_json) { return psr::cli::AnswerJsonLine(words_json, /*explain=*/true); }

// Takes the first character of the text; the page offers '.' and ','.
void SetDecimalSeparator(const std::string& separator) {
  if (separator.size() == 1) psr::SetDecimalSeparator(separator[0]);
}

std::string DecimalSeparator() { return std::string(1, psr::DecimalSeparator()); }

// The parameters in table order: [{"name", "text" (the default, with '.'),
// "unit", "meaning"}, ...].
std::string Parameters() {
  nlohmann::json table = nlohmann::json::array();
  for (const psr::signoff::ParamInfo& info : psr::signoff::kParamTable) {
    table.push_back({{"name", info.name}, {"text", info.default_text}, {"unit", info.unit}, {"meaning", info.meaning}});
  }
  return table.dump();
}

}  // namespace

EMSCRIPTEN_BINDINGS(psr_workbench) {
  emscripten::function("answer", &Answer);
  emscripten::function("setDecimalSeparator", &SetDecimalSeparator);
  emscripten::function("decimalSeparator", &DecimalSeparator);
  emscripten::function("parameters", &Parameters);
}
