// The transformer build on the default design: its figures against the
// independent model tests/magnetics/model.py, then the properties every
// build must have, on every core of the built-in library.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "build.hpp"
#include "harmonic_copper_loss.hpp"
#include "magnetics/design_fixture.hpp"

namespace psr::magnetics {
namespace {

const PartsLibrary& Library() { return app::BuiltInPartsLibrary(); }

// The model uses Python's logarithm, exponential and hyperbolic functions,
// which differ from ours in the last bits only; its copper loss is the
// brute-force sum of the harmonics, ours the bounded one (within
// kHarmonicLossAccuracy, as is all that the copper loss enters).
constexpr double kModelTolerance = 1e-9;

struct ModelWinding {
  const char* name;
  const char* wire;
  int strands;
  int layers;
  double loss_mw;
};
struct ModelCase {
  const char* label;
  const char* core;
  double gap_mm, fill_pct, ku_pct, copper_mw, core_mw, rise_c, leakage_uh, clamp_mw, clamp_kohm;
  int bank_count;
  double bank_uf, efficiency_pct;
  std::vector<ModelWinding> windings;
  std::vector<std::string> failing;  // the build checks that fail, in report order
};

void ApplyCase(const std::string& label, BuildParameters& p) {
  if (label == "defaults on E20/10/5") p.core = "E20/10/5";
  if (label == "EFD20/10/7") p.core = "EFD20/10/7";
  if (label == "RM8, second grade") {
    p.core = "RM8";
    p.material = "ferrite for 25-300 kHz";
  }
  if (label == "E20/10/6, simple order, enamelled secondary") {
    p.core = "E20/10/6";
    p.order = WindingOrder::Simple;
    p.secondary_tiw = false;
  }
  if (label == "E25/13/7 with 1 mm margins and ESR 30 mOhm") {
    p.core = "E25/13/7";
    p.margin_mm = 1;
    p.esr_mohm = 30;
  }
  if (label == "E25/13/7 at 4 A/mm2") {
    p.core = "E25/13/7";
    p.j_a_mm2 = 4;
  }
}

// tests/magnetics/model.py prints these rows.
const ModelCase kModelCases[] = {
    {"defaults on E20/10/5",
     "E20/10/5",
     0.7475248005964271,
     93.3939393939394,
     23.45256001554037,
     462.7923761403278,
     85.98773251767932,
     26.387229675482757,
     19.335728465581795,
     678.4902540454808,
     17.175195119632267,
     3,
     147.43766865347297,
     84.9466890415023,
     {{"P1", "0.236 mm enamelled", 1, 2, 123.29148425552918},
      {"S", "0.643 mm triple-insulated", 3, 2, 218.09166187171743},
      {"A", "0.13 mm enamelled", 1, 1, 0.04417519904463909},
      {"P2", "0.236 mm enamelled", 1, 2, 121.36505481403653}},
     {"fill"}},
    {"EFD20/10/7",
     "EFD20/10/7",
     0.8216043521815175,
     128.41666666666669,
     29.30399714516621,
     422.0784251056534,
     79.60686814081325,
     27.25933144622467,
     16.127755333792088,
     565.9225528061169,
     20.59151458484522,
     3,
     147.43766865347297,
     85.93725029235519,
     {{"P1", "0.236 mm enamelled", 1, 2, 114.33881474975651},
      {"S", "0.643 mm triple-insulated", 3, 2, 195.14643318847232},
      {"A", "0.13 mm enamelled", 1, 1, 0.04090639813295159},
      {"P2", "0.236 mm enamelled", 1, 2, 112.55227076929155}},
     {"fill"}},
    {"RM8, second grade",
     "RM8",
     1.7305223499166256,
     131.44970414201183,
     29.719235971109864,
     661.1638389025899,
     19.696607621960194,
     24.96326809763112,
     40.702474875389925,
     1428.248879665479,
     8.159083942519445,
     3,
     147.43766865347297,
     79.8624184894607,
     {{"P1", "0.236 mm enamelled", 1, 3, 177.31622603921616},
      {"S", "0.643 mm triple-insulated", 3, 3, 309.25503920500233},
      {"A", "0.13 mm enamelled", 1, 1, 0.046913651017988625},
      {"P2", "0.236 mm enamelled", 1, 3, 174.54566000735335}},
     {"fill", "gap", "efficiency"}},
    {"E20/10/6, simple order, enamelled secondary",
     "E20/10/6",
     0.8419271113234549,
     77.7878787878788,
     22.891962629655804,
     784.0071726067509,
     74.96255496617809,
     37.96516480526343,
     51.10892926235369,
     1793.411117710556,
     6.497786472337874,
     3,
     147.43766865347297,
     77.02236386032425,
     {{"P", "0.236 mm enamelled", 1, 3, 334.57398685868463},
      {"S", "0.63 mm enamelled", 3, 2, 449.38901054902163},
      {"A", "0.13 mm enamelled", 1, 1, 0.04417519904463909}},
     {"insulation", "efficiency"}},
    {"E25/13/7 with 1 mm margins and ESR 30 mOhm",
     "E25/13/7",
     1.4863898505566386,
     75.17073170731709,
     15.405354217973006,
     573.0844385390269,
     49.494770944075924,
     20.13630172329725,
     23.15322655611477,
     812.4461716554316,
     14.34335332795717,
     7,
     73.88813628173534,
     83.6914412067492,
     {{"P1", "0.236 mm enamelled", 1, 2, 153.74188394813825},
      {"S", "0.643 mm triple-insulated", 3, 2, 267.9479089911702},
      {"A", "0.13 mm enamelled", 1, 1, 0.054978588269782754},
      {"P2", "0.236 mm enamelled", 1, 2, 151.3396670114486}},
     {"gap", "output_cap"}},
    {"E25/13/7 at 4 A/mm2",
     "E25/13/7",
     1.4863898505566386,
     101.29268292682929,
     22.062406357709875,
     499.9376387630082,
     49.494770944075924,
     18.161183618041694,
     25.99351184531314,
     912.1117152040056,
     12.776069318870231,
     3,
     147.43766865347297,
     83.53388079503961,
     {{"P1", "0.3 mm enamelled", 1, 2, 112.70204040546126},
      {"S", "0.643 mm triple-insulated", 4, 3, 276.23960649987384},
      {"A", "0.13 mm enamelled", 1, 1, 0.05492083354716048},
      {"P2", "0.3 mm enamelled", 1, 2, 110.94107102412595}},
     {"fill", "gap"}},
};

double Loss(const BuildReport& r, const std::string& name) {
  for (const LossTerm& t : r.losses) {
    if (t.name == name) return t.mw;
  }
  return std::numeric_limits<double>::quiet_NaN();
}

const BuildCheck& Check(const BuildReport& r, const std::string& name) {
  for (const BuildCheck& c : r.checks) {
    if (c.name == name) return c;
  }
  throw std::logic_error("no check " + name);
}

TEST(Build, FiguresMatchTheIndependentModel) {
  for (const ModelCase& e : kModelCases) {
    SCOPED_TRACE(e.label);
    BuildParameters p;
    ApplyCase(e.label, p);
    const BuildReport r = Build(DefaultDesign(), p, Tables());
    ASSERT_EQ(r.reason, "");
    EXPECT_EQ(r.core->name, e.core);
    for (const auto& [ours, model] : {std::pair{r.gap_mm, e.gap_mm},
                                      {r.fill_pct, e.fill_pct},
                                      {r.ku_pct, e.ku_pct},
                                      {Loss(r, "core"), e.core_mw},
                                      {r.clamp.leakage_uh, e.leakage_uh},
                                      {r.clamp.power_mw, e.clamp_mw},
                                      {r.clamp.resistor_kohm, e.clamp_kohm},
                                      {r.output_cap.bank.capacitance_uf, e.bank_uf}}) {
      EXPECT_NEAR(ours, model, std::fabs(model) * kModelTolerance);
    }
    // What the harmonics enter: within their bound.
    for (const auto& [ours, model] : {std::pair{Loss(r, "copper"), e.copper_mw},
                                      {r.temp_rise_c, e.rise_c},
                                      {r.efficiency_est_pct, e.efficiency_pct}}) {
      EXPECT_NEAR(ours, model, std::fabs(model) * kHarmonicLossAccuracy);
    }
    EXPECT_EQ(r.output_cap.bank.count, e.bank_count);
    ASSERT_EQ(r.windings.size(), e.windings.size());
    for (std::size_t k = 0; k < e.windings.size(); ++k) {
      const Winding& w = r.windings[k];
      const ModelWinding& m = e.windings[k];
      EXPECT_EQ(w.name, m.name);
      EXPECT_EQ(w.wire->name, m.wire) << m.name;
      EXPECT_EQ(w.strands, m.strands) << m.name;
      EXPECT_EQ(w.layers, m.layers) << m.name;
      EXPECT_NEAR(w.loss_mw, m.loss_mw, m.loss_mw * kHarmonicLossAccuracy) << m.name;
    }
    std::vector<std::string> failing;
    for (const BuildCheck& c : r.checks) {
      if (c.verdict == BuildVerdict::Fail) failing.push_back(c.name);
    }
    EXPECT_EQ(failing, e.failing);
  }
}

// Every core of the library, named, under the defaults and a few variations.
std::vector<BuildReport> EveryCore(const std::function<void(BuildParameters&)>& change = {}) {
  std::vector<BuildReport> reports;
  for (const Core& core : Library().cores) {
    BuildParameters p;
    p.core = core.name;
    if (change) change(p);
    reports.push_back(Build(DefaultDesign(), p, Tables()));
  }
  return reports;
}

TEST(BuildProperties, TheReportedGapGivesBackLp) {
  const DesignFigures d = DefaultDesign();
  for (const BuildReport& r : EveryCore()) {
    ASSERT_EQ(r.reason, "") << r.core->name;
    ASSERT_GT(r.gap_mm, 0) << r.core->name;
    const double lp = InductanceWithGap_h(*r.core, *r.material, d.np, r.gap_mm);
    EXPECT_NEAR(lp, d.lp_h, d.lp_h * 1e-9) << r.core->name;
    EXPECT_EQ(lp, r.gap_lp_h) << r.core->name;
    EXPECT_NEAR(r.al_nh * d.np * d.np, d.lp_h * 1e9, d.lp_h * 1e9 * 1e-12) << r.core->name;
  }
}

TEST(BuildProperties, EveryWindingFitsTheLayersItReports) {
  for (const double margin : {0.0, 1.0, 2.0}) {
    const std::vector<BuildReport> reports = EveryCore([&](BuildParameters& p) { p.margin_mm = margin; });
    for (std::size_t k = 0; k < reports.size(); ++k) {
      const BuildReport& r = reports[k];
      const double usable = Library().cores[k].breadth_mm - 2 * margin;
      if (!(usable > 0)) {
        // The smallest formers (EP7's 2.85 mm) take no 2 mm margins.
        EXPECT_EQ(r.reason, "the margins leave no winding breadth") << Library().cores[k].name;
        continue;
      }
      ASSERT_EQ(r.reason, "") << Library().cores[k].name;
      double height = 0;
      for (const Winding& w : r.windings) {
        SCOPED_TRACE(r.core->name + " " + w.name + " margin " + std::to_string(margin));
        height += w.layers * w.overall_mm + w.tapes_after * 0.05;
        if (w.turns_per_layer == 0) {
          EXPECT_EQ(Check(r, "fill").verdict, BuildVerdict::NotComputed);
          continue;
        }
        EXPECT_LE(w.turns_per_layer * w.strands * w.overall_mm, usable);
        EXPECT_LE(w.turns, w.turns_per_layer * w.layers);
        EXPECT_GT(w.turns, w.turns_per_layer * (w.layers - 1));
      }
      EXPECT_NEAR(r.winding_height_mm, height, 1e-12);
    }
  }
}

TEST(BuildProperties, ALargerCoreNeverRunsHotterForTheSameTurns) {
  // Of two cores of the library, the one that is no smaller in its centre
  // leg and its bobbin's breadth and height, with no more flux path and no
  // longer a mean turn for each square centimetre of its outer surface, runs
  // no hotter with the same windings: its flux falls, and with it the core
  // loss of each millimetre of path (Pv Ae le, Pv as B^beta, beta > 1); its
  // layers do not grow; the copper grows with the mean turn. Cores whose
  // bobbins are narrower though larger (RM5 against RM4) lay the same turns
  // in more layers, and a longer path or turn on a surface that grows less
  // (EP17 against E25.4/6.3, a flat core) may run hotter: neither is
  // compared.
  int pairs = 0;
  for (const Core& a : Library().cores) {
    for (const Core& b : Library().cores) {
      if (&a == &b || b.ae_mm2 < a.ae_mm2 || b.breadth_mm < a.breadth_mm || b.height_mm < a.height_mm ||
          b.le_mm / b.surface_cm2 > a.le_mm / a.surface_cm2 || b.mlt_mm / b.surface_cm2 > a.mlt_mm / a.surface_cm2) {
        continue;
      }
      SCOPED_TRACE(a.name + " then " + b.name);
      BuildParameters p;
      p.core = a.name;
      const BuildReport smaller = Build(DefaultDesign(), p, Tables());
      p.core = b.name;
      const BuildReport larger = Build(DefaultDesign(), p, Tables());
      ASSERT_EQ(smaller.reason, "");
      ASSERT_EQ(larger.reason, "");
      EXPECT_LE(larger.temp_rise_c, smaller.temp_rise_c);
      ++pairs;
    }
  }
  EXPECT_GE(pairs, 30);
}

TEST(BuildProperties, TheLossTermsAddUpToTheEfficiencyEstimate) {
  // On every core the nine terms at the line the estimate takes add up to
  // the input power, and that line is the one where the efficiency is lowest;
  // the temperature rise takes the windings' copper (over their harmonics)
  // and the core at low line.
  const DesignFigures d = DefaultDesign();
  for (const BuildReport& r : EveryCore([](BuildParameters& p) { p.vf_bridge_v = 1.1; })) {
    SCOPED_TRACE(r.core->name);
    ASSERT_EQ(r.losses.size(), 9u);
    double sum_mw = 0;
    for (const LossTerm& t : r.losses) {
      EXPECT_GE(t.mw, 0) << t.name;
      sum_mw = sum_mw + t.mw;
    }
    const double po_w = d.vo_v * d.io_a;
    EXPECT_EQ(r.input_power_w, po_w + sum_mw / 1000);
    EXPECT_EQ(r.efficiency_est_pct, (po_w / r.input_power_w) * 100);
    double windings_mw = 0;
    for (const Winding& w : r.windings) {
      windings_mw = windings_mw + w.loss_mw;
      // Over the harmonics a winding loses more than its fundamental says.
      EXPECT_GE(w.harmonic_factor, w.dowell) << w.name;
    }
    if (r.estimate_line == "low line") {
      EXPECT_EQ(Loss(r, "copper"), windings_mw);
    }
    EXPECT_GT(r.transformer_loss_mw, windings_mw);
    EXPECT_EQ(r.checks.size(), 7u);
  }
}

}  // namespace
}  // namespace psr::magnetics
