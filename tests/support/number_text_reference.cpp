#include "number_text_reference.hpp"

#include "power_of_ten.hpp"
#include "text_to_number.hpp"

namespace psr::reference {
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

constexpr std::uint64_t kTen17 = 100'000'000'000'000'000ULL;
constexpr std::uint64_t kTen18 = 1'000'000'000'000'000'000ULL;
constexpr std::uint64_t kTen15 = 1'000'000'000'000'000ULL;
constexpr int kSignificantDigits = 15;

// Fixed form for decimal exponents 1..15, fixed below one down to 0.0001,
// scientific form otherwise.
constexpr int kLargestFixedExponent = 15;
constexpr int kSmallestFixedExponent = -3;

// floor(e2 * log10(2)) + 1, with log10(2) approximated by 19728 / 65536.
// For |e2| <= 16446 the error of the approximation stays below 0.08, so the
// estimate is the decimal exponent or one less; the digit loop corrects it.
int EstimateDecimalExponent(int binary_exponent) {
  return static_cast<int>((static_cast<std::int64_t>(binary_exponent) * 19728) >> 16) + 1;
}

// Eighteen significant digits of a > 0, as an integer y with
// 10^17 <= y < 10^18, and the decimal exponent E with a ~ 0.d1d2... * 10^E.
//  1. y = round(a * 10^(18 - E)), scaled the way text is read, rounded to an
//     integer with ties to even.
//  2. If y reached 10^18, y = round(y / 10) and E grows by one.
//  3. If y is below 10^17, the estimate was too high: lower E and start over.
std::uint64_t EighteenDigits(Extended a, int& decimal_exponent) {
  static const Extended kUpper = ExtFromUint64(kTen18);
  static const Extended kLower = ExtFromUint64(kTen17);
  for (;;) {
    unsigned flags = 0;
    Extended y = ExtRoundToInteger(reference::ScaleByPowerOfTen(a, 18 - decimal_exponent, flags));
    while (ExtCompare(y, kUpper) >= 0) {
      y = ExtRoundToInteger(ExtDiv(y, kExtTen, flags));
      ++decimal_exponent;
    }
    if (ExtCompare(y, kLower) >= 0) {
      std::uint64_t digits = 0;
      ExtToUint64(y, digits);
      return digits;
    }
    --decimal_exponent;
  }
}

void AppendUnsigned(std::string& out, std::uint64_t value) {
  char buffer[20];
  int length = 0;
  do {
    buffer[length++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (length > 0) out.push_back(buffer[--length]);
}

}  // namespace

// |k| < 5120 splits into k mod 32, (k div 32) mod 16 and k div 512, at most
// three table entries applied in that order. A factor of exactly one is
// skipped: multiplying or dividing a finite value by it gives that value.
// Infinities and NaNs keep their value when |k| >= 5120 (10^k times
// infinity is infinity); below that they go through the operations.
Extended ScaleByPowerOfTen(Extended x, std::int64_t k, unsigned& flags) {
  if (k >= kScaleLimit || k <= -kScaleLimit) [[unlikely]] {
    if (ExtIsZero(x) || !ExtIsFinite(x)) return x;
    if (k < 0) return ExtZero(ExtIsNegative(x));
    flags |= kExtOverflow;
    return ExtInfinity(ExtIsNegative(x));
  }
  const auto n = static_cast<unsigned>(k < 0 ? -k : k);  // < 5120
  const unsigned small = n % 32;
  const unsigned medium = (n / 32) % 16;
  const unsigned large = n / 512;
  if (k >= 0) {
    if (small != 0) x = ExtMul(x, PowerOfTen(static_cast<int>(small)), flags);
    if (medium != 0) x = ExtMul(x, PowerOfTen(static_cast<int>(32 * medium)), flags);
    if (large != 0) x = ExtMul(x, PowerOfTen(static_cast<int>(512 * large)), flags);
  } else {
    if (small != 0) x = ExtDiv(x, PowerOfTen(static_cast<int>(small)), flags);
    if (medium != 0) x = ExtDiv(x, PowerOfTen(static_cast<int>(32 * medium)), flags);
    if (large != 0) x = ExtDiv(x, PowerOfTen(static_cast<int>(512 * large)), flags);
  }
  return x;
}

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
  Extended value = reference::ScaleByPowerOfTen(digits.Value(), exponent - fraction_digits, digits.Flags());
  if (digits.Flags() & (kExtOverflow | kExtInvalid | kExtZeroDivide)) return std::nullopt;
  return negative ? ExtNegate(value) : value;
}

// Loops for ever on an infinity or a NaN: only finite values are given to it.
std::string FormatDecimal(Extended x, char separator) {
  if (ExtIsZero(x)) return "0";
  std::string out;
  if (ExtIsNegative(x)) out.push_back('-');
  const Extended a = ExtAbs(x);

  int exponent = EstimateDecimalExponent(ExtBinaryExponent(a));
  const std::uint64_t y = EighteenDigits(a, exponent);

  // Round the eighteen digits to fifteen by the sixteenth digit alone: the
  // seventeenth and eighteenth are not consulted.
  std::uint64_t fifteen = y / 1000;
  if ((y / 100) % 10 >= 5) {
    ++fifteen;
    if (fifteen == kTen15) {
      fifteen = kTen15 / 10;
      ++exponent;
    }
  }

  // The digit string without trailing zeros.
  char digits[kSignificantDigits];
  int length = kSignificantDigits;
  for (int k = kSignificantDigits - 1; k >= 0; --k) {
    digits[k] = static_cast<char>('0' + fifteen % 10);
    fifteen /= 10;
  }
  while (length > 1 && digits[length - 1] == '0') --length;

  if (exponent > kLargestFixedExponent || exponent < kSmallestFixedExponent) {
    out.push_back(digits[0]);
    if (length > 1) {
      out.push_back(separator);
      out.append(digits + 1, digits + length);
    }
    out.push_back('E');
    const int shown = exponent - 1;
    if (shown < 0) out.push_back('-');
    AppendUnsigned(out, static_cast<std::uint64_t>(shown < 0 ? -shown : shown));
  } else if (exponent >= 1) {
    if (length <= exponent) {
      out.append(digits, digits + length);
      out.append(static_cast<std::size_t>(exponent - length), '0');
    } else {
      out.append(digits, digits + exponent);
      out.push_back(separator);
      out.append(digits + exponent, digits + length);
    }
  } else {
    out.push_back('0');
    out.push_back(separator);
    out.append(static_cast<std::size_t>(-exponent), '0');
    out.append(digits, digits + length);
  }
  return out;
}

}  // namespace psr::reference
