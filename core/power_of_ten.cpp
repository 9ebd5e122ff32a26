// Powers of ten from three small tables, and scaling by them.
#include "power_of_ten.hpp"

namespace psr {
namespace {

#include "power_of_ten_table.inc"

}  // namespace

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
    if (small != 0) x = ExtDiv(x, kPowersOfTenSmall[small], flags);
    if (medium != 0) x = ExtDiv(x, kPowersOfTenMedium[medium], flags);
    if (large != 0) x = ExtDiv(x, kPowersOfTenLarge[large], flags);
  }
  return x;
}

}  // namespace psr
