#include "settings.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "extended.hpp"
#include "number_to_text.hpp"
#include "text_to_number.hpp"

namespace psr {
namespace {

constexpr double kMaxSamples = 1'000'000;
constexpr double kMaxSeed = 9'007'199'254'740'992.0;  // 2^53: every whole number up to it is a double
constexpr double kMaxDigits = 15;                     // the digits a number text shows
constexpr double kMaxCount = 1000;
constexpr double kLowestTemperatureC = -60;
constexpr double kHighestTemperatureC = 150;
constexpr double kMostLayers = 10;

// The largest whole value any rule takes (kMaxSeed) has 16 digits.
constexpr std::size_t kMaxWholeDigits = 16;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWhole(double x) { return std::floor(x) == x; }

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  quoted.append(text).append("'");
  return quoted;
}

// The exact value of a number text (one that ParseDecimal accepts with the
// separator) when it is a whole number of at most kMaxWholeDigits digits,
// read on its decimal digits rather than through rounding arithmetic.
//  1. The digits before and after the separator form one digit string D;
//     the value is D * 10^(exponent - fraction digits).
//  2. Trailing zeros of D move into the power of ten; no digits left is 0.
//  3. A negative power leaves a fraction; too many digits, a value beyond
//     every rule; a sign on a non-zero value, a negative number.
std::optional<std::uint64_t> ExactWhole(std::string_view text, char separator) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  std::string digits;
  std::int64_t power = 0;
  bool fraction = false;
  for (; i < text.size() && (IsDigit(text[i]) || text[i] == separator); ++i) {
    if (text[i] == separator) {
      fraction = true;
    } else {
      digits += text[i];
      if (fraction) --power;
    }
  }
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponent_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    std::int64_t exponent = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) exponent = exponent * 10 + (text[i] - '0');
    power += exponent_negative ? -exponent : exponent;
  }
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  while (!digits.empty() && digits.back() == '0') {
    digits.pop_back();
    ++power;
  }
  if (digits.empty()) return 0;
  if (power < 0 || negative || digits.size() + static_cast<std::size_t>(power) > kMaxWholeDigits) return std::nullopt;
  std::uint64_t value = 0;
  for (char d : digits) value = value * 10 + static_cast<std::uint64_t>(d - '0');
  for (std::int64_t k = 0; k < power; ++k) value *= 10;
  return value;
}

// The reason a number breaks the rule, or nothing when it keeps to it.
std::optional<std::string_view> Breaks(Rule rule, double x) {
  switch (rule) {
    case Rule::Positive:
      if (!(x > 0)) return "must be greater than 0";
      break;
    case Rule::NonNegative:
      if (!(x >= 0)) return "must not be negative";
      break;
    case Rule::Share:
      if (!(x > 0 && x <= 100)) return "must lie in (0, 100] percent";
      break;
    case Rule::PartialShare:
      if (!(x >= 0 && x <= 100)) return "must lie in [0, 100] percent";
      break;
    case Rule::Tolerance:
      if (!(x >= 0 && x < 100)) return "must lie in [0, 100) percent";
      break;
    case Rule::Temperature:
      if (!(x >= kLowestTemperatureC && x <= kHighestTemperatureC)) return "must lie in [-60, 150] degC";
      break;
    case Rule::Duty:
      if (!(x == -1 || (x >= 0 && x <= 1))) return "must lie in [0, 1], or be -1 for a sine";
      break;
    case Rule::Signed: break;
    case Rule::Layers:
      if (!(IsWhole(x) && x >= 0 && x <= kMostLayers)) return "must be a whole number from 0 to 10";
      break;
    case Rule::Samples:
      if (!(IsWhole(x) && x >= 1 && x <= kMaxSamples)) return "must be a whole number from 1 to 1000000";
      break;
    case Rule::Seed:
      if (!(IsWhole(x) && x >= 0 && x <= kMaxSeed)) return "must be a whole number from 0 to 9007199254740992";
      break;
    case Rule::Series:
      if (!(x == 24 || x == 48 || x == 96 || x == 192)) return "must be 24, 48, 96 or 192";
      break;
    case Rule::Digits:
      if (!(IsWhole(x) && x >= 1 && x <= kMaxDigits)) return "must be a whole number from 1 to 15";
      break;
    case Rule::Count:
      if (!(IsWhole(x) && x >= 1 && x <= kMaxCount)) return "must be a whole number from 1 to 1000";
      break;
    case Rule::PartName:
    case Rule::Choice:
    case Rule::NameList:
    case Rule::Range: break;
  }
  return std::nullopt;
}

