// Checks the software extended arithmetic against this machine's x87 unit,
// bit for bit and flag for flag, on a million operands or operand pairs per
// operation, drawn to hit the hard cases: every exponent, subnormals, widened
// doubles, exact ties, cancellation, zeros of both signs, results next to
// overflow and straddling the subnormal boundary. Built only where long
// double is the x87 80-bit format; elsewhere the test reports itself skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <utility>

#include "extended.hpp"
#include "extended_print.hpp"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__LDBL_MANT_DIG__) && __LDBL_MANT_DIG__ == 64
#define PSR_HAVE_X87_LONG_DOUBLE 1
#endif

namespace psr {
namespace {

#ifdef PSR_HAVE_X87_LONG_DOUBLE

static_assert(std::numeric_limits<long double>::digits == 64);

// The random draws: std::mt19937_64, seeded with kSeed plus the number of
// the operation, so every run checks the same operands.
constexpr std::uint64_t kSeed = 20240601;
constexpr int kDrawsPerOperation = 1'000'000;
constexpr int kReportedMismatches = 10;

constexpr std::uint64_t kTop = 0x8000000000000000;
constexpr std::int32_t kMaxFinite = 0x7FFE;  // largest biased exponent of a finite value
constexpr std::int32_t kLowestDraw = -62;    // biased exponents below 1 denote subnormals

Extended Pack(bool negative, std::int32_t exp, std::uint64_t sig) {
  return {sig, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | exp)};
}

// ---- The hardware side. Operands and results pass through volatile memory
// as the full 10 bytes, so the compiler can neither fold the operations nor
// keep a value in another precision.

long double ToLongDouble(Extended x) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &x.significand, 8);
  std::memcpy(bytes + 8, &x.sign_exponent, 2);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

Extended FromLongDouble(long double value) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &value, sizeof value);
  Extended x;
  std::memcpy(&x.significand, bytes, 8);
  std::memcpy(&x.sign_exponent, bytes + 8, 2);
  return x;
}

enum class Op { kAdd, kSub, kMul, kDiv };

Extended HardwareBinary(Op op, Extended a, Extended b) {
  volatile long double x = ToLongDouble(a);
  volatile long double y = ToLongDouble(b);
  volatile long double result;
  switch (op) {
    case Op::kAdd: result = x + y; break;
    case Op::kSub: result = x - y; break;
    case Op::kMul: result = x * y; break;
    case Op::kDiv: result = x / y; break;
  }
  return FromLongDouble(result);
}

double HardwareToDouble(Extended a) {
  volatile long double x = ToLongDouble(a);
  volatile double result = x;
  return result;
}

Extended HardwareRoundToInteger(Extended a) {
  volatile long double x = ToLongDouble(a);
  long double value = x;
  asm volatile("frndint" : "+t"(value));
  volatile long double result = value;
  return FromLongDouble(result);
}

Extended HardwareFromDouble(double d) {
  volatile double x = d;
  volatile long double result = x;
  return FromLongDouble(result);
}

// The three flags both sides report, taken from the hardware and cleared.
// Other flags (inexact, underflow, denormal) are left to accumulate.
unsigned TakeHardwareFlags() {
  const int raised = std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
  if (raised == 0) return 0;
  std::feclearexcept(FE_ALL_EXCEPT);
  return ((raised & FE_INVALID) != 0 ? kExtInvalid : 0u) | ((raised & FE_DIVBYZERO) != 0 ? kExtZeroDivide : 0u) |
         ((raised & FE_OVERFLOW) != 0 ? kExtOverflow : 0u);
}

// The x87 control word must say: 64-bit precision (bits 8-9 = 11), round to
// nearest (bits 10-11 = 00), all six exceptions masked (bits 0-5 set).
void ExpectDefaultX87Mode() {
  std::uint16_t control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  ASSERT_EQ(control & 0x0F3F, 0x033F) << "x87 control word " << std::hex << control;
  std::feclearexcept(FE_ALL_EXCEPT);
}

// ---- The operand draws.

class OperandSource {
 public:
  explicit OperandSource(std::uint64_t seed) : rng_(seed) {}

