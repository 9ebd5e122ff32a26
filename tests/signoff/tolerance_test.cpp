// tolerance: the worst case over the corners, the seeded Monte Carlo run
// against an independent model, and the properties that tie them together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "checks.hpp"
#include "number_to_text.hpp"
#include "operations.hpp"
#include "signoff/fixture.hpp"
#include "snap.hpp"
#include "tolerance.hpp"

namespace psr::signoff {
namespace {

ToleranceReport Tolerance(const Settings& settings, Draws* draws = nullptr) {
  MemoryFieldSet fields;
  Parameters p = Numbered();
  Apply(settings, fields, p);
  return RunTolerance(fields, p, draws);
}

std::string Counts(const Histogram& h) {
  std::string out;
  for (int c : h.counts) {
    if (!out.empty()) out += ' ';
    out += std::to_string(c);
  }
  return out;
}

struct Figures {
  const char* nominal;
  const char* worst_min;
  const char* worst_max;
  const char* mean;
  const char* stdev;
  const char* q_low;
  const char* q_high;
  const char* histogram;
};

void ExpectFigures(const Spread& s, const Figures& e, const std::string& what) {
  EXPECT_EQ(FloatToStr(s.nominal, {}), e.nominal) << what;
  EXPECT_EQ(FloatToStr(s.worst_min, {}), e.worst_min) << what;
  EXPECT_EQ(FloatToStr(s.worst_max, {}), e.worst_max) << what;
  EXPECT_EQ(FloatToStr(s.mean, {}), e.mean) << what;
  EXPECT_EQ(FloatToStr(s.stdev, {}), e.stdev) << what;
  EXPECT_EQ(FloatToStr(s.q_low, {}), e.q_low) << what;
  EXPECT_EQ(FloatToStr(s.q_high, {}), e.q_high) << what;
  EXPECT_EQ(Counts(s.histogram), e.histogram) << what;
  EXPECT_EQ(s.histogram.low, s.worst_min) << what;
  EXPECT_EQ(s.histogram.high, s.worst_max) << what;
}

// The default fields and parameters, from tests/signoff/model.py SAMPLES SEED.
// The design (116/8/22 turns, 1.4 mH, 1.1 Ohm) fails flux at its worst case,
// 3466 G against 3400 G: some draws saturate and the yield sees them.
TEST(Tolerance, SeededMonteCarloMatchesTheIndependentModel) {
  const struct {
    const char* samples;
    const char* seed;
    Figures io, vo, b;
    Misses fails;
    const char* yield;
  } cases[] = {
      {"1000",
       "1",
       {"2.35028742327534", "2.19091259316872", "2.52852530242511", "2.35387392357539", "0.0283442779837211",
        "2.27185006908315", "2.43799984490609",
        "0 0 0 0 0 0 0 0 0 4 4 7 14 27 52 51 84 117 110 96 105 107 93 52 41 14 13 6 0 1 2 0 0 0 0 0 0 0 0 0"},
       {"5", "4.85289108910891", "5.15001101928375", "4.99982187608979", "0.0250736252865786", "4.9268182885877",
        "5.0710395646613",
        "0 0 0 0 0 0 0 0 0 2 1 3 12 20 50 53 73 85 120 101 108 109 88 74 42 25 14 16 1 2 1 0 0 0 0 0 0 0 0 0"},
       {"3050.67289019197", "2664.42736908813", "3466.00161437691", "3057.13970444601", "106.74762092861",
        "2755.29551162956", "3380.74895488942",
        "0 0 0 0 3 1 1 7 9 12 19 20 26 43 58 61 68 65 67 76 74 59 77 39 48 51 31 28 18 8 15 8 2 1 2 1 1 1 0 0"},
       {4, 0, 2},
       "99.4"},
      {"20000",
       "12345",
       {"2.35028742327534", "2.19091259316872", "2.52852530242511", "2.35371022571597", "0.0282922376496119",
        "2.26936484174463", "2.43711227114639",
        "0 0 0 0 0 0 1 2 12 37 75 169 317 556 890 1238 1618 2079 2310 2297 2273 1928 1488 1108 733 417 249 126 43 "
        "18 11 4 1 0 0 0 0 0 0 0"},
       {"5", "4.85289108910891", "5.15001101928375", "5.00010597559218", "0.0254331035220101", "4.92252377456714",
        "5.07563750366792",
        "0 0 0 0 0 0 0 4 10 25 63 113 240 468 717 997 1396 1906 2216 2288 2284 2062 1671 1326 893 600 362 170 107 "
        "55 22 4 0 1 0 0 0 0 0 0"},
       {"3050.67289019197", "2664.42736908813", "3466.00161437691", "3055.81328667955", "104.212273203122",
        "2749.54890447127", "3361.20201100928",
        "0 0 0 18 31 32 68 122 147 241 337 494 623 790 971 1113 1259 1478 1480 1488 1571 1433 1272 1141 989 726 618 "
        "486 370 250 167 115 75 40 35 12 8 0 0 0"},
       {84, 0, 1},
       "99.575"},
      {"1",
       "1",
       {"2.35028742327534", "2.19091259316872", "2.52852530242511", "2.34923138465571", "0", "2.34923138465571",
        "2.34923138465571", "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"},
       {"5", "4.85289108910891", "5.15001101928375", "5.02542892402593", "0", "5.02542892402593", "5.02542892402593",
        "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"},
       {"3050.67289019197", "2664.42736908813", "3466.00161437691", "3222.07420367105", "0", "3222.07420367105",
        "3222.07420367105", "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0"},
       {0, 0, 0},
       "100"},
  };
  for (const auto& c : cases) {
    const ToleranceReport r = Tolerance({{"mc_samples", c.samples}, {"mc_seed", c.seed}});
    const std::string what = std::string("samples ") + c.samples + " seed " + c.seed;
    ASSERT_EQ(r.reason, "") << what;
    EXPECT_EQ(std::to_string(r.samples), c.samples);
    EXPECT_EQ(std::to_string(r.seed), c.seed);
    ExpectFigures(r.io, c.io, what + " Io");
    EXPECT_EQ(FloatToStr(*r.io.nominal_vbmax, {}), "2.35719516549516") << what;
    ExpectFigures(r.vo, c.vo, what + " Vo");
    EXPECT_FALSE(r.vo.nominal_vbmax.has_value());
    ExpectFigures(r.b, c.b, what + " B");
    EXPECT_EQ(FloatToStr(*r.b.nominal_vbmax, {}), "3059.63913904891") << what;
    EXPECT_EQ(std::make_tuple(r.fails.cc, r.fails.vo, r.fails.flux),
              std::make_tuple(c.fails.cc, c.fails.vo, c.fails.flux))
        << what;
    EXPECT_EQ(FloatToStr(r.yield_pct, {}), c.yield) << what;
    // The worst-case flux is the check's: a yield never hides its failure.
    EXPECT_EQ(r.failed_checks, (std::vector<CheckId>{CheckId::flux, CheckId::vdd_min})) << what;
  }
}

// Every draw lies within the worst case, and so does the nominal; the
// histogram holds every draw once.
TEST(Tolerance, DrawsAndNominalLieWithinTheWorstCase) {
  const Settings cases[] = {
      {{"mc_samples", "5000"}},
      {{"mc_samples", "5000"}, {"mc_seed", "99"}, {"lp_tol_pct", "30"}, {"vf_tol_pct", "0"}, {"line_comp_pct", "0"}},
      {{"mc_samples", "5000"}, {"mc_seed", "3"}, {"ACVmin", "180"}, {"t_delay_ns", "400"}, {"r_tol_pct", "5"}},
  };
  for (const Settings& settings : cases) {
    Draws draws;
    const ToleranceReport r = Tolerance(settings, &draws);
    ASSERT_EQ(r.reason, "");
    ASSERT_EQ(draws.io.size(), 5000u);
    for (const auto& [spread, values] :
         {std::pair{&r.io, &draws.io}, std::pair{&r.vo, &draws.vo}, std::pair{&r.b, &draws.b}}) {
      const auto [lo, hi] = std::minmax_element(values->begin(), values->end());
      EXPECT_LE(spread->worst_min, *lo) << ::testing::PrintToString(settings);
      EXPECT_GE(spread->worst_max, *hi) << ::testing::PrintToString(settings);
      EXPECT_LE(spread->worst_min, spread->nominal);
      EXPECT_GE(spread->worst_max, spread->nominal);
      EXPECT_LE(spread->q_low, spread->nominal);
      EXPECT_GE(spread->q_high, spread->nominal);
      EXPECT_LE(spread->q_low, spread->q_high);
      EXPECT_EQ(std::accumulate(spread->histogram.counts.begin(), spread->histogram.counts.end(), 0), 5000);
    }
    EXPECT_LE(r.io.worst_min, *r.io.nominal_vbmax);
    EXPECT_GE(r.io.worst_max, *r.io.nominal_vbmax);
    EXPECT_LE(r.b.worst_min, *r.b.nominal_vbmax);
    EXPECT_GE(r.b.worst_max, *r.b.nominal_vbmax);
  }
}

// Each draw is counted under every cause it fails; the yield counts the draws
// that fail none. Narrow windows and a low flux limit make all three causes
// overlap.
TEST(Tolerance, FailuresAreCountedPerCauseAndTheYieldIsTheDrawsThatFailNone) {
  const Settings settings = {{"mc_samples", "3000"},
                             {"mc_seed", "4"},
                             {"cc_window_pct", "1.5"},
                             {"vo_window_pct", "0.8"},
                             {"b_max_g", "3150"}};
  Draws draws;
  MemoryFieldSet fields;
  Parameters p = Numbered();
  Apply(settings, fields, p);
  const ToleranceReport r = RunTolerance(fields, p, &draws);
  ASSERT_EQ(r.reason, "");
  int cc = 0, vo = 0, flux = 0, none = 0, several = 0;
  for (std::size_t k = 0; k < draws.io.size(); ++k) {
    const bool cc_fails = std::fabs(draws.io[k] - 2.4) / 2.4 * 100 > 1.5;
    const bool vo_fails = std::fabs(draws.vo[k] - 5) / 5 * 100 > 0.8;
    const bool flux_fails = draws.b[k] > 3150;
    cc += cc_fails, vo += vo_fails, flux += flux_fails;
    none += !cc_fails && !vo_fails && !flux_fails;
    several += cc_fails + vo_fails + flux_fails > 1;
  }
  EXPECT_GT(cc, 0);
  EXPECT_GT(vo, 0);
  EXPECT_GT(flux, 0);
  EXPECT_GT(several, 0) << "the fixture should have draws that fail more than one cause";
  EXPECT_EQ(std::make_tuple(r.fails.cc, r.fails.vo, r.fails.flux), std::make_tuple(cc, vo, flux));
  EXPECT_EQ(r.yield_pct, static_cast<double>(none) / 3000 * 100);
}

// Without tolerances the corners collapse: Vo to its nominal, the CC point to
// its nominal range over the line (the overshoot rises with VB).
TEST(Tolerance, CornersWithoutTolerancesAreTheNominalOverTheLine) {
  Settings settings = {{"mc_samples", "200"}};
  for (const char* tol : {"vthoc_tol_pct", "rs_tol_pct", "kt_tol_pct", "eta_x_tol_pct", "lp_tol_pct", "vref_tol_pct",
                          "r_tol_pct", "vf_tol_pct"}) {
    settings.emplace_back(tol, "0");
  }
  const ToleranceReport r = Tolerance(settings);
  ASSERT_EQ(r.reason, "");
  EXPECT_EQ(r.vo.worst_min, r.vo.nominal);
  EXPECT_EQ(r.vo.worst_max, r.vo.nominal);
  EXPECT_LT(r.vo.stdev, 1e-14);  // the mean of equal draws may round by an ulp
  EXPECT_EQ(r.vo.histogram.counts.back(), 200) << "a zero-width histogram puts all in its last, closed bin";
  EXPECT_EQ(r.io.worst_min, r.io.nominal);
  EXPECT_EQ(r.io.worst_max, *r.io.nominal_vbmax);
  EXPECT_LT(r.io.nominal, *r.io.nominal_vbmax);
  // With one tolerance the corners are that input's two ends.
  Settings one = settings;
  one.emplace_back("vref_tol_pct", "1");  // the later setting wins
  const ToleranceReport v = Tolerance(one);
  EXPECT_EQ(FloatToStr(v.vo.worst_min, {}), "4.949");  // (5 + 0.1) * 0.99 - 0.1
  EXPECT_EQ(FloatToStr(v.vo.worst_max, {}), "5.051");
}

// After snap on the defaults (99, 7 and 21 turns, 1.1 mH, 1.05 Ohm, Rdown
// 39.2, stock Rup 110): snap fits the stock Rup, and the checks and the
// spread use it. The figures come from tests/signoff/crosscheck.py's model
// of design snap check tolerance with 1000 draws.
TEST(Tolerance, AfterSnapTheStockDesignMatchesTheModel) {
  MemoryFieldSet fields;
  Parameters p = Numbered();
  Apply({{"mc_samples", "1000"}}, fields, p);
  RunDesign(fields);
  ASSERT_EQ(RunSnap(fields, p).reason, "");
  ASSERT_EQ(fields.ReadText(Field::zNp), "99");
  ASSERT_EQ(p[Param::rup_kohm], 110);

  const CheckReport checks = RunCheck(fields, p);
  const struct {
    CheckId id;
    const char* value;
  } expected_checks[] = {
      {CheckId::flux, "3345.34124310084"}, {CheckId::vccd, "94.2459594928933"}, {CheckId::vdd_min, "7.1"},
      {CheckId::vdd_max, "15.05"},         {CheckId::vo, "0.765306122448965"},
  };
  for (const auto& e : expected_checks) {
    EXPECT_EQ(FloatToStr(*checks[static_cast<int>(e.id)].value, {}), e.value) << CheckName(e.id);
  }

  const ToleranceReport r = RunTolerance(fields, p);
  ASSERT_EQ(r.reason, "");
  ExpectFigures(r.vo,
                {"5.03826530612245", "4.88761765003031", "5.19194387755102", "5.03808437540557", "0.0256751781027127",
                 "4.96278541338206", "5.11038491319143",
                 "0 0 0 0 0 0 0 0 0 2 0 3 12 21 52 53 71 86 116 105 107 110 87 74 42 27 13 16 0 2 1 0 0 0 0 0 0 0 0 0"},
                "Vo after snap");
  EXPECT_EQ(FloatToStr(r.io.mean, {}), "2.40649371698468");
  ExpectFigures(r.b,
                {"2942.90901749703", "2570.38499260777", "3345.34124310084", "2950.08714022988", "102.969931963698",
                 "2658.78272303024", "3262.84475825101",
                 "0 0 0 0 3 1 1 7 9 10 20 21 27 40 58 62 69 65 67 75 76 59 75 42 48 51 29 28 18 8 15 8 2 1 2 1 1 1 0 "
                 "0"},
                "B after snap");
  EXPECT_EQ(FloatToStr(r.yield_pct, {}), "100");
  EXPECT_TRUE(r.failed_checks.empty());
  // Without the fitted value the spread centres on the exact zRup again.
  ASSERT_EQ(ErrorOf(p.Set(Param::rup_kohm, "0", {})), nullptr);
  EXPECT_EQ(FloatToStr(RunTolerance(fields, p).vo.nominal, {}), "5");
}

// The 24 V design that snap offered before it widened its search (182/41/25
// turns, 2.4 mH, 1.58 Ohm, stock Rup 107): 3706 G at the worst case against
// 3400 G. Its yield was 100 %; with the flux in each draw, 1192 of 10000
// draws saturate (figures from model.tolerance on the same verification).
TEST(Tolerance, ADesignThatSaturatesAtItsWorstCaseLosesYield) {
  const ToleranceReport r = Tolerance({{"Vo", "24"},
                                       {"Io", "0.5"},
                                       {"Vf", "0.7"},
                                       {"Vor", "110"},
                                       {"Ae", "19.2"},
                                       {"f", "60"},
                                       {"efficiency", "83"},
                                       {"zNp", "182"},
                                       {"zNs", "41"},
                                       {"zNf", "25"},
                                       {"zLp", "2.4"},
                                       {"zRs", "1.58"},
                                       {"zRdown", "39.2"},
                                       {"rup_kohm", "107"}});
  ASSERT_EQ(r.reason, "");
  EXPECT_EQ(FloatToStr(r.b.worst_max, {}), "3705.56537405848");
  EXPECT_EQ(FloatToStr(r.b.q_high, {}), "3595.26377761823");
  EXPECT_EQ(FloatToStr(r.b.mean, {}), "3266.89432659056");
  EXPECT_EQ(std::make_tuple(r.fails.cc, r.fails.vo, r.fails.flux), std::make_tuple(0, 0, 1192));
  EXPECT_EQ(FloatToStr(r.yield_pct, {}), "88.08");
  EXPECT_EQ(r.failed_checks, (std::vector<CheckId>{CheckId::dcm, CheckId::flux}));
}

TEST(Tolerance, WhatItCannotComputeItSaysWithoutFigures) {
  const struct {
    Settings settings;
    const char* reason;
  } cases[] = {
      {{{"ACVmin", "10"}}, "bulk fails"},
      {{{"zRs", "0"}}, "the nominal CC point is not finite"},
      {{{"Vthoc", "abc"}}, "'Vthoc' is not a number"},
      {{{"Kt", "0"}}, "the nominal CC point is not finite"},
      {{{"zNs", "0"}}, "the verification stopped at zRup"},
  };
  for (const auto& c : cases) {
    const ToleranceReport r = Tolerance(c.settings);
    EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
    EXPECT_EQ(r.io.mean, 0);
    EXPECT_EQ(r.yield_pct, 0);
  }
}

}  // namespace
}  // namespace psr::signoff
