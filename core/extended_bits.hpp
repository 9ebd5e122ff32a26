// The unpacked form of extended values that the operations and the
// conversions share: the bit layout, the classes of encodings and the
// normalization of finite values. Internal to the core.
//
// A finite non-zero value is a 64-bit significand `sig` with bit 63 set and an
// exponent `exp` on the format's biased scale, which may fall below 1 for
// values in the subnormal range:
//   value = sig * 2^(exp - 16383 - 63).
#pragma once

#include <bit>
#include <cstdint>

#include "extended.hpp"

namespace psr::extended_bits {

__extension__ typedef unsigned __int128 U128;

inline constexpr std::uint64_t kIntegerBit = 0x8000000000000000;
inline constexpr std::uint64_t kQuietBit = 0x4000000000000000;  // set in quiet NaNs
inline constexpr std::uint64_t kHalf = 0x8000000000000000;      // 1/2 as a 64-bit fraction
inline constexpr std::uint32_t kExponentMask = 0x7FFF;

constexpr Extended Pack(bool negative, std::uint32_t exp, std::uint64_t sig) {
  return {sig, static_cast<std::uint16_t>((static_cast<std::uint32_t>(negative) << 15) | exp)};
}

struct Unpacked {
  std::uint64_t sig;  // bit 63 set
  std::int32_t exp;   // biased, below 1 for subnormal values
  bool negative;
};

// A normal value: exponent field 1..0x7FFE and the integer bit set. Both
// operands normal is the common case and skips all special handling.
inline bool IsNormal(Extended x) {
  return ((x.sign_exponent & kExponentMask) - 1u) < 0x7FFEu && (x.significand >> 63) != 0;
}

inline Unpacked UnpackNormal(Extended x) {
  return {x.significand, static_cast<std::int32_t>(x.sign_exponent & kExponentMask), ExtIsNegative(x)};
}

enum class Kind { kFinite, kZero, kInfinity, kNaN, kUnsupported };

// Unnormals (integer bit clear with a non-zero exponent field) and
// pseudo-infinities/NaNs (exponent field all ones, integer bit clear) are
// rejected by the x87 as invalid operands. Exponent field 0 with the integer
// bit set (a pseudo-denormal) is read like a subnormal.
inline Kind Classify(Extended x) {
  const std::uint32_t exp = x.sign_exponent & kExponentMask;
  const bool integer_bit = (x.significand >> 63) != 0;
  if (exp == kExtMaxBiasedExponent) {
    if (!integer_bit) return Kind::kUnsupported;
    return (x.significand << 1) != 0 ? Kind::kNaN : Kind::kInfinity;
  }
  if (exp == 0) return x.significand != 0 ? Kind::kFinite : Kind::kZero;
  return integer_bit ? Kind::kFinite : Kind::kUnsupported;
}

// A finite non-zero value of any encoding, with its significand shifted up
// until bit 63 is set. Exponent field 0 stands for 2^(1 - 16383).
inline Unpacked Normalize(Extended x) {
  const std::int32_t exp = static_cast<std::int32_t>(x.sign_exponent & kExponentMask);
  const int shift = std::countl_zero(x.significand);
  return {x.significand << shift, (exp == 0 ? 1 : exp) - shift, ExtIsNegative(x)};
}

// sig * 2^(e - 63), for sig with bit 63 set and e <= 63, rounded to an
// integer, to nearest with ties to even.
inline std::uint64_t RoundSignificandToInteger(std::uint64_t sig, std::int32_t e) {
  if (e >= 63) return sig;  // no fraction bits
  if (e < -1) return 0;     // below one half
  const U128 split = (static_cast<U128>(sig) << 64) >> (63 - e);
  const auto integer = static_cast<std::uint64_t>(split >> 64);
  const auto fraction = static_cast<std::uint64_t>(split);
  return integer + static_cast<std::uint64_t>(fraction > kHalf || (fraction == kHalf && (integer & 1) != 0));
}

inline bool IsSignalingNaN(Extended x) { return (x.significand & kQuietBit) == 0; }
inline Extended Quieted(Extended x) { return {x.significand | kQuietBit, x.sign_exponent}; }

}  // namespace psr::extended_bits
