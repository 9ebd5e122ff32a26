// The transformer build on the default design: its figures against the
// independent model tests/magnetics/model.py, then the properties every
// build must have, on every core of the built-in library.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "build.hpp"
#include "magnetics/design_fixture.hpp"
#include "parts_library.hpp"

namespace psr::magnetics {
namespace {

const PartsLibrary& Library() { return app::BuiltInPartsLibrary(); }

constexpr double kNoCapacitor = -1;
// The model uses Python's logarithm, exponential and hyperbolic functions,
// which differ from ours in the last bits only.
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
  double gap_mm, fill_pct, ku_pct, copper_mw, core_mw, rise_c, clamp_mw, clamp_kohm, cap_uf, efficiency_pct;
  std::vector<ModelWinding> windings;
};

void ApplyCase(const std::string& label, BuildParameters& p) {
  if (label == "EFD20/10/7") p.core = "EFD20/10/7";
  if (label == "PQ20/20, second grade") {
    p.core = "PQ20/20";
    p.material = "ferrite for 100-300 kHz";
  }
  if (label == "E20/10/6, simple order, enamelled secondary") {
    p.core = "E20/10/6";
    p.order = WindingOrder::Simple;
    p.secondary_tiw = false;
  }
  if (label == "auto with 1 mm margins and ESR 5 mOhm") {
    p.margin_mm = 1;
    p.esr_mohm = 5;
  }
  if (label == "auto at 4 A/mm2") p.j_a_mm2 = 4;
}

// tests/magnetics/model.py prints these rows.
const ModelCase kModelCases[] = {
    {"defaults, core auto", "E25/13/7", 1.5896343282470988, 72.45652173913044, 17.553648951932967, 723.7681472510368, 23.23664447634437, 26.533249413073882, 567.7799617280956, 21.670993086037146, kNoCapacitor, 84.82728141346631,
     {{"P1", "0.25 mm enamelled", 1, 2, 107.13944735387446}, {"S", "0.71 mm triple-insulated", 2, 2, 510.85304241591666}, {"A", "0.1 mm enamelled", 1, 1, 0.10387378975313004}, {"P2", "0.25 mm enamelled", 1, 2, 105.67178369149262}}},
    {"EFD20/10/7", "EFD20/10/7", 0.8588885547007371, 107.51612903225806, 29.944459976826828, 513.3583227404206, 41.75254657534203, 33.262352572208265, 567.7799617280956, 21.670993086037146, kNoCapacitor, 86.01724244528474,
     {{"P1", "0.25 mm enamelled", 1, 2, 81.45230669222505}, {"S", "0.71 mm triple-insulated", 2, 2, 351.4905500329168}, {"A", "0.1 mm enamelled", 1, 1, 0.07894434623476092}, {"P2", "0.25 mm enamelled", 1, 2, 80.33652166904392}}},
    {"PQ20/20, second grade", "PQ20/20", 1.8344553429039878, 95.22857142857143, 32.49292465570571, 612.9834309997873, 8.97547669794586, 26.706021673300892, 567.7799617280956, 21.670993086037146, kNoCapacitor, 85.59893748711289,
     {{"P1", "0.25 mm enamelled", 1, 2, 94.3131972225764}, {"S", "0.71 mm triple-insulated", 2, 2, 425.55758881345963}, {"A", "0.1 mm enamelled", 1, 1, 0.09140934696343507}, {"P2", "0.25 mm enamelled", 1, 2, 93.02123561678769}}},
    {"E20/10/6, simple order, enamelled secondary", "E20/10/6", 0.8854980995179033, 77.97435897435896, 30.543349176363364, 610.9790385323847, 39.36914443363807, 35.870780622613815, 567.7799617280956, 21.670993086037146, kNoCapacitor, 85.4225184262404,
     {{"P", "0.25 mm enamelled", 1, 4, 177.07957246401395}, {"S", "0.71 mm enamelled", 2, 2, 433.8192751412619}, {"A", "0.1 mm enamelled", 1, 1, 0.08019092710883167}}},
    {"auto with 1 mm margins and ESR 5 mOhm", "E25/13/7", 1.5896343282470988, 72.45652173913044, 17.553648951932967, 728.1577700567508, 23.23664447634437, 26.661971397750047, 567.7799617280956, 21.670993086037146, 688.227234100059, 84.80044581144071,
     {{"P1", "0.25 mm enamelled", 1, 2, 107.21429959218302}, {"S", "0.71 mm triple-insulated", 2, 2, 515.0939858544091}, {"A", "0.1 mm enamelled", 1, 1, 0.10387405348497022}, {"P2", "0.25 mm enamelled", 1, 2, 105.74561055667368}}},
    {"auto at 4 A/mm2", "E25/13/7", 1.5896343282470988, 78.54347826086956, 26.911735775551787, 460.0160124772247, 23.23664447634437, 18.51625922122663, 567.7799617280956, 21.670993086037146, kNoCapacitor, 86.4714823495237,
     {{"P1", "0.315 mm enamelled", 1, 2, 70.23175125622909}, {"S", "0.71 mm triple-insulated", 3, 2, 320.4107149593453}, {"A", "0.1 mm enamelled", 1, 1, 0.10387378975313004}, {"P2", "0.315 mm enamelled", 1, 2, 69.2696724718972}}},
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
    const BuildReport r = Build(DefaultDesign(), p, Library());
    ASSERT_EQ(r.reason, "");
    EXPECT_EQ(r.core->name, e.core);
    EXPECT_NEAR(r.gap_mm, e.gap_mm, e.gap_mm * 1e-9);
    for (const auto& [ours, model] : {std::pair{r.fill_pct, e.fill_pct}, {r.ku_pct, e.ku_pct},
                                      {Loss(r, "copper"), e.copper_mw}, {Loss(r, "core"), e.core_mw},
                                      {r.temp_rise_c, e.rise_c}, {r.clamp.power_mw, e.clamp_mw},
                                      {r.clamp.resistor_kohm, e.clamp_kohm}, {r.efficiency_est_pct, e.efficiency_pct}}) {
      EXPECT_NEAR(ours, model, std::fabs(model) * kModelTolerance);
    }
    EXPECT_EQ(r.output_cap.capacitance_uf.value_or(kNoCapacitor) == kNoCapacitor, e.cap_uf == kNoCapacitor);
    if (e.cap_uf != kNoCapacitor) {
      EXPECT_NEAR(*r.output_cap.capacitance_uf, e.cap_uf, e.cap_uf * kModelTolerance);
    }
    ASSERT_EQ(r.windings.size(), e.windings.size());
    for (std::size_t k = 0; k < e.windings.size(); ++k) {
      const Winding& w = r.windings[k];
      const ModelWinding& m = e.windings[k];
      EXPECT_EQ(w.name, m.name);
      EXPECT_EQ(w.wire->name, m.wire) << m.name;
      EXPECT_EQ(w.strands, m.strands) << m.name;
      EXPECT_EQ(w.layers, m.layers) << m.name;
      EXPECT_NEAR(w.loss_mw, m.loss_mw, m.loss_mw * kModelTolerance) << m.name;
    }
  }
}

