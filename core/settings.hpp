// Named settings: the row that describes one (its name, default text, unit,
// meaning and rule), the rules of the values it may take, and the one reader
// and writer of its texts. The sign-off and the build each keep a table of
// these rows under their own enum; the application finds a setting by name
// in the two, and every word, design file, profile, --help line and the page
// read and write settings through here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "number_format.hpp"
#include "result.hpp"
#include "table_rows.hpp"
#include "units.hpp"

namespace psr {

// The values a setting may take.
enum class Rule : std::uint8_t {
  Positive,      // a number > 0
  NonNegative,   // a number >= 0 (for ratings and limits: 0 means not checked)
  Share,         // a percentage in (0, 100]
  PartialShare,  // a percentage in [0, 100]
  Tolerance,     // a +- percentage in [0, 100)
  Temperature,   // degC in [-60, 150]
  Duty,          // a share of the period in [0, 1], or -1 (a sine)
  Signed,        // any number (a field whose sign is its direction)
  Layers,        // a number that is whole, from 0 to 10
  Samples,       // a whole number in 1 ... 1 000 000
  Seed,          // a whole number in 0 ... 2^53
  Series,        // 24, 48, 96 or 192
  Digits,        // a whole number in 1 ... 15
  Count,         // a whole number in 1 ... 1000
  PartName,      // a name of 1 to kMaxNameBytes bytes without control characters
  Choice,        // one of the row's words
  NameList,      // all, or names separated by commas, at most kMaxListBytes bytes
  Range,         // from:to:step, numbers with from > 0, to >= from, step > 0, at most kMaxRangeValues values
};

// What a rule reads a text as.
enum class RuleKind : std::uint8_t {
  Number,  // the text's number, rounded to a double
  Whole,   // the text's number when it is exactly a whole number, written back as a plain integer
  Name,    // the text itself
  Choice,  // one of the row's words
  Text,    // the text itself, of a form its rule reads (a list, a range)
};
constexpr RuleKind KindOf(Rule rule) {
  switch (rule) {
    case Rule::Samples:
    case Rule::Seed:
    case Rule::Series:
    case Rule::Digits:
    case Rule::Count: return RuleKind::Whole;
    case Rule::PartName: return RuleKind::Name;
    case Rule::Choice: return RuleKind::Choice;
    case Rule::NameList:
    case Rule::Range: return RuleKind::Text;
    default: return RuleKind::Number;
  }
}

inline constexpr std::size_t kMaxNameBytes = 64;
inline constexpr std::size_t kMaxListBytes = 4096;
inline constexpr std::size_t kMaxRangeValues = 1000;
inline constexpr std::string_view kAllNames = "all";  // the NameList that names every entry

struct Setting {
  std::string_view name;
  std::string_view default_text;  // a number with '.' as the decimal separator, or a word
  Unit unit;
  std::string_view meaning;
  Rule rule;
  // A Choice: its words, separated by single spaces ("split simple"). Any
  // other rule: the words it takes besides its values ("auto"), or none.
  std::string_view words = {};
};

// A row of a table of settings: the setting and the enumerator that names it.
template <typename Key>
struct SettingRow {
  Key key;
  Setting setting;
};

// What a setting's text reads as: a number (a whole number exactly), or a
// word (a name, one of a Choice's words, or a word a number rule takes
// besides its numbers).
using Value = std::variant<double, std::string>;

// The value of the text under the setting's rule, its numbers read with
// the format's separator; or why the text is refused: a one-line reason
// that quotes the text (without the setting's name).
Result<Value> ReadSetting(const Setting& setting, std::string_view text, NumberFormat format);
// A value that is a number already, under the setting's rule; the reason
// quotes the number in the format.
Result<Value> ReadSetting(const Setting& setting, double number, NumberFormat format);

// The names a NameList text holds, in its order; none for all.
std::vector<std::string> ListedNames(std::string_view text);
// The values from, from + step, ... up to to of a Range text that
// ReadSetting took in the format; none for any other text.
std::vector<double> RangeValues(std::string_view text, NumberFormat format);

// The text that ReadSetting reads back as the value: a whole number as its
// plain integer ("9007199254740991"), any other number with FloatToStr in
// the format, a word as it is.
std::string WriteSetting(const Setting& setting, const Value& value, NumberFormat format);

// The position of the word among the setting's words, or -1 when it is none.
constexpr int WordIndex(const Setting& setting, std::string_view word) {
  std::string_view rest = setting.words;
  for (int k = 0; !rest.empty(); ++k) {
    const std::size_t space = rest.find(' ');
    if (rest.substr(0, space) == word) return k;
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  }
  return -1;
}

// The word at the position among the setting's words; empty past the last.
constexpr std::string_view WordAt(const Setting& setting, int index) {
  std::string_view rest = setting.words;
  for (int k = 0; !rest.empty(); ++k) {
    const std::size_t space = rest.find(' ');
    if (k == index) return rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  }
  return {};
}

// The compile-time checks that every table of settings keeps, each table
// asserting each of them.
namespace setting_rows {

// The unit that a setting's name ends in: "_pct" %, "_khz" kHz, "_kohm"
// kOhm, ...; none for a name without one (a ratio, a count, a name).
constexpr Unit UnitOfName(std::string_view name) {
  constexpr std::array<std::pair<std::string_view, Unit>, 20> kEndings = {{
      {"_pct", Unit::Percent},
      {"_hz", Unit::Hertz},
      {"_khz", Unit::Kilohertz},
      {"_ms", Unit::Millisecond},
      {"_us", Unit::Microsecond},
      {"_ns", Unit::Nanosecond},
      {"_uf", Unit::Microfarad},
      {"_pf", Unit::Picofarad},
      {"_g", Unit::Gauss},
      {"_v", Unit::Volt},
      {"_mv", Unit::Millivolt},
      {"_ma", Unit::Milliampere},
      {"_ohm", Unit::Ohm},
      {"_mohm", Unit::Milliohm},
      {"_kohm", Unit::Kilohm},
      {"_mm", Unit::Millimetre},
      {"_a_mm2", Unit::AmperePerSquareMillimetre},
      {"_c", Unit::DegreeCelsius},
      {"_mt", Unit::Millitesla},
      {"_a_m", Unit::AmperePerMetre},
  }};
  for (const auto& [ending, unit] : kEndings) {
    if (name.ends_with(ending)) return unit;
  }
  return Unit::None;
}

// A table's row is a SettingRow or any row with its key and setting.
template <typename Row, std::size_t N>
constexpr bool InKeyOrder(const std::array<Row, N>& rows) {
  for (std::size_t i = 0; i < N; ++i) {
    if (rows[i].key != static_cast<decltype(rows[i].key)>(i)) return false;
  }
  return true;
}

template <typename Row, std::size_t N>
constexpr bool UniqueNames(const std::array<Row, N>& rows) {
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t j = i + 1; j < N; ++j) {
      if (rows[i].setting.name == rows[j].setting.name) return false;
    }
  }
  return true;
}

