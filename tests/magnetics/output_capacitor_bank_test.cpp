// The output capacitor bank: count, ESR ripple, each capacitor's value and
// ripple current against tests/magnetics/model_rules.py, the check with its
// hint, and the hint re-run passes.
#include <gtest/gtest.h>

#include <optional>

#include "output_capacitor_bank.hpp"

namespace psr::magnetics {
namespace {

constexpr double kNoHint = -1;
constexpr int kMaxCount = 3;  // cout_max_count's default

struct ModelCase {
  const char* label;
  OutputBankInputs in;
  int count;
  double esr_ripple_mv, capacitance_uf, ripple_current_a;
  double esr_hint_mohm;  // with cout_max_count 3
};
// tests/magnetics/model_rules.py prints these rows: the defaults' and
// 3.3 V 0.5 A's secondary at the constant-current point.
const ModelCase kCases[] = {
    {"defaults, 30 mOhm",
     {2.4, 10.091235020997312, 4.119729445991218, 2.1861220390281318e-05, 1.0930610195140659e-05, 100.0, 30.0},
     7,
     43.24815008998848,
     73.88813628173534,
     0.478351137106161,
     14.8},
    {"defaults, 10 mOhm",
     {2.4, 10.091235020997312, 4.119729445991218, 2.1861220390281318e-05, 1.0930610195140659e-05, 100.0, 10.0},
     3,
     33.63745006999104,
     147.43766865347297,
     1.116152653247709,
     kNoHint},
    {"defaults, no ESR",
     {2.4, 10.091235020997312, 4.119729445991218, 2.1861220390281318e-05, 1.0930610195140659e-05, 100.0, 0.0},
     1,
     0.0,
     293.53018942740647,
     3.348457959743127,
     kNoHint},
    {"defaults, 5 mV allowed",
     {2.4, 10.091235020997312, 4.119729445991218, 2.1861220390281318e-05, 1.0930610195140659e-05, 5.0, 30.0},
     122,
     2.48145123467147,
     95.53061637570437,
     0.02744637671920596,
     0.7},
    {"defaults, 0.5 mV allowed",
     {2.4, 10.091235020997312, 4.119729445991218, 2.1861220390281318e-05, 1.0930610195140659e-05, 0.5, 30.0},
     1211,
     0.24998930687854612,
     96.95049874435313,
     0.0027650354746020867,
     kNoHint},
    {"3.3 V 0.5 A, 30 mOhm",
     {0.5, 2.102508334751756, 0.8583454333484278, 1.8365985221570536e-05, 9.182992610785268e-06, 100.0, 30.0},
     2,
     31.537625021276337,
     37.520250336160395,
     0.34883982103183847,
     kNoHint},
};

TEST(OutputCapacitorBank, MatchesTheIndependentModel) {
  for (const ModelCase& c : kCases) {
    SCOPED_TRACE(c.label);
    const OutputBank bank = SizeOutputBank(c.in);
    EXPECT_EQ(bank.count, c.count);
    EXPECT_NEAR(bank.esr_ripple_mv, c.esr_ripple_mv, c.esr_ripple_mv * 1e-12);
    EXPECT_NEAR(bank.capacitance_uf, c.capacitance_uf, c.capacitance_uf * 1e-12);
    EXPECT_NEAR(bank.ripple_current_a, c.ripple_current_a, c.ripple_current_a * 1e-12);
    const OutputCapVerdict verdict = CheckOutputBank(c.in, kMaxCount);
    EXPECT_EQ(verdict.passes, c.count <= kMaxCount);
    EXPECT_EQ(verdict.esr_hint_mohm.value_or(kNoHint), c.esr_hint_mohm);
  }
}

TEST(OutputCapacitorBank, TheBankKeepsTheRippleAndTheHintFixesTheCheck) {
  // Measured on the head: 30 mOhm alone gave the defaults 303 mV against
  // 100 mV, and no check failed. The bank keeps the ripple, its ESR within
  // half of it; the check fails above three capacitors and its ESR hint,
  // re-run, passes; where no ESR would do, the hint is absent (a post-filter).
  for (const ModelCase& c : kCases) {
    SCOPED_TRACE(c.label);
    const OutputBank bank = SizeOutputBank(c.in);
    EXPECT_LE(bank.esr_ripple_mv, c.in.ripple_mv / 2);
    EXPECT_GT(bank.capacitance_uf, 0);
    if (bank.count > 1) {
      OutputBankInputs fewer = c.in;
      fewer.esr_mohm = c.in.esr_mohm * (bank.count - 1) / bank.count;
      EXPECT_LT(SizeOutputBank(fewer).count, bank.count);  // the count is the least that keeps the share
    }
    const OutputCapVerdict verdict = CheckOutputBank(c.in, kMaxCount);
    if (!verdict.esr_hint_mohm) continue;
    OutputBankInputs with_hint = c.in;
    with_hint.esr_mohm = *verdict.esr_hint_mohm;
    EXPECT_TRUE(CheckOutputBank(with_hint, kMaxCount).passes);
    with_hint.esr_mohm = *verdict.esr_hint_mohm + 0.2;
    EXPECT_FALSE(CheckOutputBank(with_hint, kMaxCount).passes);
  }
}

TEST(OutputCapacitorBank, AbsurdFiguresGiveACountNotAnOverflow) {
  const OutputBankInputs absurd{2.4, 1e6, 1e6, 2e-5, 1e-5, 1e-9, 1e6};
  EXPECT_EQ(SizeOutputBank(absurd).count, 1000000);
  EXPECT_FALSE(CheckOutputBank(absurd, kMaxCount).passes);
}

}  // namespace
}  // namespace psr::magnetics
