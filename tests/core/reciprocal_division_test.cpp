// Division through a precomputed reciprocal against the compiler's 128-bit
// division, and ExtDivBy against ExtDiv, bit for bit and flag for flag: on
// the operands of the x87 cross-check (every exponent, subnormals, ties,
// special encodings) and on every power of ten the scaling divides by.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "case_count.hpp"
#include "extended.hpp"
#include "extended_divisor.hpp"
#include "extended_operands.hpp"
#include "extended_print.hpp"
#include "power_of_ten.hpp"
#include "reciprocal_division.hpp"

namespace psr {
namespace {

using reciprocal_division::DivideByReciprocal;
using reciprocal_division::Reciprocal;
using reciprocal_division::U128;

constexpr std::uint64_t kTop = 0x8000000000000000;
constexpr std::uint64_t kAllOnes = 0xFFFFFFFFFFFFFFFF;

void ExpectExactDivision(std::uint64_t high, std::uint64_t low, std::uint64_t d) {
  const U128 dividend = (static_cast<U128>(high) << 64) | low;
  const auto [quotient, remainder] = DivideByReciprocal(high, low, d, Reciprocal(d));
  ASSERT_EQ(quotient, static_cast<std::uint64_t>(dividend / d)) << high << ":" << low << " / " << d;
  ASSERT_EQ(remainder, static_cast<std::uint64_t>(dividend % d)) << high << ":" << low << " / " << d;
}

TEST(ReciprocalDivision, ReciprocalOfTheExtremeDivisors) {
  EXPECT_EQ(Reciprocal(kTop), kAllOnes);  // 2^128 / 2^63 = 2^65, less one, less 2^64
  EXPECT_EQ(Reciprocal(kAllOnes), 1u);    // (2^128 - 1) / (2^64 - 1) = 2^64 + 1
}

TEST(ReciprocalDivision, EdgesOfDividendAndDivisor) {
  for (const std::uint64_t d : {kTop, kTop | 1, kAllOnes, kAllOnes - 1, 0xCCCCCCCCCCCCCCCD, 0xA000000000000000}) {
    for (const std::uint64_t high : {std::uint64_t{0}, std::uint64_t{1}, d / 2, d - 2, d - 1}) {
      for (const std::uint64_t low : {std::uint64_t{0}, std::uint64_t{1}, kTop, kAllOnes - 1, kAllOnes, d - 1, d}) {
        ExpectExactDivision(high, low, d);
      }
    }
  }
}

TEST(ReciprocalDivision, RandomDividendsAndDivisors) {
  std::mt19937_64 random(19001);  // fixed seed
  for (int k = 0; k < test::RandomCases(2'000'000); ++k) {
    // Divisors of all shapes with the top bit set; the high word below the
    // divisor, often just below it, where the corrections are needed.
    const std::uint64_t d = (random() >> (random() % 64)) | kTop;
    const std::uint64_t high = k % 4 == 0 ? d - 1 - (random() % 16) : random() % d;
    ExpectExactDivision(high, random(), d);
  }
}

void ExpectSameAsExtDiv(Extended a, Extended b) {
  unsigned flags = 0;
  unsigned expected_flags = 0;
  const Extended quotient = ExtDivBy(a, MakeExtDivisor(b), flags);
  const Extended expected = ExtDiv(a, b, expected_flags);
  ASSERT_EQ(quotient, expected) << ExtendedHex(a) << " / " << ExtendedHex(b);
  ASSERT_EQ(flags, expected_flags) << ExtendedHex(a) << " / " << ExtendedHex(b);
}

TEST(ExtDivBy, SameAsExtDivOnTheCrossCheckOperands) {
  test::OperandSource source(19002);  // fixed seed
  for (int k = 0; k < test::RandomCases(2'000'000); ++k) {
    const auto [a, b] = source.Pair(test::Op::kDiv);
    ExpectSameAsExtDiv(a, b);
  }
}

TEST(ExtDivBy, SameAsExtDivByEveryPowerOfTenOfTheScaling) {
  test::OperandSource source(19003);  // fixed seed
  for (int j = 1; j < kScaleLimit; ++j) {
    const Extended power = PowerOfTen(j);
    if (!ExtIsFinite(power)) continue;  // not a table entry
    for (int k = 0; k < test::RandomCases(20'000); ++k) {
      const Extended a = k % 4 == 0 ? source.ForRounding() : k % 4 == 1 ? source.ForDouble() : source.AnyFinite();
      ExpectSameAsExtDiv(a, power);
    }
  }
}

}  // namespace
}  // namespace psr
