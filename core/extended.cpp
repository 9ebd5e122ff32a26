// Extended precision arithmetic in integer code. Each operation unpacks its
// operands, settles the special cases (zeros, infinities, NaNs and the
// encodings an x87 rejects), computes the exact result or enough of it to
// round, and hands it to RoundPack, the one place where results are rounded
// and packed.
//
// Internally a finite non-zero value is a 64-bit significand `sig` with bit 63
// set and an exponent `exp` on the format's biased scale, which may fall below
// 1 for values in the subnormal range:
//   value = sig * 2^(exp - 16383 - 63).
#include "extended.hpp"

#include <bit>
#include <utility>

namespace psr {
namespace {

__extension__ typedef unsigned __int128 U128;

constexpr std::uint64_t kIntegerBit = 0x8000000000000000;
constexpr std::uint64_t kQuietBit = 0x4000000000000000;  // set in quiet NaNs
constexpr std::uint64_t kHalf = 0x8000000000000000;      // 1/2 as a 64-bit fraction
constexpr std::uint32_t kExponentMask = 0x7FFF;

// Bit patterns of doubles: the exponent field, a quiet NaN's exponent and
// quiet bit, the 52 fraction bits, and the default NaN.
constexpr std::uint64_t kDoubleExponentMask = 0x7FF0000000000000;
constexpr std::uint64_t kDoubleQuietNaN = 0x7FF8000000000000;
constexpr std::uint64_t kDoubleFractionMask = 0x000FFFFFFFFFFFFF;
constexpr std::uint64_t kDoubleDefaultNaN = 0xFFF8000000000000;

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

inline bool IsSignalingNaN(Extended x) { return (x.significand & kQuietBit) == 0; }
inline Extended Quieted(Extended x) { return {x.significand | kQuietBit, x.sign_exponent}; }

// The NaN result when at least one operand is a NaN, chosen as the x87 does:
// a quiet NaN operand wins over a signaling one; between two of the same kind
// the larger significand wins, and on equal significands the positive one.
// A signaling NaN operand raises the invalid flag; the result is always quiet.
Extended PropagateNaN(Extended a, Kind ka, Extended b, Kind kb, unsigned& flags) {
  const bool a_signaling = ka == Kind::kNaN && IsSignalingNaN(a);
  const bool b_signaling = kb == Kind::kNaN && IsSignalingNaN(b);
  if (a_signaling || b_signaling) flags |= kExtInvalid;
  if (ka != Kind::kNaN) return Quieted(b);
  if (kb != Kind::kNaN) return Quieted(a);
  if (a_signaling != b_signaling) return a_signaling ? Quieted(b) : Quieted(a);
  const Extended qa = Quieted(a);
  const Extended qb = Quieted(b);
  if (qa.significand != qb.significand) return qa.significand > qb.significand ? qa : qb;
  return qa.sign_exponent < qb.sign_exponent ? qa : qb;
}

inline Extended Invalid(unsigned& flags) {
  flags |= kExtInvalid;
  return kExtDefaultNaN;
}

// v shifted right by `count` bits; if any 1 bit is shifted out, the lowest bit
// of the result is set, so that it still tells "exact" from "a little more".
inline U128 ShiftRightJam(U128 v, std::int32_t count) {
  if (count == 0) return v;
  if (count >= 128) return v != 0;
  return (v >> count) | ((v << (128 - count)) != 0);
}

inline int CountLeadingZeros(U128 v) {
  const auto high = static_cast<std::uint64_t>(v >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(v));
}

// Rounds (sig + rest / 2^64) * 2^(exp - 16383 - 63) to the format, to nearest
// with ties to even, and packs it; sig has bit 63 set. `rest` holds the bits
// below the significand, its lowest bit standing for any lower ones.
//   1. Normal range (exp 1..0x7FFE): add half an ulp, clear the last bit on an
//      exact tie; a carry out of the significand moves up one binade, which
//      may overflow to infinity.
//   2. Above: infinity with the overflow flag (round to nearest never gives
//      the largest finite value instead).
//   3. Below: shift right to the fixed exponent of the subnormals first, then
//      round once there, as the x87 does with underflow masked; a carry into
//      bit 63 yields the smallest normal value.
[[gnu::always_inline]] inline Extended RoundPack(bool negative, std::int32_t exp, std::uint64_t sig,
                                                 std::uint64_t rest, unsigned& flags) {
  if (static_cast<std::uint32_t>(exp - 1) < 0x7FFEu) [[likely]] {
    const std::uint64_t rounded = (sig + (rest >> 63)) & ~static_cast<std::uint64_t>(rest == kHalf);
    if (rounded != 0) [[likely]] return Pack(negative, static_cast<std::uint32_t>(exp), rounded);
    // sig was all ones and rounded up: the next power of two.
    if (exp + 1 < kExtMaxBiasedExponent) return Pack(negative, static_cast<std::uint32_t>(exp + 1), kIntegerBit);
  } else if (exp <= 0) {
    const U128 shifted = ShiftRightJam((static_cast<U128>(sig) << 64) | rest, 1 - exp);
    const auto low = static_cast<std::uint64_t>(shifted);
    const auto high = static_cast<std::uint64_t>(shifted >> 64);
    const std::uint64_t rounded = (high + (low >> 63)) & ~static_cast<std::uint64_t>(low == kHalf);
    return Pack(negative, static_cast<std::uint32_t>(rounded >> 63), rounded);
  }
  flags |= kExtOverflow;
  return ExtInfinity(negative);
}

[[gnu::always_inline]] inline Extended RoundPack(bool negative, std::int32_t exp, U128 sig, unsigned& flags) {
  return RoundPack(negative, exp, static_cast<std::uint64_t>(sig >> 64), static_cast<std::uint64_t>(sig), flags);
}

// a + b for finite non-zero values.
//   1. Order by magnitude so that a is the larger; the result takes its sign.
//   2. Align b to a's exponent in a 128-bit field, jamming what falls off.
//   3. Same signs: add with one spare bit on top; the sum has its leading bit
//      at 127 or 126. Opposite signs: subtract; only when the exponents differ
//      by at most one can many leading bits cancel, and then the alignment
//      was exact, so shifting left loses nothing.
[[gnu::always_inline]] inline Extended AddFinite(Unpacked a, Unpacked b, unsigned& flags) {
  if (a.exp < b.exp || (a.exp == b.exp && a.sig < b.sig)) std::swap(a, b);
  const std::int32_t distance = a.exp - b.exp;
  if (a.negative == b.negative) {
    const U128 sum = (static_cast<U128>(a.sig) << 63) + ShiftRightJam(static_cast<U128>(b.sig) << 63, distance);
    const int carry = static_cast<int>(sum >> 127);
    return RoundPack(a.negative, a.exp + carry, sum << (1 - carry), flags);
  }
  if (distance == 0 && a.sig == b.sig) return ExtZero(false);  // exact cancellation is +0 to nearest
  const U128 difference = (static_cast<U128>(a.sig) << 64) - ShiftRightJam(static_cast<U128>(b.sig) << 64, distance);
  const int shift = CountLeadingZeros(difference);
  return RoundPack(a.negative, a.exp - shift, difference << shift, flags);
}

// a * b for finite non-zero values: the 128-bit product of the significands
// has its leading bit at 127 or 126.
[[gnu::always_inline]] inline Extended MulFinite(bool negative, Unpacked a, Unpacked b, unsigned& flags) {
  const U128 product = static_cast<U128>(a.sig) * b.sig;
  const int top = static_cast<int>(product >> 127);
  return RoundPack(negative, a.exp + b.exp - kExtBias + top, product << (1 - top), flags);
}

// a / b for finite non-zero values.
//   1. Scale the dividend by 2^64, or by 2^63 when a.sig >= b.sig, so that
//      the 64-bit quotient q has bit 63 set.
//   2. The remainder r < b.sig decides the rounding: q + r/b.sig is rounded
//      like a significand whose lower bits say whether r/b.sig is above,
//      at or below one half, and whether it is zero.
[[gnu::always_inline]] inline Extended DivFinite(bool negative, Unpacked a, Unpacked b, unsigned& flags) {
  const int not_less = a.sig >= b.sig ? 1 : 0;
  const U128 dividend = static_cast<U128>(a.sig) << (64 - not_less);
  const auto quotient = static_cast<std::uint64_t>(dividend / b.sig);
  const std::uint64_t remainder = static_cast<std::uint64_t>(dividend) - quotient * b.sig;
  const std::uint64_t complement = b.sig - remainder;  // b.sig - r > 0
  const std::uint64_t rest = (remainder >= complement ? kHalf : 0) |
                             static_cast<std::uint64_t>(remainder != 0 && remainder != complement);
  return RoundPack(negative, a.exp - b.exp + kExtBias - 1 + not_less, quotient, rest, flags);
}

Extended AddSpecial(Extended a, Extended b, bool subtract, unsigned& flags) {
  const Kind ka = Classify(a);
  const Kind kb = Classify(b);
  if (ka == Kind::kUnsupported || kb == Kind::kUnsupported) return Invalid(flags);
  if (ka == Kind::kNaN || kb == Kind::kNaN) return PropagateNaN(a, ka, b, kb, flags);
  const bool a_negative = ExtIsNegative(a);
  const bool b_negative = ExtIsNegative(b) != subtract;
  if (ka == Kind::kInfinity || kb == Kind::kInfinity) {
    if (ka == kb && a_negative != b_negative) return Invalid(flags);  // inf - inf
    return ExtInfinity(ka == Kind::kInfinity ? a_negative : b_negative);
  }
  if (ka == Kind::kZero && kb == Kind::kZero) return ExtZero(a_negative && b_negative);
  // With one zero operand the other is the result; RoundPack gives its
  // canonical encoding.
  if (kb == Kind::kZero) {
    const Unpacked n = Normalize(a);
    return RoundPack(a_negative, n.exp, n.sig, 0, flags);
  }
  if (ka == Kind::kZero) {
    const Unpacked n = Normalize(b);
    return RoundPack(b_negative, n.exp, n.sig, 0, flags);
  }
  Unpacked nb = Normalize(b);
  nb.negative = b_negative;
  return AddFinite(Normalize(a), nb, flags);
}

Extended MulSpecial(Extended a, Extended b, unsigned& flags) {
  const Kind ka = Classify(a);
  const Kind kb = Classify(b);
  if (ka == Kind::kUnsupported || kb == Kind::kUnsupported) return Invalid(flags);
  if (ka == Kind::kNaN || kb == Kind::kNaN) return PropagateNaN(a, ka, b, kb, flags);
  const bool negative = ExtIsNegative(a) != ExtIsNegative(b);
  if (ka == Kind::kInfinity || kb == Kind::kInfinity) {
    if (ka == Kind::kZero || kb == Kind::kZero) return Invalid(flags);  // 0 * inf
    return ExtInfinity(negative);
  }
  if (ka == Kind::kZero || kb == Kind::kZero) return ExtZero(negative);
  return MulFinite(negative, Normalize(a), Normalize(b), flags);
}

Extended DivSpecial(Extended a, Extended b, unsigned& flags) {
  const Kind ka = Classify(a);
  const Kind kb = Classify(b);
  if (ka == Kind::kUnsupported || kb == Kind::kUnsupported) return Invalid(flags);
  if (ka == Kind::kNaN || kb == Kind::kNaN) return PropagateNaN(a, ka, b, kb, flags);
  const bool negative = ExtIsNegative(a) != ExtIsNegative(b);
  if (ka == Kind::kInfinity) return kb == Kind::kInfinity ? Invalid(flags) : ExtInfinity(negative);
  if (kb == Kind::kInfinity) return ExtZero(negative);
  if (kb == Kind::kZero) {
    if (ka == Kind::kZero) return Invalid(flags);  // 0 / 0
    flags |= kExtZeroDivide;
    return ExtInfinity(negative);
  }
  if (ka == Kind::kZero) return ExtZero(negative);
  return DivFinite(negative, Normalize(a), Normalize(b), flags);
}

}  // namespace

Extended ExtFromDouble(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const bool negative = (bits >> 63) != 0;
  const auto exp = static_cast<std::uint32_t>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & kDoubleFractionMask;
  // Double exponents (bias 1023) move to bias 16383; the 52 fraction bits
  // move to the top of the 64-bit significand below the integer bit.
  if (exp != 0 && exp != 0x7FF) [[likely]] {
    return Pack(negative, exp + (kExtBias - 1023), kIntegerBit | (fraction << 11));
  }
  if (exp == 0x7FF) {
    if (fraction == 0) return ExtInfinity(negative);
    return Pack(negative, kExtMaxBiasedExponent, kIntegerBit | kQuietBit | (fraction << 11));
  }
  if (fraction == 0) return ExtZero(negative);
  // Double subnormal: fraction * 2^-1074, normalized.
  const int shift = std::countl_zero(fraction);
  return Pack(negative, static_cast<std::uint32_t>(kExtBias - 1074 + 63 - shift), fraction << shift);
}

Extended ExtFromUint64(std::uint64_t n) {
  if (n == 0) return ExtZero(false);
  const int shift = std::countl_zero(n);
  return Pack(false, static_cast<std::uint32_t>(kExtBias + 63 - shift), n << shift);
}

Extended ExtAdd(Extended a, Extended b, unsigned& flags) {
  if (IsNormal(a) && IsNormal(b)) [[likely]] return AddFinite(UnpackNormal(a), UnpackNormal(b), flags);
  return AddSpecial(a, b, false, flags);
}

Extended ExtSub(Extended a, Extended b, unsigned& flags) {
  if (IsNormal(a) && IsNormal(b)) [[likely]] {
    Unpacked nb = UnpackNormal(b);
    nb.negative = !nb.negative;
    return AddFinite(UnpackNormal(a), nb, flags);
  }
  return AddSpecial(a, b, true, flags);
}

Extended ExtMul(Extended a, Extended b, unsigned& flags) {
  if (IsNormal(a) && IsNormal(b)) [[likely]] {
    return MulFinite(ExtIsNegative(a) != ExtIsNegative(b), UnpackNormal(a), UnpackNormal(b), flags);
  }
  return MulSpecial(a, b, flags);
}

Extended ExtDiv(Extended a, Extended b, unsigned& flags) {
  if (IsNormal(a) && IsNormal(b)) [[likely]] {
    return DivFinite(ExtIsNegative(a) != ExtIsNegative(b), UnpackNormal(a), UnpackNormal(b), flags);
  }
  return DivSpecial(a, b, flags);
}

// Rounding to a double: the 64-bit significand keeps its top 53 bits in the
// normal range, fewer in the subnormal range, where the value is rounded once
// to a multiple of 2^-1074.
double ExtToDouble(Extended x, unsigned& flags) {
  const std::uint64_t sign = static_cast<std::uint64_t>(ExtIsNegative(x)) << 63;
  const Kind kind = Classify(x);
  if (kind != Kind::kFinite) [[unlikely]] {
    switch (kind) {
      case Kind::kZero:
        return std::bit_cast<double>(sign);
      case Kind::kInfinity:
        return std::bit_cast<double>(sign | kDoubleExponentMask);
      case Kind::kNaN:
        // The x87 keeps the top 52 fraction bits, quieting a signaling NaN.
        if (IsSignalingNaN(x)) flags |= kExtInvalid;
        return std::bit_cast<double>(sign | kDoubleQuietNaN | ((x.significand >> 11) & kDoubleFractionMask));
      default:
        flags |= kExtInvalid;
        return std::bit_cast<double>(kDoubleDefaultNaN);
    }
  }
  const Unpacked n = Normalize(x);
  const std::int32_t e = n.exp - kExtBias;  // 2^e <= |x| < 2^(e+1)
  if (e >= -1022 && e <= 1023) [[likely]] {
    // 11 bits are dropped; 0x400 is half their unit. The biased exponent is
    // e + 1023: the field gets e + 1022, and adding the 53-bit m, whose bit
    // 52 is set, adds the missing one. A carry to 2^53 adds one more and
    // clears the fraction: the next binade, or infinity from 2^1024 on.
    std::uint64_t m = n.sig >> 11;
    const std::uint64_t rest = n.sig & 0x7FF;
    m += static_cast<std::uint64_t>(rest > 0x400 || (rest == 0x400 && (m & 1) != 0));
    const std::uint64_t bits = (static_cast<std::uint64_t>(e + 1022) << 52) + m;
    if (bits < kDoubleExponentMask) [[likely]] return std::bit_cast<double>(sign | bits);
  } else if (e < -1022) {
    // |x| = sig * 2^(e - 63); in units of 2^-1074 that is sig >> (-1011 - e).
    // From a shift of 65 on, |x| < 2^-1075 rounds to zero.
    const std::int32_t shift = -1011 - e;  // >= 12
    if (shift > 64) return std::bit_cast<double>(sign);
    const U128 scaled = (static_cast<U128>(n.sig) << 64) >> shift;
    std::uint64_t m = static_cast<std::uint64_t>(scaled >> 64);
    const auto rest = static_cast<std::uint64_t>(scaled);
    m += static_cast<std::uint64_t>(rest > kHalf || (rest == kHalf && (m & 1) != 0));
    return std::bit_cast<double>(sign | m);  // m = 2^52 is the smallest normal
  }
  flags |= kExtOverflow;
  return std::bit_cast<double>(sign | kDoubleExponentMask);
}

Extended ExtRoundToInteger(Extended x) {
  const Kind kind = Classify(x);
  if (kind != Kind::kFinite) [[unlikely]] {
    if (kind == Kind::kNaN) return Quieted(x);
    return kind == Kind::kUnsupported ? kExtDefaultNaN : x;
  }
  const Unpacked n = Normalize(x);
  const std::int32_t e = n.exp - kExtBias;
  if (e >= 63) return x;                  // no fraction bits
  if (e < -1) return ExtZero(n.negative);   // |x| < 1/2
  // 1 to 64 fraction bits: split at the binary point, round the integer part.
  const U128 split = (static_cast<U128>(n.sig) << 64) >> (63 - e);
  std::uint64_t integer = static_cast<std::uint64_t>(split >> 64);
  const auto fraction = static_cast<std::uint64_t>(split);
  integer += static_cast<std::uint64_t>(fraction > kHalf || (fraction == kHalf && (integer & 1) != 0));
  if (integer == 0) return ExtZero(n.negative);
  const int shift = std::countl_zero(integer);
  return Pack(n.negative, static_cast<std::uint32_t>(kExtBias + 63 - shift), integer << shift);
}

bool ExtToUint64(Extended x, std::uint64_t& out) {
  const Kind kind = Classify(x);
  if (kind == Kind::kZero) {
    out = 0;
    return true;
  }
  if (kind != Kind::kFinite || ExtIsNegative(x)) return false;
  const Unpacked n = Normalize(x);
  const std::int32_t e = n.exp - kExtBias;
  if (e < 0 || e > 63) return false;
  const int fraction_bits = 63 - e;
  if (fraction_bits != 0 && (n.sig << (64 - fraction_bits)) != 0) return false;
  out = n.sig >> fraction_bits;
  return true;
}

int ExtCompare(Extended a, Extended b) {
  // Magnitudes order like (exponent field, significand) pairs; field 0 counts
  // as 1 so that a pseudo-denormal equals its normal twin. Zeros of either
  // sign compare equal.
  const auto key = [](Extended x) {
    const std::uint32_t exp = x.sign_exponent & kExponentMask;
    return x.significand == 0 && exp == 0 ? U128{0} : (static_cast<U128>(exp == 0 ? 1 : exp) << 64) | x.significand;
  };
  const U128 ka = key(a);
  const U128 kb = key(b);
  if (ka == 0 && kb == 0) return 0;
  const bool a_negative = ExtIsNegative(a) && ka != 0;
  const bool b_negative = ExtIsNegative(b) && kb != 0;
  if (a_negative != b_negative) return a_negative ? -1 : 1;
  const int magnitude = ka < kb ? -1 : (ka > kb ? 1 : 0);
  return a_negative ? -magnitude : magnitude;
}

int ExtBinaryExponent(Extended x) {
  const std::int32_t exp = static_cast<std::int32_t>(x.sign_exponent & kExponentMask);
  return (exp == 0 ? 1 : exp) - std::countl_zero(x.significand) - kExtBias;
}

}  // namespace psr
