// Extended precision arithmetic in software: the 80-bit format with a sign,
// a 15-bit biased exponent and a 64-bit significand with an explicit integer
// bit. Every operation rounds to nearest with ties to even and gives the same
// bits as an x87 unit set to 64-bit precision with all exceptions masked, on
// any processor and with any compiler. No global or thread state is touched:
// faults are reported through the flags argument, which only ever gains bits.
#pragma once

#include <bit>
#include <cstdint>

namespace psr {

struct Extended {
  std::uint64_t significand = 0;    // bit 63 is the explicit integer bit
  std::uint16_t sign_exponent = 0;  // bit 15: sign; bits 0..14: exponent, bias 16383

  friend bool operator==(const Extended&, const Extended&) = default;
};

// Fault flags, ORed into the caller's accumulator.
enum ExtFlag : unsigned {
  kExtInvalid = 1u << 0,     // 0/0, inf - inf, 0 * inf, inf / inf, a NaN operand
  kExtZeroDivide = 1u << 1,  // a finite non-zero value divided by zero
  kExtOverflow = 1u << 2,    // a rounded result beyond the target format's range
};

inline constexpr int kExtBias = 16383;
inline constexpr int kExtMaxBiasedExponent = 0x7FFF;  // infinities and NaNs

// The NaN an x87 gives for an invalid operation ("real indefinite").
inline constexpr Extended kExtDefaultNaN{0xC000000000000000, 0xFFFF};
// 10 = 1.25 * 2^3.
inline constexpr Extended kExtTen{0xA000000000000000, kExtBias + 3};

constexpr Extended ExtZero(bool negative) { return {0, static_cast<std::uint16_t>(negative ? 0x8000 : 0)}; }
constexpr Extended ExtInfinity(bool negative) {
  return {0x8000000000000000, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | kExtMaxBiasedExponent)};
}

// Exact conversions into the format.
Extended ExtFromDouble(double x);
inline Extended ExtFromUint64(std::uint64_t n) {
  if (n == 0) return ExtZero(false);
  const int shift = std::countl_zero(n);
  return {n << shift, static_cast<std::uint16_t>(kExtBias + 63 - shift)};
}

// The four operations, each rounded once to extended precision. On overflow
// the result is a signed infinity and kExtOverflow is set; a division of a
// non-zero value by zero gives a signed infinity and kExtZeroDivide; 0/0 and
// the other invalid cases give the default NaN and kExtInvalid. Underflow
// gives an extended subnormal or zero without a flag.
Extended ExtAdd(Extended a, Extended b, unsigned& flags);
Extended ExtSub(Extended a, Extended b, unsigned& flags);
Extended ExtMul(Extended a, Extended b, unsigned& flags);
Extended ExtDiv(Extended a, Extended b, unsigned& flags);

// Rounds to the nearest double, ties to even, subnormals included. A result
// beyond the largest finite double becomes a signed infinity and sets
// kExtOverflow.
double ExtToDouble(Extended x, unsigned& flags);

// Rounds to an integral value, to nearest with ties to even.
Extended ExtRoundToInteger(Extended x);

// For a finite integral value in [0, 2^64): stores it and returns true.
bool ExtToUint64(Extended x, std::uint64_t& out);

// Three-way comparison of finite values (-0 equals +0): -1, 0 or 1.
int ExtCompare(Extended a, Extended b);

inline bool ExtIsNegative(Extended x) { return (x.sign_exponent & 0x8000) != 0; }
inline bool ExtIsZero(Extended x) { return x.significand == 0 && (x.sign_exponent & 0x7FFF) == 0; }
inline bool ExtIsFinite(Extended x) { return (x.sign_exponent & 0x7FFF) != kExtMaxBiasedExponent; }
inline Extended ExtNegate(Extended x) { return {x.significand, static_cast<std::uint16_t>(x.sign_exponent ^ 0x8000)}; }
inline Extended ExtAbs(Extended x) { return {x.significand, static_cast<std::uint16_t>(x.sign_exponent & 0x7FFF)}; }

// For a finite non-zero x: the e with 2^e <= |x| < 2^(e+1), extended
// subnormals included.
int ExtBinaryExponent(Extended x);

}  // namespace psr