template <typename Row, std::size_t N>
constexpr bool UnitsMatchNames(const std::array<Row, N>& rows) {
  for (const Row& row : rows) {
    if (row.setting.unit != UnitOfName(row.setting.name)) return false;
  }
  return true;
}

// A Choice's words are two or more, any other rule's none or more, each
// after a single space but the first.
constexpr bool WordsAreWords(const Setting& s) {
  if (s.words.empty()) return s.rule != Rule::Choice;
  if (s.words.front() == ' ' || s.words.back() == ' ' || s.words.find("  ") != std::string_view::npos) return false;
  return s.rule != Rule::Choice || s.words.find(' ') != std::string_view::npos;
}

// A default in the form of its rule: a plain decimal or one of its words
// for a number, one of the words for a Choice, a name of its length for a
// name.
constexpr bool DefaultHasItsForm(const Setting& s) {
  switch (s.rule) {
    case Rule::PartName: return !s.default_text.empty() && s.default_text.size() <= kMaxNameBytes;
    case Rule::NameList:
    case Rule::Range: return !s.default_text.empty();
    case Rule::Choice: return WordIndex(s, s.default_text) >= 0;
    default: return table_rows::IsPlainDecimal(s.default_text) || WordIndex(s, s.default_text) >= 0;
  }
}

template <typename Row, std::size_t N>
constexpr bool RulesKeepTheirForms(const std::array<Row, N>& rows) {
  for (const Row& row : rows) {
    if (!WordsAreWords(row.setting) || !DefaultHasItsForm(row.setting)) return false;
  }
  return true;
}

// Whether a table holds numbers, each perhaps with words of its own (auto):
// no row has a rule for names or for a Choice's words.
template <typename Row, std::size_t N>
constexpr bool NumbersAndTheirWords(const std::array<Row, N>& rows) {
  for (const Row& row : rows) {
    const RuleKind kind = KindOf(row.setting.rule);
    if (kind == RuleKind::Name || kind == RuleKind::Choice || kind == RuleKind::Text) return false;
  }
  return true;
}

}  // namespace setting_rows
}  // namespace psr
