// Hints: what a failed check says to change. Their figures against the
// independent model, and for each hint on a chosen value the property that
// applying it makes its check pass while a step short of it does not.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "checks.hpp"
#include "number_to_text.hpp"
#include "operations.hpp"
#include "signoff/fixture.hpp"
#include "snap.hpp"

namespace psr::signoff {
namespace {

CheckResult CheckOf(const Settings& settings, CheckId id) {
  MemoryFieldSet fields;
  Parameters p = Numbered();
  Apply(settings, fields, p);
  return RunCheck(fields, p)[static_cast<int>(id)];
}

Settings With(Settings settings, std::string name, std::string text) {
  settings.emplace_back(std::move(name), std::move(text));
  return settings;
}

// The default fields (the verification's worked example, 116/8/22 turns)
// with one field or parameter changed so that the check fails, or is not
// checked; the hints from tests/signoff/model_hints.py on the same
// verification.
TEST(Hint, FiguresMatchTheIndependentModel) {
  const struct {
    CheckId check;
    Settings settings;
    const char* change;
    const char* relation;
    const char* value;
  } cases[] = {
      {CheckId::bulk, {{"ACVmin", "50"}}, "cbulk_uf", ">", "43.1339173967459"},
      {CheckId::bulk, {{"ACVmin", "60"}, {"cbulk_uf", "10"}}, "cbulk_uf", ">", "29.9541093032958"},
      {CheckId::dcm, {{"t_idle_min_us", "2.6"}}, "Vor", "<=", "73.9178073574988"},
      // No Vor leaves idle time when the period is no longer than demagnetisation.
      {CheckId::dcm, {{"Kt", "1"}}, "Kt", ">", "1"},
      {CheckId::t_on_min, {{"t_on_min_us", "0.64"}}, "zLp", ">=", "1.40181373785821"},
      {CheckId::t_on_min, {{"ipk_min_pct", "10"}}, "zLp", ">=", "1.64275047405259"},
      {CheckId::t_dm_min, {{"t_dm_min_us", "3.3"}}, "zLp", ">=", "1.431672"},
      {CheckId::t_dm_min, {{"zLp", "0.5"}}, "zLp", ">=", "0.520608"},
      {CheckId::flux, {}, "zNp", ">=", "119"},
      {CheckId::flux, {{"b_max_g", "3000"}}, "zNp", ">=", "135"},
      {CheckId::vds, {{"vds_rating_v", "530"}}, "Vor", "<=", "69.0984130223353"},
      // The mains peak alone exceeds 90 % of 400 V: no Vor will do.
      {CheckId::vds, {{"vds_rating_v", "400"}}, "vds_rating_v", ">=", "538.085978296108"},
      {CheckId::vod, {{"vod_rating_v", "38"}}, "vod_rating_v", ">=", "38.5556896551724"},
      {CheckId::vod, {}, "vod_rating_v", ">=", "38.5556896551724"},  // not checked
      {CheckId::vccd, {{"vccd_rating_v", "100"}}, "vccd_rating_v", ">=", "105.682137610592"},
      {CheckId::vccd, {}, "vccd_rating_v", ">=", "105.682137610592"},  // not checked
      {CheckId::vdd_min, {}, "zNf", ">=", "24"},
      {CheckId::vdd_min, {{"vdd_off_v", "9"}}, "zNf", ">=", "30"},
      {CheckId::vdd_max, {{"zNf", "60"}}, "zNf", "<=", "46"},
      // No Nf keeps the supply within vdd_off_v ... vdd_max_v over the CC
      // range: 56 turns for vdd_min, at most 46 (or 21) for vdd_max.
      {CheckId::vdd_min, {{"cc_vo_min_pct", "20"}}, "cc_vo_min_pct", ">=", "24.7826086956522"},
      {CheckId::vdd_max, {{"vdd_max_v", "13.7"}}, "cc_vo_min_pct", ">=", "56.6666666666667"},
      {CheckId::cc_point, {{"zRs", "1.3"}}, "zRs", "=", "1.076171875"},
      {CheckId::cc_point, {{"zRs", "0.9"}}, "zRs", "=", "1.076171875"},
      {CheckId::vo, {{"rup_kohm", "110"}}, "rup_kohm", "=", "96.0555555555555"},
      {CheckId::vo, {{"rup_kohm", "80"}}, "rup_kohm", "=", "96.0555555555555"},
  };
  for (const auto& c : cases) {
    const CheckResult r = CheckOf(c.settings, c.check);
    const std::string what = std::string(CheckName(c.check)) + " " + ::testing::PrintToString(c.settings);
    EXPECT_TRUE(r.verdict == Verdict::Fail || r.verdict == Verdict::NotChecked) << what;
    ASSERT_TRUE(r.hint.has_value()) << what;
    EXPECT_EQ(r.hint->change, c.change) << what;
    EXPECT_EQ(r.hint->relation, c.relation) << what;
    EXPECT_EQ(FloatToStr(r.hint->value, {}), c.value) << what;
  }
}

TEST(Hint, OnlyFailedChecksAndUncheckedDiodesCarryOne) {
  MemoryFieldSet fields;
  Parameters p = Numbered();
  Apply({{"f_max_khz", "38.6"}, {"vdd_max_v", "0"}, {"zNf", "60"}}, fields, p);
  for (const CheckResult& r : RunCheck(fields, p)) {
    const bool hinted = r.id == CheckId::flux || r.id == CheckId::vod || r.id == CheckId::vccd;
    EXPECT_EQ(r.hint.has_value(), hinted) << CheckName(r.id) << " " << VerdictName(r.verdict);
  }
  // f_max fails here and has none; vdd_max, not checked, has none either.
  // What is not computed carries no hint: its reason says what is missing.
  EXPECT_FALSE(CheckOf({{"ACVmin", "10"}}, CheckId::dcm).hint.has_value());
  EXPECT_TRUE(CheckOf({{"ACVmin", "10"}}, CheckId::bulk).hint.has_value());
}

// The value just inside the hinted relation and just outside it, as the
// text a user would type: integers exactly and one turn short, other values
// one part in 1e9 either side (the value's own last digit is rounding).
struct Applied {
  std::string inside;
  std::optional<std::string> outside;  // nothing for "=": any other value may pass too
};
Applied Applying(const Hint& hint) {
  const double v = hint.value;
  const std::string relation(hint.relation);
  if (v == std::floor(v) && (hint.change == "zNp" || hint.change == "zNf")) {
    return {FloatToStr(v, {}), FloatToStr(relation == ">=" ? v - 1 : v + 1, {})};
  }
  if (relation == "=") return {FloatToStr(v, {}), std::nullopt};
  const double step = relation == "<=" ? -1e-9 : 1e-9;
  return {FloatToStr(v * (1 + step), {}), FloatToStr(v * (1 - step), {})};
}

// For each hint on a chosen part or value, over designs that fail its check:
// set the hinted field or parameter and check again.
TEST(Hint, ApplyingItMakesTheCheckPassAndAStepShortDoesNot) {
  const struct {
    CheckId check;
    Settings settings;
  } cases[] = {
      {CheckId::bulk, {{"ACVmin", "50"}}},
      {CheckId::bulk, {{"ACVmin", "60"}, {"cbulk_uf", "10"}}},
      {CheckId::t_on_min, {{"t_on_min_us", "0.64"}}},
      {CheckId::t_on_min, {{"ipk_min_pct", "10"}, {"ACVmax", "300"}}},
      {CheckId::t_dm_min, {{"t_dm_min_us", "3.3"}}},
      {CheckId::t_dm_min, {{"zLp", "0.5"}, {"zNs", "7"}}},
      {CheckId::flux, {}},
      {CheckId::flux, {{"b_max_g", "3000"}, {"zLp", "1.6"}}},
      {CheckId::flux, {{"lp_tol_pct", "25"}, {"Ae", "19.2"}}},
      {CheckId::vds, {{"vds_rating_v", "400"}}},
      {CheckId::vod, {{"vod_rating_v", "38"}}},
      {CheckId::vod, {{"vod_rating_v", "20"}, {"diode_derating_pct", "70"}}},
      {CheckId::vod, {}},
      {CheckId::vccd, {{"vccd_rating_v", "100"}}},
      {CheckId::vccd, {}},
      {CheckId::vdd_min, {}},
      {CheckId::vdd_min, {{"vdd_off_v", "9"}, {"zNs", "9"}}},
      {CheckId::vdd_max, {{"zNf", "60"}}},
      {CheckId::vdd_max, {{"vdd_max_v", "16"}, {"zNf", "30"}}},
      {CheckId::cc_point, {{"zRs", "1.3"}}},
      {CheckId::cc_point, {{"zRs", "0.9"}, {"zNp", "120"}}},
      {CheckId::vo, {{"rup_kohm", "110"}}},
      {CheckId::vo, {{"rup_kohm", "80"}, {"zNf", "23"}}},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(CheckName(c.check)) + " " + ::testing::PrintToString(c.settings);
    const CheckResult r = CheckOf(c.settings, c.check);
    ASSERT_NE(r.verdict, Verdict::Pass) << what;
    ASSERT_TRUE(r.hint.has_value()) << what;
    const Applied applied = Applying(*r.hint);
    const std::string change(r.hint->change);
    EXPECT_EQ(CheckOf(With(c.settings, change, applied.inside), c.check).verdict, Verdict::Pass)
        << what << " with " << change << "=" << applied.inside;
    if (applied.outside) {
      EXPECT_EQ(CheckOf(With(c.settings, change, *applied.outside), c.check).verdict, Verdict::Fail)
          << what << " with " << change << "=" << *applied.outside;
    }
  }
}

// The hints that ask for a new design (Vor, the CC range): design and snap
// again with the hinted value, and the check passes.
TEST(Hint, HintsForANewDesignHoldAfterSnap) {
  const Settings volts24 = {{"Vo", "24"},   {"Io", "0.5"}, {"Vf", "0.7"},
                            {"Ae", "19.2"}, {"f", "60"},   {"efficiency", "83"}};
  const struct {
    const char* name;
    Settings before;  // set before design, each failing the check after snap
    CheckId check;
    const char* value;  // the hint, from the model
  } cases[] = {
      {"24 V at Vor 110: dcm", With(volts24, "Vor", "110"), CheckId::dcm, "83.7036801821426"},
      {"CC down to 20 % of Vo: vdd_min", {{"cc_vo_min_pct", "20"}}, CheckId::vdd_min, "24.95"},
  };
  for (const auto& c : cases) {
    MemoryFieldSet fields;
    Parameters p = Numbered();
    Apply(c.before, fields, p);
    RunDesign(fields);
    ASSERT_EQ(RunSnap(fields, p).reason, "") << c.name;
    const CheckResult r = RunCheck(fields, p)[static_cast<int>(c.check)];
    ASSERT_EQ(r.verdict, Verdict::Fail) << c.name;
    ASSERT_TRUE(r.hint.has_value()) << c.name;
    EXPECT_EQ(FloatToStr(r.hint->value, {}), c.value) << c.name;

    MemoryFieldSet again;
    Parameters q;
    Apply(With(c.before, std::string(r.hint->change), Applying(*r.hint).inside), again, q);
    RunDesign(again);
    const SnapReport snapped = RunSnap(again, q);
    ASSERT_EQ(snapped.reason, "") << c.name;
    EXPECT_TRUE(snapped.kept.front().failed.empty()) << c.name;
    EXPECT_EQ(RunCheck(again, q)[static_cast<int>(c.check)].verdict, Verdict::Pass) << c.name;
  }
}

}  // namespace
}  // namespace psr::signoff
