#include "general_format.hpp"

namespace psr::test {
namespace {

constexpr std::uint64_t kTen14 = 100'000'000'000'000ULL;
constexpr std::uint64_t kTen15 = 1'000'000'000'000'000ULL;
constexpr int kShownDigits = 15;
constexpr int kSmallestFixedExponent = -4;  // 0.0001

}  // namespace

std::string GeneralFormat(bool negative, std::uint64_t digits, int exponent, char separator) {
  if (digits == kTen15) {
    digits = kTen14;
    ++exponent;
  }
  std::string shown = std::to_string(digits);
  while (shown.size() > 1 && shown.back() == '0') shown.pop_back();
  const int length = static_cast<int>(shown.size());

  std::string out = negative ? "-" : "";
  if (exponent >= kShownDigits || exponent < kSmallestFixedExponent) {
    out += shown[0];
    if (length > 1) {
      out += separator;
      out += shown.substr(1);
    }
    out += 'E';
    out += std::to_string(exponent);
  } else if (exponent >= 0) {
    const int integer_digits = exponent + 1;
    if (length <= integer_digits) {
      out += shown;
      out.append(static_cast<std::size_t>(integer_digits - length), '0');
    } else {
      out += shown.substr(0, static_cast<std::size_t>(integer_digits));
      out += separator;
      out += shown.substr(static_cast<std::size_t>(integer_digits));
    }
  } else {
    out += '0';
    out += separator;
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += shown;
  }
  return out;
}

}  // namespace psr::test
