// The build on the measured grades: the core loss at both lines at the
// core's own temperature, the worse line driving the rise, and the
// Steinmetz grades on today's rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "build.hpp"
#include "losses.hpp"
#include "magnetics/design_fixture.hpp"

namespace psr::magnetics {
namespace {

const char* const kMeasuredGrades[] = {"N27", "N49", "3F4", "77", "78"};

BuildReport BuildOnGrade(const std::string& grade, double ambient_c = 40) {
  BuildParameters p;
  p.core = kDefaultsCore;
  p.material = grade;
  p.temp_ambient_c = ambient_c;
  return Build(DefaultDesign(), p, Tables());
}

double CopperMw(const BuildReport& r) {
  double mw = 0;
  for (const Winding& w : r.windings) mw = mw + w.loss_mw;
  return mw;
}

double Term(const BuildReport& r, const char* name) {
  for (const LossTerm& t : r.losses) {
    if (t.name == name) return t.mw;
  }
  return std::nan("");
}

TEST(MeasuredBuild, TheCoreRunsAtAmbientPlusItsOwnRise) {
  // After the fixed rounds the core's temperature is ambient plus the rise
  // its own loss gives, the loss of the worse line drives that rise, and the
  // estimate's core term is its line's figure at that temperature.
  for (const char* grade : kMeasuredGrades) {
    SCOPED_TRACE(grade);
    const BuildReport r = BuildOnGrade(grade);
    ASSERT_EQ(r.reason, "");
    EXPECT_EQ(r.material->name, grade);
    EXPECT_EQ(r.core_loss_model, "measured");
    ASSERT_EQ(r.core_losses.size(), 2u);
    EXPECT_NEAR(r.core_temp_c, r.hot_spot_c, 0.1);
    const double worse_mw = std::max(r.core_losses[0].mw, r.core_losses[1].mw);
    EXPECT_DOUBLE_EQ(r.transformer_loss_mw, CopperMw(r) + worse_mw);
    const CoreLossLine& estimated = r.core_losses[r.estimate_line == "low line" ? 0 : 1];
    EXPECT_EQ(Term(r, "core"), estimated.mw);
    // Loss density over the core's volume is the loss.
    for (const CoreLossLine& c : r.core_losses)
      EXPECT_NEAR(c.mw, c.pv_kw_per_m3 * (r.core->ve_mm3 / 1000), 1e-9 * c.mw);
  }
}

TEST(MeasuredBuild, AHotterAmbientMovesTheCoreByTheSameRiseRule) {
  // The core's temperature follows the ambient: warmer surroundings give a
  // warmer core, and each stays ambient plus its own rise.
  for (const char* grade : kMeasuredGrades) {
    SCOPED_TRACE(grade);
    const BuildReport cool = BuildOnGrade(grade, 25);
    const BuildReport warm = BuildOnGrade(grade, 50);
    EXPECT_GT(warm.core_temp_c, cool.core_temp_c);
    EXPECT_NEAR(cool.core_temp_c, 25 + cool.temp_rise_c, 0.1);
    EXPECT_NEAR(warm.core_temp_c, 50 + warm.temp_rise_c, 0.1);
  }
}

TEST(MeasuredBuild, SteinmetzGradesKeepTheLowLineRuleAt100C) {
  // A Steinmetz grade's rise takes the low line's core loss at its fit's
  // 100 degC, whatever the ambient, and the fit's range decides the flag.
  for (const double ambient_c : {25.0, 50.0}) {
    const BuildReport r = BuildOnGrade("first", ambient_c);
    ASSERT_EQ(r.reason, "");
    EXPECT_EQ(r.core_loss_model, "steinmetz");
    EXPECT_EQ(r.core_temp_c, kSteinmetzCoreC);
    EXPECT_DOUBLE_EQ(r.transformer_loss_mw, CopperMw(r) + r.core_losses[0].mw);
    const Steinmetz& s = r.material->steinmetz;
    EXPECT_EQ(r.core_losses[0].in_range, r.switching_khz >= s.f_min_khz && r.switching_khz <= s.f_max_khz);
  }
}

TEST(MeasuredBuild, APointOutsideTheMeasuredRangeIsNoted) {
  // The defaults' flux reaches beyond the measured rows: each line outside
  // them has its note, naming what it lies outside of.
  const BuildReport r = BuildOnGrade("N49");
  for (const CoreLossLine& c : r.core_losses) {
    const std::string start = "the core loss at " + c.line + " lies outside the grade's measured range";
    const bool noted =
        std::any_of(r.notes.begin(), r.notes.end(), [&](const std::string& n) { return n.rfind(start, 0) == 0; });
    EXPECT_EQ(noted, !c.in_range) << c.line;
  }
}

}  // namespace
}  // namespace psr::magnetics
