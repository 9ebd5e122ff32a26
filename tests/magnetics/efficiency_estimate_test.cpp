// The efficiency estimate at an operating point with every loss term,
// against tests/magnetics/model_rules.py: the defaults in both winding
// orders and with valley switching, and 3.3 V 0.5 A, at low and high line;
// the terms add up, the lowest line is the one reported, and the new terms
// behave as their physics says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "efficiency_estimate.hpp"
#include "leakage.hpp"
#include "magnetics/design_fixture.hpp"
#include "parts_library.hpp"

namespace psr::magnetics {
namespace {

// The copper term is the model's brute-force sum (50 000 harmonics), ours
// the bounded one: within kHarmonicLossAccuracy; the rest is the same
// arithmetic. The clamp column holds the leakage from the stack: 691 mW in
// the split order, 1977 mW in the simple one (a fixed 1.5 % of Lp gave the
// same for both).
constexpr double kModelTolerance = 1e-12;

struct ModelCase {
  const char* label;
  const char* point;
  const char* core;
  double efficiency_pct, turn_on_v, build_efficiency_pct;
  std::vector<double> losses_mw;  // in the estimate's order
};
// tests/magnetics/model_rules.py prints these rows.
const ModelCase kCases[] = {
    {"defaults",
     "low line",
     "E20/10/5",
     84.94668904150579,
     105.59972861335928,
     84.9466890415023,
     {462.7923761397599, 85.98773251767932, 678.4902540454808, 240.0, 69.60742977219489, 265.1711610369329,
      7.651427379717042, 42.0, 274.80665004934923}},
    {"defaults",
     "high line",
     "E20/10/5",
     88.04372436631257,
     376.804459309541,
     84.9466890415023,
     {333.98754319594656, 86.3441940273701, 680.912400288182, 240.0, 17.37448695629946, 66.18852173828365,
      97.0736354903034, 42.0, 65.7107495217757}},
    {"defaults, simple order",
     "low line",
     "E20/10/5",
     76.29173717359953,
     105.59972861335928,
     76.29173717359365,
     {783.6793229828978, 85.98773251767932, 1929.0159467189992, 240.0, 69.60742977219489, 265.1711610369329,
      7.651427379717042, 42.0, 305.9822192167626}},
    {"defaults, simple order",
     "high line",
     "E20/10/5",
     78.8783854980756,
     376.804459309541,
     76.29173717359365,
     {655.0638733181091, 86.3441940273701, 1935.902351792023, 240.0, 17.37448695629946, 66.18852173828365,
      97.0736354903034, 42.0, 73.34606409939987}},
    {"defaults, valley switching",
     "low line",
     "E20/10/5",
     84.9918568517579,
     20.56279960035326,
     84.9466890415023,
     {462.7923761397599, 85.98773251767932, 678.4902540454808, 240.0, 69.60742977219489, 265.1711610369329,
      0.2901224541830213, 42.0, 274.66060765087457}},
    {"defaults, valley switching",
     "high line",
     "E20/10/5",
     88.27130516010169,
     301.38571379983046,
     84.9466890415023,
     {333.98754319594656, 86.3441940273701, 680.912400288182, 240.0, 17.37448695629946, 66.18852173828365,
      62.103281879236654, 42.0, 65.54133427964783}},
    {"3.3 V 0.5 A",
     "low line",
     "E13/6/6",
     79.26954539099711,
     99.15852059094354,
     77.30804355776654,
     {43.224700891812724, 57.080000976729586, 21.499081939768935, 200.0, 10.53024120198634, 8.649068749064755,
      8.030398658578283, 42.0, 40.492074267692736}},
    {"3.3 V 0.5 A",
     "high line",
     "E13/6/6",
     77.30804355773739,
     375.0502767338334,
     77.30804355776654,
     {33.91555748068043, 57.482162380906004, 21.629497672848945, 200.0, 2.6415113945856583, 2.1696192152654277,
      114.19037272910182, 42.0, 10.289939988466424}},
};
const char* const kTermNames[] = {"copper", "core",           "clamp",      "output_diode", "sense_resistor",
                                  "switch", "switch_turn_on", "controller", "bridge"};

struct Case {
  DesignFigures design;
  BuildParameters build;
  LossParameters losses;
};

Case CaseOf(const std::string& label) {
  const bool small = label.rfind("3.3 V", 0) == 0;
  Case s{small ? Snapped3V3Design() : DefaultDesign(), {}, {}};
  s.build.core = small ? "E13/6/6" : kDefaultsCore;
  if (label == "defaults, simple order") s.build.order = WindingOrder::Simple;
  s.losses = {s.build.rds_on_ohm, s.build.vf_bridge_v, 30, s.build.aux_ma, 14, TurnOn::Unsynchronised};
  if (label == "defaults, valley switching") s.losses.turn_on = TurnOn::Valley;
  return s;
}

BuiltTransformer TransformerOf(const BuildReport& r, const BuildParameters& p, int np) {
  const double usable = r.core->breadth_mm - 2 * p.margin_mm;
  return {r.core, r.material, r.windings, StackLeakage_h(StackOf(r.windings, np, p.tape_mm), usable, r.core->mlt_mm)};
}

OperatingPoint PointOf(const DesignFigures& d, const std::string& point) {
  return point == "low line" ? d.LowLine() : d.high_line;
}

TEST(EfficiencyEstimate, MatchesTheIndependentModel) {
  for (const ModelCase& c : kCases) {
    SCOPED_TRACE(std::string(c.label) + ", " + c.point);
    const Case s = CaseOf(c.label);
    const BuildReport r = Build(s.design, s.build, Tables());
    ASSERT_EQ(r.reason, "");
    EXPECT_EQ(r.core->name, c.core);
    // The build's estimate is the lowest line's, copper within the harmonics' bound.
    EXPECT_NEAR(r.efficiency_est_pct, c.build_efficiency_pct, c.build_efficiency_pct * 1e-4);
    const EfficiencyEstimate e = EstimateAt(s.design, TransformerOf(r, s.build, static_cast<int>(s.design.np)),
                                            s.losses, PointOf(s.design, c.point));
    ASSERT_EQ(e.reason, "");
    ASSERT_EQ(e.losses.size(), 9u);
    for (std::size_t k = 0; k < e.losses.size(); ++k) {
      EXPECT_EQ(e.losses[k].name, kTermNames[k]);
      // The copper term and the bridge's, which carries it in Pin.
      const double tolerance = k == 0 || k == 8 ? kHarmonicLossAccuracy : kModelTolerance;
      EXPECT_NEAR(e.losses[k].mw, c.losses_mw[k], c.losses_mw[k] * tolerance) << kTermNames[k];
    }
    EXPECT_NEAR(e.turn_on_v, c.turn_on_v, c.turn_on_v * kModelTolerance);
    EXPECT_NEAR(e.efficiency_pct, c.efficiency_pct, c.efficiency_pct * 1e-4);
  }
}

TEST(EfficiencyEstimate, TheLossTermsAddUpAndTheLowestLineIsTaken) {
  for (const char* label : {"defaults", "3.3 V 0.5 A"}) {
    SCOPED_TRACE(label);
    const Case s = CaseOf(label);
    const BuildReport r = Build(s.design, s.build, Tables());
    const BuiltTransformer t = TransformerOf(r, s.build, static_cast<int>(s.design.np));
    const std::vector<OperatingPoint> points = {PointOf(s.design, "low line"), PointOf(s.design, "high line")};
    const EfficiencyEstimate low = EstimateAt(s.design, t, s.losses, points[0]);
    const EfficiencyEstimate high = EstimateAt(s.design, t, s.losses, points[1]);
    for (const EfficiencyEstimate& e : {low, high}) {
      double sum_mw = 0;
      for (const LossTerm& l : e.losses) {
        EXPECT_GE(l.mw, 0) << l.name;
        sum_mw = sum_mw + l.mw;
      }
      const double po_w = s.design.vo_v * s.design.io_a;
      EXPECT_EQ(e.input_power_w, po_w + sum_mw / 1000);
      EXPECT_EQ(e.efficiency_pct, (po_w / e.input_power_w) * 100);
      double winding_mw = 0;
      for (const HarmonicLoss& h : e.windings) winding_mw = winding_mw + h.loss_w * 1000;
      EXPECT_EQ(e.losses[0].mw, winding_mw);
    }
    const EfficiencyEstimate lowest = LowestEstimate(s.design, t, s.losses, points);
    EXPECT_EQ(lowest.efficiency_pct, std::min(low.efficiency_pct, high.efficiency_pct));
    EXPECT_EQ(lowest.point.vb_v, low.efficiency_pct <= high.efficiency_pct ? points[0].vb_v : points[1].vb_v);
  }
}

TEST(EfficiencyEstimate, TheNewTermsFollowTheirPhysics) {
  // Valley switching turns on Vor lower; the capacitive loss grows with the
  // square of the voltage and with the capacitance; the controller's supply
  // does not depend on the line; a bridge that drops half the bulk voltage
  // leaves no estimate.
  EXPECT_EQ(TurnOnVoltage_v(373, 72, TurnOn::Valley), 301);
  EXPECT_GT(TurnOnVoltage_v(373, 72, TurnOn::Unsynchronised), 373);
  EXPECT_LT(TurnOnVoltage_v(373, 72, TurnOn::Unsynchronised), 373 + 72);
  EXPECT_NEAR(TurnOnLoss_w(60, 200, 50e3) / TurnOnLoss_w(30, 100, 50e3), 8, 1e-12);
  EXPECT_EQ(ControllerSupplyLoss_w(3, 14), 0.042);
  const Case s = CaseOf("defaults");
  const BuildReport r = Build(s.design, s.build, Tables());
  LossParameters absurd = s.losses;
  absurd.vf_bridge_v = 60;
  const std::vector<OperatingPoint> points = {PointOf(s.design, "low line"), PointOf(s.design, "high line")};
  const EfficiencyEstimate e = LowestEstimate(s.design, TransformerOf(r, s.build, 127), absurd, points);
  EXPECT_EQ(e.reason, "the bridge's drop is not below half the bulk voltage");
  EXPECT_EQ(e.point.vb_v, points[0].vb_v);
}

}  // namespace
}  // namespace psr::magnetics
