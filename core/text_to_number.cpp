#include "text_to_number.hpp"

#include <cstdint>
#include <string>

#include "errors.hpp"
#include "power_of_ten.hpp"

namespace psr {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Above this, v * 10 + 9 no longer fits in 64 bits, so the exact integer
// accumulation hands over to extended arithmetic (which then rounds).
constexpr std::uint64_t kExactAccumulationLimit = (UINT64_MAX - 9) / 10;

// The decimal digits of a number, accumulated as v <- v * 10 + digit with
// every operation rounded to extended precision. While v stays below 2^64
// every step is exact, so a plain integer does the same work faster.
class DigitAccumulator {
 public:
  void Add(int digit) {
    if (!in_extended_) {
      if (exact_ <= kExactAccumulationLimit) {
        exact_ = exact_ * 10 + static_cast<std::uint64_t>(digit);
        return;
      }
      value_ = ExtFromUint64(exact_);
      in_extended_ = true;
    }
    value_ = ExtAdd(ExtMul(value_, kExtTen, flags_), ExtFromUint64(static_cast<std::uint64_t>(digit)), flags_);
  }

  Extended Value() const { return in_extended_ ? value_ : ExtFromUint64(exact_); }
  unsigned& Flags() { return flags_; }

 private:
  std::uint64_t exact_ = 0;
  Extended value_{};
  bool in_extended_ = false;
  unsigned flags_ = 0;
};

}  // namespace

std::optional<Extended> ParseDecimal(std::string_view text, char separator) {
  const std::size_t size = text.size();
  std::size_t i = 0;

  // 1. Leading blanks (U+0020 only).
  while (i < size && text[i] == ' ') ++i;

  // 2. One optional sign.
  bool negative = false;
  if (i < size && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  // 3. Integer digits, then the separator and fraction digits. Together they
  //    must take at least one character.
  DigitAccumulator digits;
  bool took_mantissa = false;
  std::int64_t fraction_digits = 0;
  while (i < size && IsDigit(text[i])) {
    digits.Add(text[i] - '0');
    took_mantissa = true;
    ++i;
  }
  if (i < size && text[i] == separator) {
    took_mantissa = true;
    ++i;
    while (i < size && IsDigit(text[i])) {
      digits.Add(text[i] - '0');
      ++fraction_digits;
      ++i;
    }
  }
  if (!took_mantissa) return std::nullopt;

  // 4. Optional exponent; no digits means 0. Digits stop being taken once the
  //    running value reaches kExponentDigitLimit; any left over end the number.
  std::int64_t exponent = 0;
  if (i < size && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponent_negative = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) {
      exponent_negative = text[i] == '-';
      ++i;
    }
    while (i < size && IsDigit(text[i]) && exponent < kExponentDigitLimit) {
      exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (exponent_negative) exponent = -exponent;
  }

  // 5. Trailing blanks, then the end of the text.
  while (i < size && text[i] == ' ') ++i;
  if (i != size) return std::nullopt;

  // 6. The digits as one integer, scaled by 10^(exponent - fraction digits).
  //    A value beyond the extended range means the text is not a number.
  Extended value = ScaleByPowerOfTen(digits.Value(), exponent - fraction_digits, digits.Flags());
  if (digits.Flags() & (kExtOverflow | kExtInvalid | kExtZeroDivide)) return std::nullopt;
  return negative ? ExtNegate(value) : value;
}

std::string WithSeparator(std::string_view text, char from, char to) {
  std::string moved(text);
  if (from == to || !ParseDecimal(text, from)) return moved;
  // A number text holds its separator at most once.
  if (const std::size_t at = moved.find(from); at != std::string::npos) moved[at] = to;
  return moved;
}

bool ReadsOnlyWith(std::string_view text, char from, char to) {
  return from != to && !ParseDecimal(text, from) && ParseDecimal(text, to);
}

Extended StrToFloat(std::string_view text, NumberFormat format) {
  if (std::optional<Extended> value = ParseDecimal(text, format.decimal_separator)) return *value;
  throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

}  // namespace psr
