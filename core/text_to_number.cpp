#include "text_to_number.hpp"

#include <cstdint>
#include <string>

#include "digit_words.hpp"
#include "errors.hpp"
#include "power_of_ten.hpp"
#include "small_power_of_ten.hpp"

namespace psr {
namespace {

using digit_words::AllDigits;
using digit_words::EightDigitsValue;
using digit_words::FourDigits;
using digit_words::FourDigitsValue;
using digit_words::LoadEight;
using digit_words::LoadFour;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Up to this many significant digits the digit integer is below 10^19 and
// so below 2^64: it is an exact integer, whichever way it is accumulated.
constexpr std::size_t kExactDigits = 19;

// Above this, v * 10 + 9 no longer fits in 64 bits, so the exact integer
// accumulation hands over to extended arithmetic (which then rounds).
constexpr std::uint64_t kExactAccumulationLimit = (UINT64_MAX - 9) / 10;

// The index of the first character from i on that is not a digit.
std::size_t SkipDigits(std::string_view text, std::size_t i) {
  while (i + 8 <= text.size() && AllDigits(LoadEight(text.data() + i))) i += 8;
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

// The digits from p on, appended to v as v <- v * 10 + digit (modulo 2^64)
// one at a time. Returns the first character that is not a digit.
[[gnu::always_inline]] inline const char* AccumulateEachDigit(const char* p, const char* end, std::uint64_t& v) {
  for (; p != end; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (digit > 9) break;
    v = v * 10 + digit;
  }
  return p;
}

// AccumulateEachDigit, eight digits at a time while eight are there, then
// four at once if four are there.
[[gnu::always_inline]] inline const char* AccumulateDigits(const char* p, const char* end, std::uint64_t& v) {
  while (end - p >= 8) {
    const std::uint64_t word = LoadEight(p);
    if (!AllDigits(word)) break;
    v = v * 100'000'000 + EightDigitsValue(word);
    p += 8;
  }
  if (end - p >= 4) {
    const std::uint64_t word = LoadFour(p);
    if (FourDigits(word)) {
      v = v * 10'000 + FourDigitsValue(word);
      p += 4;
    }
  }
  return AccumulateEachDigit(p, end, v);
}

// Texts made of an optional sign, at most kExactDigits digits with or
// without the separator, and an optional exponent of at most three digits,
// with nothing else, whose value is not zero and whose decimal exponent is
// below 32 in size: what people type, and what FloatToStr writes for
// magnitudes from about 1e-13 to 1e31. Their digits form an exact integer,
// read in one pass and scaled by one rounded product or quotient. Nothing
// for any other text; the general reading then decides.
[[gnu::always_inline]] inline std::optional<Extended> ReadShortNumber(std::string_view text, char separator) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin;
  if (p != end && *p == ' ') return std::nullopt;  // leading blanks, or a blank separator
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';

  // The integer part is mostly short: a word of eight would seldom fill.
  std::uint64_t digits = 0;
  const char* const integer_start = p;
  p = AccumulateEachDigit(p, end, digits);
  std::ptrdiff_t digit_count = p - integer_start;
  std::int64_t fraction_digits = 0;
  if (p != end && *p == separator) {
    const char* const fraction_start = ++p;
    p = AccumulateDigits(p, end, digits);
    fraction_digits = p - fraction_start;
    digit_count += fraction_digits;
  }
  if (digit_count == 0 || digit_count > static_cast<std::ptrdiff_t>(kExactDigits)) return std::nullopt;

  // Up to three exponent digits the running value stays below
  // kExponentDigitLimit, so all of them are taken.
  std::int64_t exponent = 0;
  if (p != end && (*p == 'E' || *p == 'e')) {
    bool exponent_negative = false;
    if (++p != end && (*p == '+' || *p == '-')) exponent_negative = *p++ == '-';
    for (const char* const stop = end - p > 3 ? p + 3 : end; p != stop && IsDigit(*p); ++p) {
      exponent = exponent * 10 + (*p - '0');
    }
    if (exponent_negative) exponent = -exponent;
  }
  if (p != end) return std::nullopt;

  // A zero, or a decimal exponent of 32 or more in size (up to three
  // roundings, possibly out of range), is left to the general reading.
  const std::int64_t k = exponent - fraction_digits;
  if (digits == 0 || k <= -32 || k >= 32) return std::nullopt;
  const Extended integer = ExtFromUint64(digits);
  unsigned flags = 0;  // stays 0: the product and the quotient lie far inside the range
  return ScaleBySmallPowerOfTen(negative ? ExtNegate(integer) : integer, static_cast<int>(k), flags);
}

// A number text split as the syntax takes it.
struct NumberParts {
  bool negative = false;
  std::string_view integer_digits;
  std::string_view fraction_digits;
  std::int64_t exponent = 0;  // with its sign; 0 without one
};

std::optional<NumberParts> SplitNumber(std::string_view text, char separator) {
  const std::size_t size = text.size();
  std::size_t i = 0;
  NumberParts parts;

  // 1. Leading blanks (U+0020 only).
  while (i < size && text[i] == ' ') ++i;

  // 2. One optional sign.
  if (i < size && (text[i] == '+' || text[i] == '-')) {
    parts.negative = text[i] == '-';
    ++i;
  }

  // 3. Integer digits, then the separator and fraction digits. Together they
  //    must take at least one character.
  std::size_t end = SkipDigits(text, i);
  parts.integer_digits = text.substr(i, end - i);
  bool took_mantissa = end > i;
  i = end;
  if (i < size && text[i] == separator) {
    took_mantissa = true;
    end = SkipDigits(text, ++i);
    parts.fraction_digits = text.substr(i, end - i);
    i = end;
  }
  if (!took_mantissa) return std::nullopt;

  // 4. Optional exponent; no digits means 0. Digits stop being taken once the
  //    running value reaches kExponentDigitLimit; any left over end the number.
  if (i < size && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponent_negative = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) {
      exponent_negative = text[i] == '-';
      ++i;
    }
    while (i < size && IsDigit(text[i]) && parts.exponent < kExponentDigitLimit) {
      parts.exponent = parts.exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (exponent_negative) parts.exponent = -parts.exponent;
  }

  // 5. Trailing blanks, then the end of the text.
  while (i < size && text[i] == ' ') ++i;
  if (i != size) return std::nullopt;
  return parts;
}

// The digit integer of any length, accumulated as v <- v * 10 + digit with
// every operation rounded to extended precision. While v stays below 2^64
// every step is exact, so a plain integer does the same work faster.
Extended DigitByDigit(const NumberParts& parts, unsigned& flags) {
  std::uint64_t exact = 0;
  Extended value{};
  bool in_extended = false;
  for (std::string_view digits : {parts.integer_digits, parts.fraction_digits}) {
    for (char c : digits) {
      const auto digit = static_cast<std::uint64_t>(c - '0');
      if (!in_extended) {
        if (exact <= kExactAccumulationLimit) {
          exact = exact * 10 + digit;
          continue;
        }
        value = ExtFromUint64(exact);
        in_extended = true;
      }
      value = ExtAdd(ExtMul(value, kExtTen, flags), ExtFromUint64(digit), flags);
    }
  }
  return in_extended ? value : ExtFromUint64(exact);
}

// Any text by the rules step by step; kept out of line, so that the short
// reading in front of it stays small.
[[gnu::noinline]] std::optional<Extended> ReadAnyNumber(std::string_view text, char separator) {
  const std::optional<NumberParts> parts = SplitNumber(text, separator);
  if (!parts) return std::nullopt;

  // 6. The digits as one integer, scaled by 10^(exponent - fraction digits).
  //    A value beyond the extended range means the text is not a number.
  unsigned flags = 0;
  const Extended digits = DigitByDigit(*parts, flags);
  const std::int64_t k = parts->exponent - static_cast<std::int64_t>(parts->fraction_digits.size());
  const Extended value = ScaleByPowerOfTen(digits, k, flags);
  if (flags & (kExtOverflow | kExtInvalid | kExtZeroDivide)) return std::nullopt;
  return parts->negative ? ExtNegate(value) : value;
}

}  // namespace

// The result is built where it is returned: copying a value just stored in
// pieces into the caller's slot made the processor wait for the stores.
std::optional<Extended> ParseDecimal(std::string_view text, NumberFormat format) {
  std::optional<Extended> value = ReadShortNumber(text, format.decimal_separator);
  if (!value) value = ReadAnyNumber(text, format.decimal_separator);
  return value;
}

namespace {

// The number text with the separator of from replaced by that of to.
std::string MovedNumber(std::string_view text, NumberFormat from, NumberFormat to) {
  std::string moved(text);
  // A number text holds its separator at most once.
  if (const std::size_t at = moved.find(from.decimal_separator); at != std::string::npos) {
    moved[at] = to.decimal_separator;
  }
  return moved;
}

// Whether every part of the text between colons is a number in the
// format: a range's from:to:step (a setting's), or a number alone.
bool NumbersBetweenColons(std::string_view text, NumberFormat format) {
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(':', start);
    if (!ParseDecimal(text.substr(start, end == std::string_view::npos ? end : end - start), format)) return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

}  // namespace

std::string WithSeparator(std::string_view text, NumberFormat from, NumberFormat to) {
  if (from == to) return std::string(text);
  if (ParseDecimal(text, from)) return MovedNumber(text, from, to);
  if (from.decimal_separator == ':' || to.decimal_separator == ':' || !NumbersBetweenColons(text, from)) {
    return std::string(text);
  }
  std::string moved;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(':', start);
    moved += MovedNumber(text.substr(start, end == std::string_view::npos ? end : end - start), from, to);
    if (end == std::string_view::npos) return moved;
    moved += ':';
    start = end + 1;
  }
}

bool ReadsOnlyWith(std::string_view text, NumberFormat from, NumberFormat to) {
  if (from == to || from.decimal_separator == ':' || to.decimal_separator == ':') return false;
  return !NumbersBetweenColons(text, from) && NumbersBetweenColons(text, to);
}

Extended StrToFloat(std::string_view text, NumberFormat format) {
  if (std::optional<Extended> value = ParseDecimal(text, format)) return *value;
  throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

}  // namespace psr
