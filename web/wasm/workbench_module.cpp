// The workbench's one way into the calculator: a JSON array of words in, the
// answer of the JSON Lines mode out; the decimal separator the texts use and
// the number rules under it; the sign-off parameters that the page offers;
// and psr-calc's own reader of design files.
#include <emscripten/bind.h>

#include <nlohmann/json.hpp>

#include <limits>
#include <optional>
#include <string>
#include <variant>

#include "decimal_separator.hpp"
#include "extended.hpp"
#include "text_to_number.hpp"
#include "bounded_file.hpp"
#include "design_file.hpp"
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

// The value of a number text with the current separator; NaN when the text
// is not a number (or lies beyond the double range).
double ReadNumber(const std::string& text) {
  const std::optional<psr::Extended> value = psr::ParseDecimal(text, psr::DecimalSeparator());
  unsigned flags = 0;
  const double x = value ? psr::ExtToDouble(*value, flags) : std::numeric_limits<double>::quiet_NaN();
  return flags & psr::kExtOverflow ? std::numeric_limits<double>::quiet_NaN() : x;
}

// Whether a design's decimal_separator entry names a separator at all.
bool UsableSeparator(const std::string& text) { return psr::IsUnambiguousSeparator(text); }

// A text written with the separator from, as the current separator writes it
// when it is a number; any other text as it is.
std::string WithCurrentSeparator(const std::string& text, const std::string& from) {
  return from.size() == 1 ? psr::WithSeparator(text, from[0], psr::DecimalSeparator()) : text;
}

// Whether moving the text from the separator from to the current one would
// change its meaning (no number with from, one with the current).
bool ChangesMeaning(const std::string& text, const std::string& from) {
  return from.size() == 1 && psr::ReadsOnlyWith(text, from[0], psr::DecimalSeparator());
}

// A design file's bytes read as psr-calc reads them: {"words": ["NAME=TEXT",
// ...]} with the texts under the current separator, or {"error": "why"}
// naming the entry at fault.
std::string ReadDesign(const std::string& bytes) {
  auto read = psr::cli::ReadDesign(bytes);
  if (const std::string* reason = std::get_if<std::string>(&read)) return nlohmann::json{{"error", *reason}}.dump();
  return nlohmann::json{{"words", std::get<psr::cli::DesignWords>(read).words}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The largest design file psr-calc reads by default, in bytes.
double MaxFileBytes() { return static_cast<double>(psr::cli::kDefaultMaxFileBytes); }

// Why psr-calc would refuse the word, or "" when it takes it.
std::string WordError(const std::string& word) {
  auto parsed = psr::cli::ParseWord(word);
  const auto* error = std::get_if<psr::cli::WordError>(&parsed);
  return error ? error->message : "";
}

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
  emscripten::function("readNumber", &ReadNumber);
  emscripten::function("usableSeparator", &UsableSeparator);
  emscripten::function("withCurrentSeparator", &WithCurrentSeparator);
  emscripten::function("parameters", &Parameters);
  emscripten::function("changesMeaning", &ChangesMeaning);
  emscripten::function("readDesign", &ReadDesign);
  emscripten::function("maxFileBytes", &MaxFileBytes);
  emscripten::function("wordError", &WordError);
}