bool HasControlCharacter(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  }
  return false;
}

// The parts of the text between the separator, empty ones included.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Why the text is no list of names: all, or names of NotAName's form
// separated by commas, the whole at most kMaxListBytes long.
std::optional<std::string> NotAList(std::string_view text) {
  if (text.empty()) return "an empty list";
  if (text.size() > kMaxListBytes) return "a list longer than 4096 bytes";
  if (HasControlCharacter(text)) return "a list with a control character";
  if (text == kAllNames) return std::nullopt;
  for (const std::string_view name : Split(text, ',')) {
    if (name.empty()) return Quoted(text) + " holds an empty name";
    if (name.size() > kMaxNameBytes) return Quoted(text) + " holds a name longer than 64 bytes";
  }
  return std::nullopt;
}

// A range's three numbers and how many values it holds, or why not.
struct RangeNumbers {
  double from, to, step;
  std::size_t count;
};
Result<RangeNumbers> ReadRange(std::string_view text, NumberFormat format) {
  const std::vector<std::string_view> parts = Split(text, ':');
  const std::string form = Quoted(text) + " is not from:to:step";
  if (parts.size() != 3) return Error{form};
  std::array<double, 3> x{};
  for (std::size_t k = 0; k < 3; ++k) {
    const std::optional<Extended> read = ParseDecimal(parts[k], format);
    unsigned flags = 0;
    if (read) x[k] = ExtToDouble(*read, flags);
    if (!read || (flags & kExtOverflow)) {
      return Error{form + ", three numbers with the decimal separator '" + format.decimal_separator + "'"};
    }
  }
  const auto [from, to, step] = x;
  if (!(from > 0)) return Error{Quoted(text) + " must start above 0"};
  if (!(to >= from)) return Error{Quoted(text) + " must not end below its start"};
  if (!(step > 0)) return Error{Quoted(text) + " must have a step greater than 0"};
  // The steps that fit, less a rounding's slack (0.3:0.9:0.1 holds 0.9).
  constexpr double kSlack = 1e-9;
  const double steps = std::floor((to - from) / step + kSlack);
  if (!(steps < static_cast<double>(kMaxRangeValues))) return Error{Quoted(text) + " holds more than 1000 values"};
  return RangeNumbers{from, to, step, static_cast<std::size_t>(steps) + 1};
}

// Why the text is no name: empty, too long, or with a control character.
std::optional<std::string_view> NotAName(std::string_view text) {
  if (text.empty()) return "an empty name";
  if (text.size() > kMaxNameBytes) return "a name longer than 64 bytes";
  if (HasControlCharacter(text)) return "a name with a control character";
  return std::nullopt;
}

// "must be a, b or c" for a Choice's words.
std::string ChoiceReason(const Setting& setting) {
  std::string reason = "must be ";
  std::string_view rest = setting.words;
  for (bool first = true; !rest.empty(); first = false) {
    const std::size_t space = rest.find(' ');
    if (!first) reason += space == std::string_view::npos ? " or " : ", ";
    reason += rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  }
  return reason;
}

