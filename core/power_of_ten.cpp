// Powers of ten from three small tables, and scaling by them.
#include "power_of_ten.hpp"

#include <array>
#include <cstddef>

#include "extended_divisor.hpp"
#include "small_power_of_ten.hpp"

namespace psr {
namespace {

#include "power_of_ten_table.inc"

// The tables again as divisors, with their reciprocals worked out by the
// compiler, so that scaling down divides without a division instruction.
template <std::size_t N>
constexpr std::array<ExtDivisor, N> AsDivisors(const Extended (&powers)[N]) {
  std::array<ExtDivisor, N> divisors{};
  for (std::size_t j = 0; j < N; ++j) divisors[j] = MakeExtDivisor(powers[j]);
  return divisors;
}
constexpr auto kDivisorsMedium = AsDivisors(kPowersOfTenMedium);
constexpr auto kDivisorsLarge = AsDivisors(kPowersOfTenLarge);

}  // namespace

constexpr std::array<ExtDivisor, 32> kSmallPowersOfTen = AsDivisors(kPowersOfTenSmall);

Extended PowerOfTen(int j) {
  if (j >= 0 && j < 32) return kPowersOfTenSmall[j];
  if (j > 0 && j < 512 && j % 32 == 0) return kPowersOfTenMedium[j / 32];
  if (j > 0 && j < kScaleLimit && j % 512 == 0) return kPowersOfTenLarge[j / 512];
  return kExtDefaultNaN;
}

// |k| < 5120 splits into k mod 32, (k div 32) mod 16 and k div 512, at most
// three table entries applied in that order. A factor of exactly one is
// skipped: multiplying or dividing a finite value by it gives that value.
// Infinities and NaNs keep their value when |k| >= 5120 (10^k times
// infinity is infinity); below that they go through the operations.
Extended ScaleByPowerOfTen(Extended x, std::int64_t k, unsigned& flags) {
  if (k > -32 && k < 32 && extended_bits::IsNormal(x)) [[likely]] {
    return ScaleBySmallPowerOfTen(x, static_cast<int>(k), flags);
  }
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
    if (small != 0) x = ExtMul(x, kPowersOfTenSmall[small], flags);
    if (medium != 0) x = ExtMul(x, kPowersOfTenMedium[medium], flags);
    if (large != 0) x = ExtMul(x, kPowersOfTenLarge[large], flags);
  } else {
    if (small != 0) x = ExtDivBy(x, kSmallPowersOfTen[small], flags);
    if (medium != 0) x = ExtDivBy(x, kDivisorsMedium[medium], flags);
    if (large != 0) x = ExtDivBy(x, kDivisorsLarge[large], flags);
  }
  return x;
}

}  // namespace psr