  std::uint64_t Bits() { return rng_(); }
  bool Coin() { return (rng_() & 1) != 0; }
  std::int32_t Between(std::int32_t low, std::int32_t high) {
    return low + static_cast<std::int32_t>(rng_() % static_cast<std::uint64_t>(high - low + 1));
  }

  // A significand with bit 63 set, in one of four shapes: random bits; a
  // few leading bits ending in a 1, then zeros (products and sums of such
  // values land exactly on or near ties); random bits with a tail pattern;
  // the extremes.
  std::uint64_t Significand() {
    switch (rng_() % 4) {
      case 0:
        return rng_() | kTop;
      case 1:
        return ShortSignificand(Between(1, 64));
      case 2:
        return WithTail(rng_() | kTop, Between(1, 63));
      default: {
        constexpr std::uint64_t kExtremes[] = {kTop, ~std::uint64_t{0}, kTop | 1, ~std::uint64_t{1},
                                               0xC000000000000000};
        return kExtremes[rng_() % std::size(kExtremes)];
      }
    }
  }

  // n leading bits, the top and the lowest of them set.
  std::uint64_t ShortSignificand(int n) {
    const std::uint64_t lowest = std::uint64_t{1} << (64 - n);
    return ((rng_() | kTop) & ~(lowest - 1)) | lowest;
  }

  // sig with its lowest p bits (1 <= p <= 63) set to exactly one half of
  // their unit, just above, just below, or zero.
  std::uint64_t WithTail(std::uint64_t sig, int p) {
    const std::uint64_t half = std::uint64_t{1} << (p - 1);
    const std::uint64_t mask = (half << 1) - 1;
    const std::uint64_t tails[] = {half, half | 1, half - 1, 0};
    return (sig & ~mask) | tails[rng_() % 4];
  }

  // A finite value with biased exponent exp; exp below 1 gives the
  // subnormal with the significand shifted right accordingly (at most to
  // the smallest subnormal).
  Extended Make(bool negative, std::int32_t exp, std::uint64_t sig) {
    if (exp > kMaxFinite) exp = kMaxFinite;
    if (exp >= 1) return Pack(negative, exp, sig);
    return Pack(negative, 0, sig >> std::min(1 - exp, 63));
  }

  Extended WithExponent(std::int32_t exp) { return Make(Coin(), exp, Significand()); }

  // Uniform over the biased exponents 0..0x7FFE; 0 gives a subnormal of
  // random size.
  Extended AnyFinite() {
    const std::int32_t exp = Between(0, kMaxFinite);
    return Make(Coin(), exp == 0 ? Between(kLowestDraw, 0) : exp, Significand());
  }

  // A random double bit pattern, one in four with exponent field 0
  // (subnormal or zero); NaNs and infinities come up rarely.
  double AnyDouble() {
    std::uint64_t bits = rng_();
    if (rng_() % 4 == 0) bits &= 0x800FFFFFFFFFFFFF;
    return std::bit_cast<double>(bits);
  }

  // Zeros, infinities, quiet and signaling NaNs, and the encodings the x87
  // rejects (unnormals, pseudo-infinities and pseudo-NaNs), plus
  // pseudo-denormals.
  Extended Special() {
    const bool negative = Coin();
    switch (rng_() % 7) {
      case 0: return Pack(negative, 0, 0);
      case 1: return Pack(negative, 0x7FFF, kTop);
      case 2: return Pack(negative, 0x7FFF, 0xC000000000000000 | NaNPayload());     // quiet NaN
      case 3: return Pack(negative, 0x7FFF, kTop | (NaNPayload() >> 2) | 1);        // signaling NaN
      case 4: return Pack(negative, Between(1, kMaxFinite), rng_() & ~kTop);        // unnormal
      case 5: return Pack(negative, 0x7FFF, rng_() & ~kTop);                        // pseudo-NaN
      default: return Pack(negative, 0, rng_() | kTop);                             // pseudo-denormal
    }
  }

  // NaN payloads, half of them from a set of four so that two NaN operands
  // often have equal significands and the sign decides.
  std::uint64_t NaNPayload() { return Coin() ? rng_() : rng_() % 4; }