// The number a text reads as under a number or whole rule.
Result<Value> ReadNumber(const Setting& setting, std::string_view text, NumberFormat format) {
  const char separator = format.decimal_separator;
  const std::optional<Extended> read = ParseDecimal(text, format);
  if (!read) return Error{Quoted(text) + " is not a number with the decimal separator '" + separator + "'"};
  unsigned flags = 0;
  double x = ExtToDouble(*read, flags);
  if (KindOf(setting.rule) == RuleKind::Whole) {
    // A text that is not exactly a whole number breaks the rule, whatever
    // double it rounds to, and so does one that no double holds exactly
    // (above 2^53, where every rule ends): NaN breaks every rule.
    const std::optional<std::uint64_t> whole = ExactWhole(text, separator);
    const bool exact = whole && static_cast<std::uint64_t>(static_cast<double>(*whole)) == *whole;
    x = exact ? static_cast<double>(*whole) : std::numeric_limits<double>::quiet_NaN();
  } else if (flags & kExtOverflow) {
    return Error{Quoted(text) + " lies beyond the double range"};
  }
  if (const std::optional<std::string_view> reason = Breaks(setting.rule, x)) {
    return Error{Quoted(text) + " " + std::string(*reason)};
  }
  return Value{x};
}

}  // namespace

Result<Value> ReadSetting(const Setting& setting, std::string_view text, NumberFormat format) {
  switch (KindOf(setting.rule)) {
    case RuleKind::Name:
      if (const std::optional<std::string_view> reason = NotAName(text)) return Error{std::string(*reason)};
      return Value{std::string(text)};
    case RuleKind::Choice:
      if (WordIndex(setting, text) < 0) return Error{Quoted(text) + " " + ChoiceReason(setting)};
      return Value{std::string(text)};
    case RuleKind::Text:
      if (setting.rule == Rule::NameList) {
        if (const std::optional<std::string> reason = NotAList(text)) return Error{*reason};
        return Value{std::string(text)};
      } else {
        Result<RangeNumbers> range = ReadRange(text, format);
        if (Error* error = ErrorOf(range)) return std::move(*error);
        return Value{std::string(text)};
      }
    case RuleKind::Number:
    case RuleKind::Whole:
      if (WordIndex(setting, text) >= 0) return Value{std::string(text)};
      return ReadNumber(setting, text, format);
  }
  return Error{Quoted(text) + " is not a value"};
}

Result<Value> ReadSetting(const Setting& setting, double number, NumberFormat format) {
  const std::string quoted = Quoted(FloatToStr(number, format));
  switch (KindOf(setting.rule)) {
    case RuleKind::Name: return Error{quoted + " is a number, not a name"};
    case RuleKind::Choice: return Error{quoted + " " + ChoiceReason(setting)};
    case RuleKind::Text:
      return Error{quoted + " is a number, not " + (setting.rule == Rule::Range ? "from:to:step" : "a list")};
    case RuleKind::Number:
    case RuleKind::Whole: break;
  }
  if (const std::optional<std::string_view> reason = Breaks(setting.rule, number)) {
    return Error{quoted + " " + std::string(*reason)};
  }
  return Value{number};
}

std::vector<std::string> ListedNames(std::string_view text) {
  std::vector<std::string> names;
  if (text == kAllNames) return names;
  for (const std::string_view name : Split(text, ',')) names.emplace_back(name);
  return names;
}

std::vector<double> RangeValues(std::string_view text, NumberFormat format) {
  const Result<RangeNumbers> range = ReadRange(text, format);
  std::vector<double> values;
  if (ErrorOf(range)) return values;
  const RangeNumbers& r = ValueOf(range);
  for (std::size_t k = 0; k < r.count; ++k) values.push_back(r.from + static_cast<double>(k) * r.step);
  return values;
}

std::string WriteSetting(const Setting& setting, const Value& value, NumberFormat format) {
  if (const std::string* word = std::get_if<std::string>(&value)) return *word;
  const double x = std::get<double>(value);
  // A whole rule's number is whole and within 0 ... 2^53.
  if (KindOf(setting.rule) == RuleKind::Whole) return std::to_string(static_cast<std::uint64_t>(x));
  return FloatToStr(x, format);
}

}  // namespace psr
