// The leakage inductance of the winding stack: the defaults' build in both
// orders against tests/magnetics/model_rules.py, a hand calculation, and the
// properties the energy method must have.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "leakage.hpp"
#include "magnetics/design_fixture.hpp"

namespace psr::magnetics {
namespace {

constexpr double kModelTolerance = 1e-12;  // the model's sums are the same arithmetic in another order

BuildReport DefaultBuild(const std::function<void(BuildParameters&)>& change) {
  BuildParameters p;
  p.core = kDefaultsCore;
  change(p);
  return Build(DefaultDesign(), p, Tables());
}

TEST(Leakage, TheDefaultsBuildMatchesTheModel) {
  // tests/magnetics/model_rules.py prints these rows (label, core, Llk, share
  // of Lp; the clamp loss column is held by the efficiency test).
  const struct {
    const char* label;
    std::function<void(BuildParameters&)> change;
    const char* core;
    double leakage_h, share_pct;
  } cases[] = {
      {"split", [](BuildParameters&) {}, "E20/10/5", 1.9335728465581795e-05, 1.7577934968710722},
      {"simple", [](BuildParameters& p) { p.order = WindingOrder::Simple; }, "E20/10/5", 5.4973418305041014e-05,
       4.997583482276456},
      {"E25/13/7 with 2 mm margins",
       [](BuildParameters& p) {
         p.core = "E25/13/7";
         p.margin_mm = 2;
       },
       "E25/13/7", 3.328994410171231e-05, 3.0263585547011185},
      {"simple, three tapes",
       [](BuildParameters& p) {
         p.order = WindingOrder::Simple;
         p.tapes_between = 3;
       },
       "E20/10/5", 6.134345518859153e-05, 5.576677744417411},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    BuildParameters p;
    c.change(p);
    const BuildReport r = DefaultBuild(c.change);
    // The build takes the same leakage for its clamp (leakage_pct auto).
    EXPECT_TRUE(r.clamp.leakage_from_stack);
    EXPECT_NEAR(r.clamp.leakage_uh, c.leakage_h * 1e6, c.leakage_h * 1e6 * kModelTolerance);
    ASSERT_EQ(r.reason, "");
    EXPECT_EQ(r.core->name, c.core);
    const double llk =
        StackLeakage_h(StackOf(r.windings, 127, p.tape_mm), r.core->breadth_mm - 2 * p.margin_mm, r.core->mlt_mm);
    EXPECT_NEAR(llk, c.leakage_h, c.leakage_h * kModelTolerance);
    EXPECT_NEAR((llk / DefaultDesign().lp_h) * 100, c.share_pct, c.share_pct * kModelTolerance);
  }
}

TEST(Leakage, OnePrimaryAndOneSecondaryIsMcLymansFormula) {
  // Np 100 on 0.5 mm, 0.2 mm of tape, the secondary 0.8 mm, 10 mm breadth,
  // 40 mm mean turn: mu0 100^2 0.04 / 0.01 (0.5/3 + 0.8/3 + 0.2) mm
  // = 0.0502655 H/m x 0.6333 mm = 31.8348 uH (by hand).
  const std::vector<StackLayer> stack = {{0.5, 100}, {0.2, 0}, {0.8, -100}};
  EXPECT_NEAR(StackLeakage_h(stack, 10, 40), 31.8348e-6, 0.0001e-6);
}

TEST(Leakage, TheStackFollowsTheWindingOrder) {
  const BuildReport split = DefaultBuild([](BuildParameters&) {});
  const std::vector<StackLayer> stack = StackOf(split.windings, 127, 0.05);
  ASSERT_EQ(stack.size(), 8u);  // P1, tape, S, tape, A, tape, P2, tape
  const double changes[] = {64, 0, -127, 0, 0, 0, 63, 0};
  double f = 0;
  for (std::size_t k = 0; k < stack.size(); ++k) {
    EXPECT_EQ(stack[k].mmf_change_turns, changes[k]) << k;
    f += stack[k].mmf_change_turns;
  }
  EXPECT_EQ(f, 0);  // the ampere-turns balance: no field beyond the stack
  EXPECT_EQ(stack[1].height_mm, 0.05);
  EXPECT_EQ(stack[2].height_mm, split.windings[1].height_mm);
}

TEST(Leakage, TheEnergyMethodScalesAsItShould) {
  const std::vector<StackLayer> stack = {{0.56, 50}, {0.05, 0}, {1.66, -99}, {0.05, 0}, {0.56, 49}};
  const double base = StackLeakage_h(stack, 12.6, 39.6);
  // Inversely with the breadth, with the mean turn.
  EXPECT_NEAR(StackLeakage_h(stack, 25.2, 39.6), base / 2, base * 1e-15);
  EXPECT_NEAR(StackLeakage_h(stack, 12.6, 79.2), base * 2, base * 1e-15);
  // More tape between the windings adds mu0 F^2 MLT d / b, F = 50 turns there.
  std::vector<StackLayer> thicker = stack;
  thicker[1].height_mm = 0.15;
  const double added = ((1.25663706212e-6 * (39.6 / 12.6)) * (50.0 * 50.0 * 0.1)) / 1000;
  EXPECT_NEAR(StackLeakage_h(thicker, 12.6, 39.6) - base, added, added * 1e-9);
  // Splitting the primary around the secondary leaves less than a quarter
  // of one primary's leakage plus the secondary's share.
  const std::vector<StackLayer> simple = {{1.12, 99}, {0.05, 0}, {1.66, -99}};
  EXPECT_LT(base, StackLeakage_h(simple, 12.6, 39.6) / 2);
  EXPECT_EQ(StackLeakage_h({}, 12.6, 39.6), 0);
}

}  // namespace
}  // namespace psr::magnetics