  // A biased exponent pair (ea, eb) whose exact result under `op` has
  // biased exponent close to `target` (within one).
  std::pair<std::int32_t, std::int32_t> ExponentsFor(Op op, std::int32_t target) {
    for (;;) {
      const std::int32_t ea = Between(kLowestDraw, kMaxFinite);
      std::int32_t eb = 0;
      switch (op) {
        case Op::kMul: eb = target - ea + kExtBias; break;
        case Op::kDiv: eb = ea - target + kExtBias; break;
        default: return {target + Between(-1, 0), target + Between(-2, 0)};
      }
      if (eb >= kLowestDraw && eb <= kMaxFinite) return {ea, eb};
    }
  }

  std::pair<Extended, Extended> Pair(Op op) {
    switch (rng_() % 10) {
      case 0:
        return {AnyFinite(), AnyFinite()};
      case 1:
        return {ExtFromDouble(AnyDouble()), ExtFromDouble(AnyDouble())};
      case 2: {
        // Exponents apart by d, b's bits below a's last one set to a tie
        // pattern: sums and differences on or next to a tie.
        const std::int32_t ea = Between(1, kMaxFinite);
        const std::int32_t d = Between(0, 130);
        const int p = std::clamp(d + Between(-1, 1), 1, 63);
        return {WithExponent(ea), Make(Coin(), ea - d, WithTail(rng_() | kTop, p))};
      }
      case 3: {
        // Near cancellation: b has a's magnitude with its low bits changed,
        // possibly one binade lower; for + and - the effective operation is
        // a subtraction.
        const Extended a = AnyFinite();
        std::int32_t exp = a.sign_exponent & 0x7FFF;
        std::uint64_t sig = a.significand ^ (rng_() >> Between(0, 63));
        if (exp != 0) sig |= kTop;
        if (exp > 1 && Coin()) --exp;
        const bool flip = op == Op::kAdd || ((op == Op::kMul || op == Op::kDiv) && Coin());
        return {a, Pack(ExtIsNegative(a) != flip, exp, sig)};
      }
      case 4: {
        const auto [ea, eb] = ExponentsFor(op, Between(kMaxFinite - 2, kMaxFinite + 1));
        return {WithExponent(ea), WithExponent(eb)};
      }
      case 5: {
        const std::int32_t target = Coin() ? Between(-66, 2) : Between(-200, 2);
        const auto [ea, eb] = ExponentsFor(op, target);
        return {WithExponent(ea), WithExponent(eb)};
      }
      case 6: {
        // Short significands: products and quotients of few-bit values,
        // exact or on a tie, at any scale and next to the subnormal range.
        const int na = Between(1, 64);
        const int nb = Coin() ? std::clamp(65 - na + Between(0, 1), 1, 64) : Between(1, 64);
        std::uint64_t sa = ShortSignificand(na);
        const std::uint64_t sb = ShortSignificand(nb);
        if (op == Op::kDiv && na + nb <= 64) {
          // a = q * b exactly, with q of na bits: an exact quotient.
          const std::uint64_t product = (sa >> (64 - na)) * (sb >> (64 - nb));
          sa = product << std::countl_zero(product);
        }
        const std::int32_t target = Coin() ? Between(-66, 2) : Between(1, kMaxFinite);
        const auto [ea, eb] = ExponentsFor(op, target);
        return {Make(Coin(), ea, sa), Make(Coin(), eb, sb)};
      }
      case 7: {
        // Integers: a 64-bit one plus a smaller one, often a 65-bit sum.
        const Extended a = ExtFromUint64(rng_() | kTop);
        Extended b = ExtFromUint64(rng_() >> Between(0, 63));
        if (Coin()) b = ExtNegate(b);
        return {a, b};
      }
      case 8: {
        const Extended zero = Pack(Coin(), 0, 0);
        const Extended other = Coin() ? Pack(Coin(), 0, 0) : AnyFinite();
        return Coin() ? std::pair{zero, other} : std::pair{other, zero};
      }
      default: {
        const Extended special = Special();
        const Extended other = Coin() ? Special() : AnyFinite();
        return Coin() ? std::pair{special, other} : std::pair{other, special};
      }
    }
  }

