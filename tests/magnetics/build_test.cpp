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
     95.33333333333334,
     22.759935441907178,
     469.59232375795614,
     85.98773251767932,
     26.657012860486613,
     19.696264101408914,
     691.1414409702571,
     16.860807078274284,
     3,
     147.43766865347297,
     84.8275706340911,
     {{"P1", "0.234 mm enamelled", 1, 2, 124.4797020604163},
      {"S", "0.63 mm triple-insulated", 3, 2, 222.5350517303005},
      {"A", "0.132 mm enamelled", 1, 1, 0.042863251517027884},
      {"P2", "0.234 mm enamelled", 1, 2, 122.53470671572228}},
     {"fill"}},
    {"EFD20/10/7",
     "EFD20/10/7",
     0.8216043521815175,
     131.08333333333334,
     28.438562049169448,
     428.48484970811336,
     79.60686814081325,
     27.546541234128895,
     16.428474830038795,
     576.4747928092823,
     20.214591592481437,
     3,
     147.43766865347297,
     85.83094192749631,
     {{"P1", "0.234 mm enamelled", 1, 2, 115.4393781175144},
      {"S", "0.63 mm triple-insulated", 3, 2, 199.37014374777573},
      {"A", "0.132 mm enamelled", 1, 1, 0.03969000839498847},
      {"P2", "0.234 mm enamelled", 1, 2, 113.63563783442825}},
     {"fill"}},
    {"RM8, second grade",
     "RM8",
     1.7305223499166256,
     134.2603550295858,
     28.841537624764968,
     666.0961277876222,
     19.696607621960194,
     25.1125471478987,
     41.507177541095515,
     1456.4858771521538,
     8.000903189521713,
     3,
     147.43766865347297,
     79.68302987311746,
     {{"P1", "0.234 mm enamelled", 1, 3, 178.17790754325785},
      {"S", "0.63 mm triple-insulated", 3, 3, 312.4788143449787},
      {"A", "0.132 mm enamelled", 1, 1, 0.04552816149120274},
      {"P2", "0.234 mm enamelled", 1, 3, 175.39387773789446}},
     {"fill", "gap", "efficiency"}},
    {"E20/10/6, simple order, enamelled secondary",
     "E20/10/6",
     0.8419271113234549,
     76.45454545454548,
     21.91983542559578,
     843.2453003559643,
     74.96255496617809,
     40.115189456749754,
     50.13219027354262,
     1759.1373697194115,
     6.624384599287277,
     3,
     147.43766865347297,
     76.89670422209868,
     {{"P", "0.234 mm enamelled", 1, 3, 336.17305899214097},
      {"S", "0.61 mm enamelled", 3, 2, 507.0293781123063},
      {"A", "0.132 mm enamelled", 1, 1, 0.042863251517027884}},
     {"insulation", "efficiency"}},
    {"E25/13/7 with 1 mm margins and ESR 30 mOhm",
     "E25/13/7",
     1.4863898505566386,
     76.73170731707319,
     14.950387813886563,
     581.5987005918383,
     49.494770944075924,
     20.363496256099218,
     23.58494358569124,
     827.5951120015114,
     14.0808015066898,
     7,
     73.88813628173534,
     83.55081841088015,
     {{"P1", "0.234 mm enamelled", 1, 2, 155.2190600693238},
      {"S", "0.63 mm triple-insulated", 3, 2, 273.5325332531063},
      {"A", "0.132 mm enamelled", 1, 1, 0.05334501366772708},
      {"P2", "0.234 mm enamelled", 1, 2, 152.79376225574063}},
     {"gap", "output_cap"}},
    {"E25/13/7 at 4 A/mm2",
     "E25/13/7",
     1.4863898505566386,
     103.41463414634148,
     21.27169995761731,
     507.8991639672401,
     49.494770944075924,
     18.378284423268344,
     26.494913076213496,
     929.7058725246288,
     12.534289439686521,
     3,
     147.43766865347297,
     83.38260270088212,
     {{"P1", "0.295 mm enamelled", 1, 2, 115.3067662640989},
      {"S", "0.63 mm triple-insulated", 4, 3, 279.0340132914601},
      {"A", "0.132 mm enamelled", 1, 1, 0.053286370458765185},
      {"P2", "0.295 mm enamelled", 1, 2, 113.50509804122237}},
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
    for (const BuildReport& r : EveryCore([&](BuildParameters& p) { p.margin_mm = margin; })) {
      const double usable = r.core->breadth_mm - 2 * margin;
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
  // leg, its bobbin's breadth and height and its outer surface runs no
  // hotter with the same windings: its flux, its layers and the loss per
  // surface all fall (a longer mean turn adds copper, which the surface
  // more than carries away). Cores whose bobbins are narrower though larger
  // (RM5 against RM4) lay the same turns in more layers and are not compared.
  int pairs = 0;
  for (const Core& a : Library().cores) {
    for (const Core& b : Library().cores) {
      if (&a == &b || b.ae_mm2 < a.ae_mm2 || b.breadth_mm < a.breadth_mm || b.height_mm < a.height_mm ||
          b.surface_cm2 < a.surface_cm2) {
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
