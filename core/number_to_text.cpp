#include "number_to_text.hpp"

#include <cstdint>

#include "power_of_ten.hpp"

namespace psr {
namespace {

constexpr std::uint64_t kTen17 = 100'000'000'000'000'000ULL;
constexpr std::uint64_t kTen18 = 1'000'000'000'000'000'000ULL;
constexpr std::uint64_t kTen15 = 1'000'000'000'000'000ULL;
constexpr int kSignificantDigits = 15;

// The texts of the values that have no digits. No number text reads as them,
// so they can never pass for a number.
constexpr const char* kInfinityText = "INF";
constexpr const char* kNegativeInfinityText = "-INF";
constexpr const char* kNaNText = "NAN";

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
    Extended y = ExtRoundToInteger(ScaleByPowerOfTen(a, 18 - decimal_exponent, flags));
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

std::string FormatDecimal(Extended x, char separator) {
  // An infinity or a NaN has no decimal exponent: scaling it never brings
  // its digits into range, so it is named before the digit loop is reached.
  if (!ExtIsFinite(x)) {
    if (x.significand << 1 != 0) return kNaNText;  // bits below the integer bit: a NaN
    return ExtIsNegative(x) ? kNegativeInfinityText : kInfinityText;
  }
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

std::string FloatToStr(Extended x, NumberFormat format) { return FormatDecimal(x, format.decimal_separator); }

std::string FloatToStr(double x, NumberFormat format) {
  return FormatDecimal(ExtFromDouble(x), format.decimal_separator);
}

}  // namespace psr