  // Values for the conversion to double: any exponent; the double range
  // with ties at the 53-bit cut; the double subnormal range with ties at
  // the cut there; around the largest finite double; widened doubles.
  Extended ForDouble() {
    switch (rng_() % 6) {
      case 0:
        return AnyFinite();
      case 1:
        return Make(Coin(), kExtBias + Between(-1022, 1023), WithTail(rng_() | kTop, 11));
      case 2: {
        const std::int32_t e = Between(-1022 - 64, -1021);
        const int cut = std::clamp(11 + (-1022 - e), 1, 63);
        return Make(Coin(), kExtBias + e, WithTail(Coin() ? rng_() | kTop : Significand(), cut));
      }
      case 3: {
        const std::uint64_t sig = Coin() ? ~std::uint64_t{0} : rng_() | kTop;
        return Make(Coin(), kExtBias + Between(1022, 1024), WithTail(sig, Between(10, 12)));
      }
      case 4:
        return ExtFromDouble(AnyDouble());
      default:
        return Special();
    }
  }

  // Values for rounding to an integer: any exponent; 2^-3 to 2^66 with the
  // fraction bits on or next to a half.
  Extended ForRounding() {
    switch (rng_() % 4) {
      case 0:
        return AnyFinite();
      case 1: {
        const std::int32_t e = Between(-3, 66);
        const std::uint64_t sig = Coin() ? rng_() | kTop : Significand();
        return Make(Coin(), kExtBias + e, e >= 0 && e <= 62 ? WithTail(sig, 63 - e) : sig);
      }
      case 2:
        return ExtFromDouble(AnyDouble());
      default:
        return Special();
    }
  }

 private:
  std::mt19937_64 rng_;
};

// ---- The checks.

// Counts of result kinds, to show that the draws reached each of them.
struct Reached {
  int subnormal = 0;
  int zero = 0;
  int overflow = 0;
  int invalid = 0;
  int zero_divide = 0;

  void Count(Extended result, unsigned flags) {
    const unsigned exp = result.sign_exponent & 0x7FFF;
    if (exp == 0 && result.significand != 0) ++subnormal;
    if (exp == 0 && result.significand == 0) ++zero;
    if ((flags & kExtOverflow) != 0) ++overflow;
    if ((flags & kExtInvalid) != 0) ++invalid;
    if ((flags & kExtZeroDivide) != 0) ++zero_divide;
  }
};

Extended Software(Op op, Extended a, Extended b, unsigned& flags) {
  switch (op) {
    case Op::kAdd: return ExtAdd(a, b, flags);
    case Op::kSub: return ExtSub(a, b, flags);
    case Op::kMul: return ExtMul(a, b, flags);
    case Op::kDiv: return ExtDiv(a, b, flags);
  }
  return {};
}

