// The build's refusals, its notes and each check's pass and fail side, and
// the rules of the build parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "build.hpp"
#include "magnetics/design_fixture.hpp"

namespace psr::magnetics {
namespace {

BuildReport BuildWith(const std::function<void(DesignFigures&, BuildParameters&)>& change) {
  DesignFigures d = DefaultDesign();
  BuildParameters p;
  p.core = kDefaultsCore;
  change(d, p);
  return Build(d, p, Tables());
}

bool HasNote(const BuildReport& r, const std::string& start) {
  for (const std::string& note : r.notes) {
    if (note.rfind(start, 0) == 0) return true;
  }
  return false;
}

TEST(BuildRules, WhatCannotBeBuiltLeavesOnlyTheReason) {
  const struct {
    const char* what;
    std::function<void(DesignFigures&, BuildParameters&)> change;
    const char* reason;
  } cases[] = {
      {"unknown core", [](DesignFigures&, BuildParameters& p) { p.core = "EE99"; },
       "core 'EE99' is not in the parts library"},
      {"unknown grade", [](DesignFigures&, BuildParameters& p) { p.material = "3X9"; },
       "material '3X9' is not in the parts library"},
      {"zero Lp", [](DesignFigures& d, BuildParameters&) { d.lp_h = 0; }, "Lp is 0, not a positive number"},
      {"NaN period", [](DesignFigures& d, BuildParameters&) { d.period_s = std::nan(""); }, "T is not a finite number"},
      {"part turns", [](DesignFigures& d, BuildParameters&) { d.np = 115.5; },
       "Np is 115.5, not a whole number of turns up to 100000"},
      {"huge turns", [](DesignFigures& d, BuildParameters&) { d.ns = 1e9; },
       "Ns is 1000000000, not a whole number of turns up to 100000"},
      {"clamp at Vor", [](DesignFigures& d, BuildParameters&) { d.clamp_ratio = 1; },
       "clamp_ratio must exceed 1: the clamp must lie above the reflected voltage"},
      {"auto, which the application chooses", [](DesignFigures&, BuildParameters& p) { p.core = "auto"; },
       "core=auto designs again on every core; name the core to build on"},
      {"no high-line point", [](DesignFigures& d, BuildParameters&) { d.high_line.period_s = 0; },
       "T at VBmax is 0, not a positive number"},
      {"a current no wire carries", [](DesignFigures&, BuildParameters& p) { p.j_a_mm2 = 1e-6; },
       "winding P1: the parts library has no enamelled wire of at least 0.127 mm for "},
  };
  for (const auto& c : cases) {
    const BuildReport r = BuildWith(c.change);
    EXPECT_EQ(r.reason.substr(0, std::string(c.reason).size()), c.reason) << c.what;
    EXPECT_TRUE(r.windings.empty() && r.checks.empty() && !r.core) << c.what;
  }
}

TEST(BuildRules, ChecksHaveAPassAndAFailSide) {
  const struct {
    const char* what;
    std::function<void(DesignFigures&, BuildParameters&)> change;
    const char* check;
    BuildVerdict verdict;
  } cases[] = {
      {"fill passes at 100 %", [](DesignFigures&, BuildParameters& p) { p.fill_max_pct = 100; }, "fill",
       BuildVerdict::Pass},
      {"fill fails at 85 %", [](DesignFigures&, BuildParameters&) {}, "fill", BuildVerdict::Fail},
      {"fill not computed when a turn is wider than the breadth",
       [](DesignFigures&, BuildParameters& p) { p.core = "RM6", p.margin_mm = 3; }, "fill", BuildVerdict::NotComputed},
      {"ku passes", [](DesignFigures&, BuildParameters& p) { p.core = "E25/13/7"; }, "ku", BuildVerdict::Pass},
      {"ku fails on RM6", [](DesignFigures&, BuildParameters& p) { p.core = "RM6"; }, "ku", BuildVerdict::Fail},
      {"gap passes", [](DesignFigures&, BuildParameters&) {}, "gap", BuildVerdict::Pass},
      {"gap fails below gap_min_mm", [](DesignFigures&, BuildParameters& p) { p.gap_min_mm = 0.8; }, "gap",
       BuildVerdict::Fail},
      {"gap fails above 0.2 sqrt(Ae)", [](DesignFigures&, BuildParameters& p) { p.core = "RM8"; }, "gap",
       BuildVerdict::Fail},
      {"temp_rise passes", [](DesignFigures&, BuildParameters&) {}, "temp_rise", BuildVerdict::Pass},
      {"temp_rise fails", [](DesignFigures&, BuildParameters& p) { p.temp_rise_max_c = 20; }, "temp_rise",
       BuildVerdict::Fail},
      {"insulation passes with a triple-insulated secondary", [](DesignFigures&, BuildParameters&) {}, "insulation",
       BuildVerdict::Pass},
      {"insulation fails with an enamelled one", [](DesignFigures&, BuildParameters& p) { p.secondary_tiw = false; },
       "insulation", BuildVerdict::Fail},
      {"insulation not computed at pollution degree 3",
       [](DesignFigures&, BuildParameters& p) { p.pollution_degree = PollutionDegree::Three; }, "insulation",
       BuildVerdict::NotComputed},
      {"output_cap passes", [](DesignFigures&, BuildParameters&) {}, "output_cap", BuildVerdict::Pass},
      {"output_cap fails with 30 mOhm", [](DesignFigures&, BuildParameters& p) { p.esr_mohm = 30; }, "output_cap",
       BuildVerdict::Fail},
      {"efficiency passes", [](DesignFigures&, BuildParameters&) {}, "efficiency", BuildVerdict::Pass},
      {"efficiency fails over 2 points short", [](DesignFigures& d, BuildParameters&) { d.efficiency_pct = 88; },
       "efficiency", BuildVerdict::Fail},
      {"efficiency not computed with an absurd bridge", [](DesignFigures&, BuildParameters& p) { p.vf_bridge_v = 50; },
       "efficiency", BuildVerdict::NotComputed},
  };
  for (const auto& c : cases) {
    const BuildReport r = BuildWith(c.change);
    ASSERT_EQ(r.reason, "") << c.what;
    ASSERT_EQ(r.checks.size(), 7u) << c.what;
    bool found = false;
    for (const BuildCheck& check : r.checks) {
      if (check.name != c.check) continue;
      found = true;
      EXPECT_EQ(check.verdict, c.verdict) << c.what;
      if (c.verdict == BuildVerdict::NotComputed) {
        EXPECT_NE(check.reason, "") << c.what;
      }
      if (c.verdict == BuildVerdict::Fail) {
        EXPECT_TRUE(check.hint || !check.reason.empty()) << c.what;
      }
      EXPECT_EQ(check.safety, check.name == "temp_rise" || check.name == "insulation") << c.what;
    }
    EXPECT_TRUE(found) << c.what;
  }
}

// A user's library may hold figures that are allowed one by one but absurd
// together. The build still ends with finite figures, and the checks they
// concern fail: such a part never passes unseen.
TEST(BuildRules, AbsurdPartsWithinTheirRangesFailTheirChecks) {
  const struct {
    const char* what;
    Core core;
    std::optional<Material> material;  // in place of the first grade
    std::vector<std::string> failing;
  } cases[] = {
      {"a bobbin a micrometre broad",
       {"X", 30, 40, 1200, 40, 1e-6, 3, 35, 12, "t", {}, {}, {}, {}},
       std::nullopt,
       {"fill"}},
      {"every figure at its smallest",
       {"X", 1e-6, 1e-6, 1e-12, 1e-6, 1e-6, 1e-6, 1e-6, 1e-6, "t", {}, {}, {}, {}},
       std::nullopt,
       {"fill", "ku", "temp_rise"}},
      {"a surface of a square millimetre",
       {"X", 30, 40, 1200, 40, 10, 3, 35, 0.01, "t", {}, {}, {}, {}},
       std::nullopt,
       {"temp_rise"}},
      {"a grade with the largest loss coefficients",
       {"X", 30, 40, 1200, 40, 10, 3, 35, 12, "t", {}, {}, {}, {}},
       Material{"m", 1e6, 3000, {1e6, 4, 5, 1e-6, 1e6}, "t", std::nullopt},
       {"temp_rise", "efficiency"}},
  };
  for (const auto& c : cases) {
    PartsLibrary library = app::BuiltInPartsLibrary();
    library.cores.push_back(c.core);
    if (c.material) library.materials.front() = *c.material;
    DesignFigures d = DefaultDesign();
    d.ae_mm2 = c.core.ae_mm2;
    BuildParameters p;
    p.core = "X";
    const BuildReport r = Build(d, p, {library, app::BuiltInInsulationTables()});
    ASSERT_EQ(r.reason, "") << c.what;
    for (const double figure : {r.gap_mm, r.al_nh, r.fill_pct, r.ku_pct, r.temp_rise_c, r.efficiency_est_pct}) {
      EXPECT_TRUE(std::isfinite(figure)) << c.what;
    }
    for (const LossTerm& loss : r.losses) EXPECT_TRUE(std::isfinite(loss.mw)) << c.what << ": " << loss.name;
    for (const std::string& name : c.failing) {
      const auto check =
          std::find_if(r.checks.begin(), r.checks.end(), [&](const BuildCheck& k) { return k.name == name; });
      ASSERT_NE(check, r.checks.end()) << c.what << ": " << name;
      EXPECT_NE(check->verdict, BuildVerdict::Pass) << c.what << ": " << name;
    }
  }
}

TEST(BuildRules, NotesTellWhatTheEngineerShouldKnow) {
  const struct {
    const char* what;
    std::function<void(DesignFigures&, BuildParameters&)> change;
    const char* note;
  } cases[] = {
      {"Ae of a named core", [](DesignFigures&, BuildParameters& p) { p.core = "RM8"; },
       "the core's Ae 64 mm2 differs from the field Ae 27 mm2"},
      {"grade out of its range", [](DesignFigures& d, BuildParameters&) { d.period_s = 1 / 20e3; },
       "the switching frequency 20 kHz"},
      {"ungapped core too weak", [](DesignFigures& d, BuildParameters&) { d.lp_h = 1; },
       "the ungapped core gives less than Lp"},
      {"saturation", [](DesignFigures& d, BuildParameters&) { d.ipk_a = 3; }, "the peak flux density"},
  };
  for (const auto& c : cases) {
    const BuildReport r = BuildWith(c.change);
    ASSERT_EQ(r.reason, "") << c.what;
    EXPECT_TRUE(HasNote(r, c.note)) << c.what;
  }
  // Within 1 % of the design's Ae, a named core is taken without a word.
  EXPECT_FALSE(HasNote(BuildWith([](DesignFigures& d, BuildParameters& p) {
                         d.ae_mm2 = 32.3;
                         p.core = "E20/10/6";
                       }),
                       "the core's Ae"));
  // A grade without a saturation figure: the flux is held to b_max_g alone.
  PartsLibrary library = app::BuiltInPartsLibrary();
  library.materials.front().bsat_100c_mt.reset();
  BuildParameters p;
  p.core = kDefaultsCore;
  const BuildReport r = Build(DefaultDesign(), p, {library, app::BuiltInInsulationTables()});
  EXPECT_TRUE(HasNote(r, "the grade has no saturation figure at 100 degC: the flux check holds to b_max_g alone"));
}

TEST(BuildRules, TheMakersFiguresFollowTheDesign) {
  const BuildReport r = BuildWith([](DesignFigures&, BuildParameters& p) { p.leakage_pct = 2; });
  EXPECT_EQ(r.lp_uh, 1100);
  EXPECT_EQ(r.lp_tol_pct, 10);
  EXPECT_EQ(r.al_tol_pct, 10);
  EXPECT_DOUBLE_EQ(r.leakage_max_uh, 22);
  EXPECT_FALSE(r.clamp.leakage_from_stack);
  // The hi-pot is the standard's for the insulation reached on 264 V mains:
  // reinforced with the triple-insulated secondary, none with enamel alone.
  EXPECT_EQ(r.hipot_vrms, 3000);
  EXPECT_EQ(r.insulation.reached, InsulationGrade::Reinforced);
  const BuildReport enamel = BuildWith([](DesignFigures&, BuildParameters& p) { p.secondary_tiw = false; });
  EXPECT_EQ(enamel.insulation.reached, InsulationGrade::Functional);
  EXPECT_EQ(enamel.hipot_vrms, 0);
  EXPECT_EQ(r.windings.front().name, "P1");
  EXPECT_EQ(r.windings.back().name, "P2");
  EXPECT_EQ(r.windings.front().turns + r.windings.back().turns, 127);
}

TEST(BuildParameters, TextsKeepToTheirRules) {
  const struct {
    const char* name;
    const char* text;
    const char* error;  // empty: accepted
  } cases[] = {
      {"j_a_mm2", "4,5", ""},
      {"j_a_mm2", "0", "'0' must be greater than 0"},
      {"j_a_mm2", "x", "'x' is not a number with the decimal separator ','"},
      {"fill_max_pct", "101", "'101' must lie in (0, 100] percent"},
      {"margin_mm", "-1", "'-1' must not be negative"},
      {"tapes_between", "1,5", "'1,5' must be a whole number from 0 to 10"},
      {"tapes_between", "11", "'11' must be a whole number from 0 to 10"},
      {"temp_ambient_c", "-61", "'-61' must lie in [-60, 150] degC"},
      {"secondary_wire", "enamel", ""},
      {"secondary_wire", "litz", "'litz' must be tiw or enamel"},
      {"order", "simple", ""},
      {"order", "zigzag", "'zigzag' must be split or simple"},
      {"core", "EFD20/10/7", ""},
      {"leakage_pct", "auto", ""},
      {"leakage_pct", "0", "'0' must lie in (0, 100] percent"},
      {"pollution_degree", "4", "'4' must be 1, 2 or 3"},
      {"material_group", "IIIb", ""},
      {"material_group", "IV", "'IV' must be I, II, IIIa or IIIb"},
      {"cout_max_count", "2,5", "'2,5' must be a whole number from 1 to 1000"},
      {"coss_pf", "-1", "'-1' must not be negative"},
      {"core", "", "an empty name"},
      {"material", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "a name longer than 64 bytes"},
  };
  for (const auto& c : cases) {
    BuildParameters p;
    const std::optional<BuildParam> param = FindBuildParam(c.name);
    ASSERT_TRUE(param) << c.name;
    const Done set = p.Set(*param, c.text, NumberFormat{','});
    EXPECT_EQ(ErrorOf(set) ? ErrorOf(set)->message : "", c.error) << c.name << "=" << c.text;
    if (ErrorOf(set)) {
      EXPECT_EQ(p, BuildParameters()) << "a refused text changes nothing";
    }
  }
  BuildParameters p;
  ASSERT_EQ(ErrorOf(p.Set(BuildParam::j_a_mm2, "4,5", NumberFormat{','})), nullptr);
  EXPECT_EQ(p.j_a_mm2, 4.5);
  EXPECT_FALSE(FindBuildParam("j"));
  // leakage_pct holds auto as nothing and writes it back as its word.
  EXPECT_FALSE(p.leakage_pct);
  EXPECT_EQ(p.Text(BuildParam::leakage_pct, {}), "auto");
  ASSERT_EQ(ErrorOf(p.Set(BuildParam::leakage_pct, "1,5", NumberFormat{','})), nullptr);
  EXPECT_EQ(p.leakage_pct, 1.5);
  EXPECT_EQ(p.Text(BuildParam::leakage_pct, NumberFormat{','}), "1,5");
  EXPECT_EQ(p.Text(BuildParam::material_group, {}), "IIIb");
  EXPECT_EQ(p.Text(BuildParam::pollution_degree, {}), "2");
}

}  // namespace
}  // namespace psr::magnetics
