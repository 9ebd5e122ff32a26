// The checks of a chosen design: the figures against an independent model,
// each check's pass and fail side, and what is not computed or not checked.
#include <gtest/gtest.h>

#include <map>

#include "checks.hpp"
#include "number_to_text.hpp"
#include "operations.hpp"
#include "signoff/fixture.hpp"

namespace psr::signoff {
namespace {

CheckReport Check(const Settings& settings) {
  MemoryFieldSet fields;
  Parameters p = Numbered();
  Apply(settings, fields, p);
  return RunCheck(fields, p);
}

CheckResult Find(const CheckReport& report, std::string_view name) {
  for (const CheckResult& r : report) {
    if (CheckName(r.id) == name) return r;
  }
  throw std::logic_error("no check " + std::string(name));
}

// The figures for the calculator's default fields and parameters, from
// tests/signoff/model.py, which works from the rules and the verification's
// worked example, not from this code.
TEST(Check, FiguresOfTheDefaultDesignMatchTheIndependentModel) {
  const struct {
    const char* name;
    const char* value;
    const char* limit;
    const char* unit;
    Verdict verdict;
  } expected[] = {
      {"bulk", "92.5294662670199", "0", "V", Verdict::Pass},
      {"dcm", "2.59437287232925E-6", "1E-6", "s", Verdict::Pass},
      {"f_max", "38.698201939352", "100", "kHz", Verdict::Pass},
      {"t_on_min", "6.39171935473377E-7", "3E-7", "s", Verdict::Pass},
      {"t_dm_min", "3.22699612760465E-6", "1.2E-6", "s", Verdict::Pass},
      {"flux", "3466.00161437691", "3400", "G", Verdict::Fail},
      {"vds", "484.277380466497", "585", "V", Verdict::Pass},
      {"vod", "30.8445517241379", "", "V", Verdict::NotChecked},
      {"vccd", "84.5457100884736", "", "V", Verdict::NotChecked},
      {"vdd_min", "6.45", "7", "V", Verdict::Fail},
      {"vdd_max", "13.7375", "30", "V", Verdict::Pass},
      {"cc_point", "2.07135736352737", "5", "%", Verdict::Pass},
      {"vo", "3.5527136788005E-14", "5", "%", Verdict::Pass},
  };
  const CheckReport report = Check({});
  for (std::size_t k = 0; k < report.size(); ++k) {
    const CheckResult& r = report[k];
    const auto& e = expected[k];
    EXPECT_EQ(CheckName(r.id), e.name);
    EXPECT_EQ(CheckUnit(r.id), e.unit) << e.name;
    EXPECT_EQ(r.verdict, e.verdict) << e.name;
    ASSERT_TRUE(r.value.has_value()) << e.name;
    EXPECT_EQ(FloatToStr(*r.value, {}), e.value) << e.name;
    EXPECT_EQ(r.limit ? FloatToStr(*r.limit, {}) : "", e.limit) << e.name;
    EXPECT_EQ(r.reason.empty(), e.verdict == Verdict::Pass || e.verdict == Verdict::Fail) << e.name;
  }
}

// Each check on both sides of its limit, moved by one field or parameter.
TEST(Check, EachCheckPassesAndFailsOnItsSideOfTheLimit) {
  const struct {
    const char* check;
    Settings settings;
    Verdict verdict;
  } cases[] = {
      {"bulk", {}, Verdict::Pass},
      {"bulk", {{"ACVmin", "10"}}, Verdict::Fail},
      {"bulk", {{"ACVmin", "50"}}, Verdict::Fail},
      {"bulk", {{"cbulk_uf", "100"}, {"ACVmin", "50"}}, Verdict::Pass},  // a larger capacitor holds up
      {"dcm", {{"t_idle_min_us", "2.5"}}, Verdict::Pass},
      {"dcm", {{"t_idle_min_us", "2.6"}}, Verdict::Fail},
      {"dcm", {{"Kt", "1.5"}}, Verdict::Fail},  // a shorter period leaves no idle time
      {"f_max", {{"f_max_khz", "38.7"}}, Verdict::Pass},
      {"f_max", {{"f_max_khz", "38.6"}}, Verdict::Fail},
      {"t_on_min", {{"t_on_min_us", "0.63"}}, Verdict::Pass},
      {"t_on_min", {{"t_on_min_us", "0.64"}}, Verdict::Fail},
      {"t_dm_min", {{"t_dm_min_us", "3.2"}}, Verdict::Pass},
      {"t_dm_min", {{"t_dm_min_us", "3.3"}}, Verdict::Fail},
      {"flux", {{"b_max_g", "3467"}}, Verdict::Pass},
      {"flux", {{"lp_tol_pct", "7"}}, Verdict::Pass},
      {"flux", {{"zNp", "120"}}, Verdict::Pass},
      {"vds", {{"vds_rating_v", "540"}}, Verdict::Pass},  // 486 V allowed
      {"vds", {{"vds_rating_v", "530"}}, Verdict::Fail},
      {"vds", {{"clamp_ratio", "3"}}, Verdict::Fail},
      {"vod", {{"vod_rating_v", "40"}}, Verdict::Pass},  // 32 V allowed
      {"vod", {{"vod_rating_v", "38"}}, Verdict::Fail},
      {"vccd", {{"vccd_rating_v", "110"}}, Verdict::Pass},  // 88 V allowed
      {"vccd", {{"vccd_rating_v", "100"}}, Verdict::Fail},
      {"vdd_min", {{"vdd_off_v", "6.45"}}, Verdict::Pass},
      {"vdd_min", {{"zNf", "24"}}, Verdict::Pass},
      {"vdd_min", {{"vf_aux_v", "0.1"}}, Verdict::Pass},
      {"vdd_max", {{"vdd_max_v", "13.74"}}, Verdict::Pass},
      {"vdd_max", {{"vdd_max_v", "13.7"}}, Verdict::Fail},
      {"cc_point", {{"cc_window_pct", "2.08"}}, Verdict::Pass},
      {"cc_point", {{"cc_window_pct", "2.07"}}, Verdict::Fail},
      {"cc_point", {{"zRs", "1.3"}}, Verdict::Fail},  // the CC point drops by 15 %
      {"vo", {{"vo_window_pct", "1E-13"}}, Verdict::Pass},
      {"vo", {{"vo_window_pct", "1E-14"}}, Verdict::Fail},
  };
  for (const auto& c : cases) {
    const CheckResult r = Find(Check(c.settings), c.check);
    EXPECT_EQ(VerdictName(r.verdict), VerdictName(c.verdict))
        << c.check << " with " << ::testing::PrintToString(c.settings);
  }
}

TEST(Check, AFittedUpperResistorMovesVo) {
  // 110 kOhm for the verification's 96.0555555555556: Vo = 4.05 * (1 + 110/39) * 8/22 - 0.1
  // = 5.52657 V, 10.53 % high (in Python: (((4.05*(1+110/39))*8)/22-0.1-5)/5*100).
  const CheckResult vo = Find(Check({{"rup_kohm", "110"}}), "vo");
  EXPECT_EQ(FloatToStr(*vo.value, {}), "10.5314685314685");
  EXPECT_EQ(vo.verdict, Verdict::Fail);
  // 0 fits nothing: the verification's zRup, Vo exact up to rounding.
  EXPECT_EQ(Find(Check({{"rup_kohm", "0"}}), "vo").verdict, Verdict::Pass);
  // A fitted part needs no zRup: with no secondary turns the verification
  // stops before zRup, yet Vo is known, -Vf, 102 % low.
  EXPECT_EQ(Find(Check({{"zNs", "0"}}), "vo").verdict, Verdict::NotComputed);
  const CheckResult stopped = Find(Check({{"zNs", "0"}, {"rup_kohm", "110"}}), "vo");
  EXPECT_EQ(FloatToStr(*stopped.value, {}), "-102");
  EXPECT_EQ(stopped.verdict, Verdict::Fail);
}

TEST(Check, WhatCannotBeComputedSaysWhyAndTheRestGoesOn) {
  const struct {
    Settings settings;
    const char* check;
    const char* reason;
  } cases[] = {
      // The bulk valley has no value: what needs VBmin is not computed.
      {{{"ACVmin", "10"}}, "dcm", "bulk fails"},
      {{{"ACVmin", "10"}}, "cc_point", "bulk fails"},
      // A text that is not a number.
      {{{"ACVmin", "abc"}}, "bulk", "'ACVmin' is not a number"},
      {{{"Io", "x"}}, "cc_point", "'Io' is not a number"},
      // The verification stops at zIpeak: its later results are stale.
      {{{"zRs", "0"}}, "dcm", "the verification stopped at zIpeak"},
      {{{"Vthoc", "0"}, {"vod_rating_v", "40"}}, "vod", "the verification stopped at zf"},
      // Figures that divide by zero.
      {{{"Vo", "0"}}, "vo", "the Vo error is not finite"},
      {{{"ACVmax", "0"}}, "t_on_min", "tON,min is not finite"},
  };
  for (const auto& c : cases) {
    const CheckResult r = Find(Check(c.settings), c.check);
    EXPECT_EQ(VerdictName(r.verdict), "not computed") << c.check << " " << ::testing::PrintToString(c.settings);
    EXPECT_FALSE(r.value.has_value()) << c.check;
    EXPECT_FALSE(r.limit.has_value()) << c.check;
    EXPECT_NE(r.reason.find(c.reason), std::string::npos) << c.check << ": " << r.reason;
  }
  // zVor comes before the stop at zIpeak, so vds is still checked.
  EXPECT_EQ(Find(Check({{"zRs", "0"}}), "vds").verdict, Verdict::Pass);
  // A check switched off by a zero rating stays "not checked" even without a value.
  const CheckResult vccd = Find(Check({{"zNp", "abc"}}), "vccd");
  EXPECT_EQ(vccd.verdict, Verdict::NotChecked);
  EXPECT_EQ(vccd.reason, "vccd_rating_v is 0");
}

// Snap works out a check alone (vo, for each neighbouring stock Rup): it is
// the report's, on designs that pass, fail, stop and leave a figure missing.
TEST(Check, ACheckAloneIsTheReportsCheck) {
  const Settings cases[] = {
      {},
      {{"b_max_g", "2000"}, {"vod_rating_v", "20"}},
      {{"ACVmin", "10"}},
      {{"zRs", "0"}},
      {{"Vo", "0"}},
      {{"rup_kohm", "110"}, {"Kt", "1"}},
  };
  for (const Settings& settings : cases) {
    MemoryFieldSet fields;
    Parameters p = Numbered();
    Apply(settings, fields, p);
    const std::optional<ChainStop> stop = RunVerification(fields);
    const Readings in(fields, stop);
    const CheckReport report = EvaluateChecks(in, p);
    for (const CheckResult& expected : report) {
      const CheckResult alone = EvaluateCheck(expected.id, in, p);
      const std::string what = std::string(CheckName(expected.id)) + " " + ::testing::PrintToString(settings);
      EXPECT_EQ(alone.verdict, expected.verdict) << what;
      EXPECT_EQ(alone.value, expected.value) << what;
      EXPECT_EQ(alone.limit, expected.limit) << what;
      EXPECT_EQ(alone.reason, expected.reason) << what;
      EXPECT_EQ(alone.hint.has_value(), expected.hint.has_value()) << what;
      if (alone.hint && expected.hint) {
        EXPECT_EQ(alone.hint->value, expected.hint->value) << what;
      }
    }
  }
}

// auto, on a stock list of a few steps (a fixture of the rule, not the
// shipped list) and a grade's limit: a rating takes the lowest stock step
// that holds its stress with the derating, the flux the lower of b_max_g and
// the grade's limit; without what auto stands for, the check is not checked.
TEST(Check, AutoTakesTheLowestStockRatingAndTheGradesLimit) {
  const StockRatings stock{{20, 40, 60}, {100, 200, 400}, {500, 600, 700}};
  MemoryFieldSet fields;
  Parameters p;  // every rating and b_max_g auto
  p.SetAutos({2880.0, &stock});
  const CheckReport report = RunCheck(fields, p);
  // The default fields: vds 484.3 V, vod 30.8 V, vccd 84.5 V (model.py).
  const struct {
    const char* name;
    PartKind kind;
    double rating_v, derating_pct;
  } rated[] = {{"vds", PartKind::Switch, 600, 90},
               {"vod", PartKind::Schottky, 40, 80},
               {"vccd", PartKind::FastRecovery, 200, 80}};
  for (const auto& r : rated) {
    SCOPED_TRACE(r.name);
    const CheckResult c = Find(report, r.name);
    EXPECT_EQ(c.verdict, Verdict::Pass);
    ASSERT_TRUE(c.stock);
    EXPECT_EQ(*c.stock, (RatingChoice{r.kind, r.rating_v}));
    EXPECT_EQ(*c.limit, r.rating_v * r.derating_pct / 100);
  }
  EXPECT_EQ(*Find(report, "flux").limit, 2880);
  // A b_max_g below the grade's limit holds, one above it does not.
  for (const auto& [b_max, limit] : {std::pair{2500.0, 2500.0}, std::pair{3400.0, 2880.0}}) {
    Parameters q = p;
    q.Set(Param::b_max_g, Value{b_max});
    EXPECT_EQ(*Find(RunCheck(fields, q), "flux").limit, limit) << b_max;
  }
  // A stress no stock step holds fails against the highest step, with its hint.
  Parameters tight = p;
  tight.Set(Param::vds_derating_pct, Value{50.0});
  const CheckResult vds = Find(RunCheck(fields, tight), "vds");
  EXPECT_EQ(vds.verdict, Verdict::Fail);
  EXPECT_FALSE(vds.stock);
  EXPECT_EQ(*vds.limit, 350);
  ASSERT_TRUE(vds.hint);
  EXPECT_EQ(vds.hint->change, "vds_rating_v");
  // Without the figures auto stands for, nothing is passed unseen.
  const CheckReport unknown = RunCheck(fields, Parameters());
  for (const char* name : {"flux", "vds", "vod", "vccd"}) {
    const CheckResult c = Find(unknown, name);
    EXPECT_EQ(c.verdict, Verdict::NotChecked) << name;
    EXPECT_NE(c.reason.find("auto"), std::string::npos) << c.reason;
  }
}

TEST(Check, SafetyChecksAreTheRatingsTheCoreAndTheBulk) {
  std::string safety;
  for (const CheckResult& r : Check({})) {
    if (IsSafetyCheck(r.id)) safety += std::string(CheckName(r.id)) + " ";
  }
  EXPECT_EQ(safety, "bulk flux vds vod vccd vdd_max ");
}

// The rows of the check table: only the checks against a part's rating can
// be switched off, each by its own rating at 0, with or without a figure;
// at any other value the rating is the limit's base.
TEST(Check, OnlyTheRatedChecksAreSwitchedOffByTheirOwnRating) {
  const std::map<CheckId, std::pair<Param, std::string>> rated = {
      {CheckId::vod, {Param::vod_rating_v, "vod_rating_v"}},
      {CheckId::vccd, {Param::vccd_rating_v, "vccd_rating_v"}},
      {CheckId::vdd_max, {Param::vdd_max_v, "vdd_max_v"}},
  };
  for (int k = 0; k < kCheckCount; ++k) {
    const auto id = static_cast<CheckId>(k);
    const auto row = rated.find(id);
    if (row == rated.end()) {
      EXPECT_EQ(CheckRating(id), std::nullopt) << CheckName(id);
      continue;
    }
    EXPECT_EQ(CheckRating(id), row->second.first) << CheckName(id);
    const std::string rating = row->second.second;
    const CheckResult off = Find(Check({{rating, "0"}}), CheckName(id));
    EXPECT_EQ(off.verdict, Verdict::NotChecked) << rating;
    EXPECT_EQ(off.reason, rating + " is 0");
    EXPECT_TRUE(off.value.has_value()) << rating;
    EXPECT_FALSE(off.limit.has_value()) << rating;
    const CheckResult without_figure = Find(Check({{rating, "0"}, {"zNs", "abc"}}), CheckName(id));
    EXPECT_EQ(without_figure.verdict, Verdict::NotChecked) << rating;
    EXPECT_FALSE(without_figure.value.has_value()) << rating;
    const CheckResult on = Find(Check({{rating, "1000"}}), CheckName(id));
    EXPECT_EQ(on.verdict, Verdict::Pass) << rating;
    EXPECT_TRUE(on.limit.has_value()) << rating;
  }
  // Every other check keeps its verdict when all three ratings are 0.
  const CheckReport all_off = Check({{"vod_rating_v", "0"}, {"vccd_rating_v", "0"}, {"vdd_max_v", "0"}});
  const CheckReport all_on = Check({{"vod_rating_v", "1000"}, {"vccd_rating_v", "1000"}, {"vdd_max_v", "1000"}});
  for (std::size_t k = 0; k < all_off.size(); ++k) {
    if (rated.count(static_cast<CheckId>(k))) continue;
    EXPECT_EQ(all_off[k].verdict, all_on[k].verdict) << CheckName(all_off[k].id);
    EXPECT_NE(all_off[k].verdict, Verdict::NotChecked) << CheckName(all_off[k].id);
  }
}

}  // namespace
}  // namespace psr::signoff
