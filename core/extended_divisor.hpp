// Division by a value known in advance, such as a power of ten from a table:
// the divisor is prepared once with the reciprocal of its significand, and
// each division then needs no division instruction.
#pragma once

#include <cstdint>

#include "extended.hpp"
#include "reciprocal_division.hpp"

namespace psr {

struct ExtDivisor {
  Extended value;
  std::uint64_t reciprocal;  // of value's significand; 0 when its integer bit is clear
};

constexpr ExtDivisor MakeExtDivisor(Extended d) {
  return {d, (d.significand >> 63) != 0 ? reciprocal_division::Reciprocal(d.significand) : 0};
}

// a / d.value: the same result and flags as ExtDiv(a, d.value, flags).
Extended ExtDivBy(Extended a, const ExtDivisor& d, unsigned& flags);

}  // namespace psr
