// Scaling an extended value by a power of ten, the way both number
// conversions do it: through a table of 10^j rounded to extended precision,
// applied as at most three roundings.
#pragma once

#include <cstdint>

#include "extended.hpp"

namespace psr {

// 10 * 512: the first exponent the three tables cannot reach, since
// 4608 + 480 + 31 = 5119. From there on scaling saturates to infinity or
// zero whatever x is; for extreme x that is a convention rather than the
// true product (the smallest subnormal times 10^5120 is about 3.6e169).
inline constexpr std::int64_t kScaleLimit = 5120;

// 10^j rounded to extended precision (to nearest, ties to even), for j in
// 0..31, in 32..480 by steps of 32, and in 512..4608 by steps of 512;
// elsewhere the default NaN. Exact up to 10^27.
Extended PowerOfTen(int j);

// x times 10^k:
//   k >= 0: if k >= 5120 the result is +-infinity with kExtOverflow set (for a
//   non-zero x; zero stays zero). Otherwise x * P(k mod 32), then, if
//   (k div 32) mod 16 != 0, * P(32 * ((k div 32) mod 16)), then, if
//   k div 512 != 0, * P(512 * (k div 512)); each product rounded, in this order.
//   k < 0: the same with |k|, dividing instead; if |k| >= 5120 the result is
//   a zero of x's sign.
// Faults of the operations are ORed into flags.
Extended ScaleByPowerOfTen(Extended x, std::int64_t k, unsigned& flags);

}  // namespace psr
