// Division of a 128-bit number by a 64-bit divisor with its top bit set,
// through a precomputed reciprocal of the divisor instead of a division
// instruction or the compiler's 128-bit division routine. The method is
// algorithm 4 of N. Möller and T. Granlund, "Improved division by invariant
// integers", IEEE Transactions on Computers 60 (2011) 165-175: one 64 x 64
// bit product and at most two corrections give the exact quotient and
// remainder. Internal to the core.
#pragma once

#include <cstdint>

#include "extended_bits.hpp"

namespace psr::reciprocal_division {

using extended_bits::U128;

// floor((2^128 - 1) / d) - 2^64 for a divisor d with bit 63 set: the
// reciprocal of d scaled by 2^128, less its leading bit, which is always set.
constexpr std::uint64_t Reciprocal(std::uint64_t d) { return static_cast<std::uint64_t>(~U128{0} / d); }

struct QuotientRemainder {
  std::uint64_t quotient;
  std::uint64_t remainder;
};

// (high * 2^64 + low) divided by d, for high < d and d with bit 63 set, so
// that the quotient fits in 64 bits; v is Reciprocal(d).
//  1. A first quotient from the high word and the reciprocal:
//     q = v * high + (high, low), taking its upper word plus one.
//  2. The remainder low - q * d, computed modulo 2^64, is exact up to a
//     multiple of d. If it exceeds the lower word of step 1's sum, q was one
//     too large: step back. That happens about as often as not, so the step
//     is taken by masks rather than a branch.
//  3. Rarely the remainder is still d or more: step forward.
constexpr QuotientRemainder DivideByReciprocal(std::uint64_t high, std::uint64_t low, std::uint64_t d,
                                               std::uint64_t v) {
  const U128 estimate = static_cast<U128>(v) * high + ((static_cast<U128>(high) << 64) | low);
  std::uint64_t q = static_cast<std::uint64_t>(estimate >> 64) + 1;
  std::uint64_t r = low - q * d;
  const std::uint64_t back = 0 - static_cast<std::uint64_t>(r > static_cast<std::uint64_t>(estimate));
  q += back;
  r += d & back;
  if (r >= d) [[unlikely]] {
    ++q;
    r -= d;
  }
  return {q, r};
}

}  // namespace psr::reciprocal_division