// Every core of the library, named, under the defaults and a few variations.
std::vector<BuildReport> EveryCore(const std::function<void(BuildParameters&)>& change = {}) {
  std::vector<BuildReport> reports;
  for (const Core& core : Library().cores) {
    BuildParameters p;
    p.core = core.name;
    if (change) change(p);
    reports.push_back(Build(DefaultDesign(), p, Library()));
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

TEST(BuildProperties, ALargerCoreOfAFamilyNeverRunsHotter) {
  const std::vector<std::vector<std::string>> families = {
      {"E13/7/4", "E16/8/5", "E19/8/5", "E20/10/6", "E25/13/7"},
      {"EFD15/8/5", "EFD20/10/7", "EFD25/13/9"},
      {"EPC13/7/6", "EPC17/9/11", "EPC19/10/13"},
      {"RM6", "RM8"},
      {"PQ20/16", "PQ20/20"},
  };
  for (const auto& family : families) {
    double previous = std::numeric_limits<double>::infinity();
    for (const std::string& name : family) {
      BuildParameters p;
      p.core = name;
      const BuildReport r = Build(DefaultDesign(), p, Library());
      ASSERT_EQ(r.reason, "") << name;
      EXPECT_LE(r.temp_rise_c, previous) << name;
      previous = r.temp_rise_c;
    }
  }
}

TEST(BuildProperties, TheLossTermsAddUpToTheEfficiencyEstimate) {
  const DesignFigures d = DefaultDesign();
  for (const BuildReport& r : EveryCore([](BuildParameters& p) { p.vf_bridge_v = 1.1; })) {
    ASSERT_EQ(r.losses.size(), 7u) << r.core->name;
    double sum_mw = 0;
    for (const LossTerm& t : r.losses) {
      EXPECT_GE(t.mw, 0) << t.name;
      sum_mw = sum_mw + t.mw;
    }
    const double po_w = d.vo_v * d.io_a;
    EXPECT_EQ(r.efficiency_est_pct, (po_w / (po_w + sum_mw / 1000)) * 100) << r.core->name;
    EXPECT_EQ(Loss(r, "copper") + Loss(r, "core"), r.transformer_loss_mw) << r.core->name;
  }
}

}  // namespace
}  // namespace psr::magnetics