Reached CheckBinary(Op op) {
  ExpectDefaultX87Mode();
  OperandSource source(kSeed + static_cast<std::uint64_t>(op));
  Reached reached;
  int mismatches = 0;
  for (int i = 0; i < kDrawsPerOperation; ++i) {
    const auto [a, b] = source.Pair(op);
    unsigned soft_flags = 0;
    const Extended soft = Software(op, a, b, soft_flags);
    const Extended hard = HardwareBinary(op, a, b);
    const unsigned hard_flags = TakeHardwareFlags();
    reached.Count(hard, hard_flags);
    if (soft != hard || soft_flags != hard_flags) {
      if (++mismatches <= kReportedMismatches) {
        ADD_FAILURE() << "draw " << i << ": " << ExtendedHex(a) << " op " << static_cast<int>(op) << " " << ExtendedHex(b)
                      << " gives " << ExtendedHex(soft) << " flags " << soft_flags << ", the x87 " << ExtendedHex(hard)
                      << " flags " << hard_flags;
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << "of " << kDrawsPerOperation;
  EXPECT_GT(reached.subnormal, 0);
  EXPECT_GT(reached.zero, 0);
  EXPECT_GT(reached.overflow, 0);
  EXPECT_GT(reached.invalid, 0);
  return reached;
}

TEST(ExtendedX87Test, AddMatchesHardware) { CheckBinary(Op::kAdd); }
TEST(ExtendedX87Test, SubMatchesHardware) { CheckBinary(Op::kSub); }
TEST(ExtendedX87Test, MulMatchesHardware) { CheckBinary(Op::kMul); }
TEST(ExtendedX87Test, DivMatchesHardware) { EXPECT_GT(CheckBinary(Op::kDiv).zero_divide, 0); }

TEST(ExtendedX87Test, ToDoubleMatchesHardware) {
  ExpectDefaultX87Mode();
  OperandSource source(kSeed + 10);
  int mismatches = 0;
  int subnormal = 0;
  int overflow = 0;
  for (int i = 0; i < kDrawsPerOperation; ++i) {
    const Extended x = source.ForDouble();
    unsigned soft_flags = 0;
    const auto soft = std::bit_cast<std::uint64_t>(ExtToDouble(x, soft_flags));
    const auto hard = std::bit_cast<std::uint64_t>(HardwareToDouble(x));
    const unsigned hard_flags = TakeHardwareFlags();
    if ((hard & 0x7FF0000000000000) == 0 && (hard << 1) != 0) ++subnormal;
    if ((hard_flags & kExtOverflow) != 0) ++overflow;
    if (soft != hard || soft_flags != hard_flags) {
      if (++mismatches <= kReportedMismatches) {
        ADD_FAILURE() << "draw " << i << ": " << ExtendedHex(x) << " gives " << std::hex << soft << " flags " << soft_flags
                      << ", the x87 " << hard << " flags " << hard_flags;
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << "of " << kDrawsPerOperation;
  EXPECT_GT(subnormal, 0);
  EXPECT_GT(overflow, 0);
}

TEST(ExtendedX87Test, RoundToIntegerMatchesHardware) {
  ExpectDefaultX87Mode();
  OperandSource source(kSeed + 11);
  int mismatches = 0;
  for (int i = 0; i < kDrawsPerOperation; ++i) {
    const Extended x = source.ForRounding();
    const Extended soft = ExtRoundToInteger(x);
    const Extended hard = HardwareRoundToInteger(x);
    TakeHardwareFlags();
    if (soft != hard && ++mismatches <= kReportedMismatches) {
      ADD_FAILURE() << "draw " << i << ": " << ExtendedHex(x) << " gives " << ExtendedHex(soft) << ", the x87 " << ExtendedHex(hard);
    }
  }
  EXPECT_EQ(mismatches, 0) << "of " << kDrawsPerOperation;
}

TEST(ExtendedX87Test, FromDoubleAndCompareMatchHardware) {
  ExpectDefaultX87Mode();
  OperandSource source(kSeed + 12);
  int mismatches = 0;
  for (int i = 0; i < kDrawsPerOperation; ++i) {
    const double d = source.AnyDouble();
    const Extended soft = ExtFromDouble(d);
    const Extended hard = HardwareFromDouble(d);
    if (soft != hard && ++mismatches <= kReportedMismatches) {
      ADD_FAILURE() << "draw " << i << ": " << std::hexfloat << d << " gives " << ExtendedHex(soft) << ", the x87 "
                    << ExtendedHex(hard);
    }
    // Comparison of finite values, the second one often the first's
    // neighbour or its negation.
    const auto [a, b] = source.Pair(Op::kSub);
    const auto valid = [](Extended x) {
      return (x.sign_exponent & 0x7FFF) == 0 || ((x.sign_exponent & 0x7FFF) != 0x7FFF && (x.significand >> 63) != 0);
    };
    if (!valid(a) || !valid(b)) continue;
    const long double x = ToLongDouble(a);
    const long double y = ToLongDouble(b);
    const int expected = x < y ? -1 : (x > y ? 1 : 0);
    if (ExtCompare(a, b) != expected && ++mismatches <= kReportedMismatches) {
      ADD_FAILURE() << "draw " << i << ": compare " << ExtendedHex(a) << " with " << ExtendedHex(b) << " gives "
                    << ExtCompare(a, b) << ", the x87 " << expected;
    }
  }
  TakeHardwareFlags();
  EXPECT_EQ(mismatches, 0) << "of " << kDrawsPerOperation;
}

#else

TEST(ExtendedX87Test, NeedsX87LongDouble) { GTEST_SKIP() << "long double is not the x87 80-bit format here"; }

#endif

}  // namespace
}  // namespace psr
