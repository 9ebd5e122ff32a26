// The build's checks and their fixes: the flux limit of a grade, the gap's
// limits and the turns that bring it within them, the thinnest wire the
// chooser takes, the fill a maker accepts, and the hints of the failed
// checks, each of which passes its check when the build is run with it;
// against tests/magnetics/model_rules.py where a figure is computed.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "build_checks.hpp"
#include "build_hints.hpp"
#include "flux_limit.hpp"
#include "hint_rules.hpp"
#include "magnetics/design_fixture.hpp"
#include "winding_fit.hpp"

namespace psr::magnetics {
namespace {

const PartsLibrary& Library() { return app::BuiltInPartsLibrary(); }

const BuildCheck& CheckOf(const BuildReport& r, const std::string& name) {
  for (const BuildCheck& c : r.checks) {
    if (c.name == name) return c;
  }
  throw std::logic_error("no check " + name);
}

BuildReport BuildOnCore(const DesignFigures& d, const std::string& core,
                        const std::function<void(BuildParameters&)>& change = {}) {
  BuildParameters p;
  p.core = core;
  if (change) change(p);
  return Build(d, p, Tables());
}

TEST(FluxLimit, TheGradesSaturationLessTheMargin) {
  // The library's grades saturate at 320 mT at 100 degC: 10 % below is
  // 288 mT; a grade without Bsat has no share in the limit.
  const Material& grade = Library().materials.front();
  EXPECT_EQ(SaturationLimit_mt(grade), 288);
  Material unknown = grade;
  unknown.bsat_100c_mt.reset();
  EXPECT_FALSE(SaturationLimit_mt(unknown));
}

TEST(GapCheck, TheGapsLimitsAndTheTurnsThatKeepToThem) {
  // Measured on the head: 5 V 3 A auto-built on E25/13/7 kept its 122 turns
  // and a 2.735 mm gap. tests/magnetics/model_rules.py prints these rows
  // (the model walks the turns through its own gap).
  const struct {
    const char* label;
    const char* core;
    double gap_mm, max_mm;
    int np_min, np_max;
  } cases[] = {
      {"gap of defaults", "E20/10/5", 0.7475248005964271, 1.075174404457249, 61, 144},
      {"gap of 5 V 3 A on E25/13/7", "E25/13/7", 2.734995204293741, 1.4394443372357264, 37, 97},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const DesignFigures d = std::string(c.label) == "gap of defaults"
                                ? DefaultDesign()
                                : SnappedDesign({122, 9, 24, 0.66, 0.806, 5, 3, 0.45, 80, 22.8});
    const BuildReport r = BuildOnCore(d, c.core);
    ASSERT_EQ(r.reason, "");
    EXPECT_NEAR(r.gap_mm, c.gap_mm, c.gap_mm * 1e-9);
    EXPECT_NEAR(r.gap_max_mm, c.max_mm, c.max_mm * 1e-15);
    EXPECT_EQ(r.gap_min_mm, 0.1);
    const bool within = r.gap_mm <= c.max_mm && r.gap_mm >= 0.1;
    EXPECT_EQ(CheckOf(r, "gap").verdict, within ? BuildVerdict::Pass : BuildVerdict::Fail);
    const std::optional<TurnsRange> range = TurnsForGap(*r.core, *r.material, d.lp_h, 0.1, r.gap_max_mm);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->np_min, c.np_min);
    EXPECT_EQ(range->np_max, c.np_max);
    // Built again with the range's ends the gap passes, one turn beyond it fails.
    for (const auto& [np, passes] : {std::pair{range->np_min, true}, std::pair{range->np_max, true},
                                     std::pair{range->np_min - 1, false}, std::pair{range->np_max + 1, false}}) {
      DesignFigures again = d;
      again.np = np;
      const BuildReport rebuilt = BuildOnCore(again, c.core);
      ASSERT_EQ(rebuilt.reason, "") << np;
      EXPECT_EQ(CheckOf(rebuilt, "gap").verdict == BuildVerdict::Pass, passes) << np;
    }
  }
}

TEST(GapCheck, NoTurnsRangeWhereNoWholeTurnsFit) {
  // A limit pair with no whole turn between them, and an inductance so large
  // that the turns pass the build's cap, give no range.
  const Core& core = Library().cores.front();
  const Material& grade = Library().materials.front();
  EXPECT_FALSE(TurnsForGap(core, grade, 1.1e-3, 0.3, 0.3001));
  EXPECT_FALSE(TurnsForGap(core, grade, 1e6, 0.1, 1));
}

TEST(BuildChecks, TheThinnestWireAndTheFillAMakerAccepts) {
  // Measured on the head: the auxiliary winding was 0.102 mm wire and the
  // fill 94 % passed against 100 %. The chooser now takes nothing thinner
  // than wire_min_mm, and the fill is held to 85 %.
  const BuildReport r = BuildOnCore(DefaultDesign(), kDefaultsCore);
  for (const Winding& w : r.windings) EXPECT_GE(w.wire->diameter_mm, 0.127) << w.name;
  EXPECT_EQ(r.windings[2].wire->name, "0.13 mm enamelled");  // the library's thinnest of at least 0.127 mm
  EXPECT_EQ(CheckOf(r, "fill").limit, 85);
  EXPECT_EQ(CheckOf(r, "fill").verdict, BuildVerdict::Fail);
  // With no minimum the thinnest wire that carries the current comes back.
  const BuildReport thin = BuildOnCore(DefaultDesign(), kDefaultsCore, [](BuildParameters& p) { p.wire_min_mm = 0; });
  EXPECT_EQ(thin.windings[2].wire->name, "0.1 mm enamelled");
  // A minimum no wire of the library reaches leaves only the reason.
  const BuildReport none = BuildOnCore(DefaultDesign(), kDefaultsCore, [](BuildParameters& p) { p.wire_min_mm = 5; });
  EXPECT_EQ(none.reason.rfind("winding P1: the parts library has no enamelled wire of at least 5 mm", 0), 0u)
      << none.reason;
}

TEST(BuildChecks, TheWindowBoundNeverRefusesACoreThatHoldsTheWindings) {
  // CanHold is a bound that the build can only exceed: on every core, under
  // a few densities and margins, a core it refuses fails ku or fill when
  // built, and one whose build passes both it accepts.
  for (const Core& core : Library().cores) {
    for (const double j : {3.0, 6.0, 10.0}) {
      for (const double margin : {0.0, 1.5}) {
        SCOPED_TRACE(core.name + " j " + std::to_string(j) + " margin " + std::to_string(margin));
        BuildParameters p;
        p.core = core.name;
        p.j_a_mm2 = j;
        p.margin_mm = margin;
        const BuildReport r = Build(DefaultDesign(), p, Tables());
        if (!r.reason.empty()) continue;
        const bool fits =
            CheckOf(r, "fill").verdict == BuildVerdict::Pass && CheckOf(r, "ku").verdict == BuildVerdict::Pass;
        if (fits) {
          EXPECT_EQ(ErrorOf(CanHold(DefaultDesign(), p, core, {})), nullptr);
        }
      }
    }
  }
  BuildParameters p;
  EXPECT_NE(ErrorOf(CanHold(DefaultDesign(), p, *FindCore(Library(), "E13/7/4"), {})), nullptr);
}

// Applies a build hint to the parameters or the design, as the words would.
void Apply(const BuildHint& hint, DesignFigures& d, BuildParameters& p) {
  const std::string& change = hint.change;
  if (change == "core") p.core = std::get<std::string>(hint.value);
  if (change == "secondary_wire") p.secondary_tiw = std::get<std::string>(hint.value) == "tiw";
  if (change == "zNp") d.np = std::get<double>(hint.value);
  const std::optional<BuildParam> param = FindBuildParam(change);
  if (param && std::holds_alternative<double>(hint.value)) p.Set(*param, hint.value);
}

TEST(BuildHints, EveryHintRunAgainPassesItsCheck) {
  // Measured on the head: fill, ku and temp_rise failed without a hint. Each
  // failed check's hint, applied and built again, passes that check; one
  // without a hint says that no setting within its range fixes it.
  const struct {
    const char* what;
    DesignFigures design;
    std::function<void(BuildParameters&)> change;
  } cases[] = {
      {"E16/8/5 at 10 A/mm2 within 20 degC", DefaultDesign(),
       [](BuildParameters& p) { p.core = "E16/8/5", p.j_a_mm2 = 10, p.temp_rise_max_c = 20; }},
      {"the defaults on E20/10/5", DefaultDesign(), [](BuildParameters& p) { p.core = "E20/10/5"; }},
      {"RM6", DefaultDesign(), [](BuildParameters& p) { p.core = "RM6"; }},
      {"E20/10/5 within 20 degC", DefaultDesign(),
       [](BuildParameters& p) { p.core = "E20/10/5", p.temp_rise_max_c = 20; }},
      {"an enamelled secondary behind one tape", DefaultDesign(),
       [](BuildParameters& p) { p.core = "E25/13/7", p.secondary_tiw = false; }},
      {"an enamelled secondary behind three tapes", DefaultDesign(),
       [](BuildParameters& p) { p.core = "E25/13/7", p.secondary_tiw = false, p.tapes_between = 3; }},
      {"5 V 3 A on E25/13/7", SnappedDesign({122, 9, 24, 0.66, 0.806, 5, 3, 0.45, 80, 22.8}),
       [](BuildParameters& p) { p.core = "E25/13/7"; }},
      {"an ESR no bank of three holds", DefaultDesign(),
       [](BuildParameters& p) { p.core = "E25/13/7", p.esr_mohm = 40; }},
      {"a short gap", SnappedDesign({109, 8, 31, 3, 4.87, 3.3, 0.5, 0.4, 70, 17}),
       [](BuildParameters& p) { p.core = "E19/8/5"; }},
  };
  int hints = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BuildParameters p;
    c.change(p);
    const BuildReport r = Build(c.design, p, Tables());
    ASSERT_EQ(r.reason, "");
    bool failed = false;
    for (const BuildCheck& check : r.checks) {
      if (check.verdict != BuildVerdict::Fail || check.name == "efficiency") continue;
      failed = true;
      SCOPED_TRACE(check.name);
      if (!check.hint) {
        EXPECT_EQ(check.reason, kNoFixInRange);
        continue;
      }
      ++hints;
      DesignFigures d = c.design;
      BuildParameters again = p;
      Apply(*check.hint, d, again);
      const BuildReport rebuilt = Build(d, again, Tables());
      ASSERT_EQ(rebuilt.reason, "");
      EXPECT_EQ(CheckOf(rebuilt, check.name).verdict, BuildVerdict::Pass)
          << check.hint->change << " " << check.hint->relation;
    }
    EXPECT_TRUE(failed);
  }
  EXPECT_GE(hints, 9);
}

TEST(HintRules, NoHintBeyondTheRulesBound) {
  // A setting already at or past the furthest value a hint proposes, or a
  // check that no value within it passes, has no hint.
  const HintRule& fill = *RuleFor("fill");
  int runs = 0;
  const auto never = [&](double) {
    ++runs;
    return false;
  };
  EXPECT_FALSE(SearchHint(fill, 12, never));
  EXPECT_FALSE(SearchHint(fill, 13, never));
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(SearchHint(fill, 6, never));
  EXPECT_GT(runs, 0);
  EXPECT_FALSE(RuleFor("insulation"));  // its fix is its own
}

TEST(BuildHints, ACheckNoSettingFixesSaysSo) {
  // A rise no density and no core of the library keeps: no absurd value,
  // the reason instead.
  const BuildReport r = BuildOnCore(DefaultDesign(), kDefaultsCore, [](BuildParameters& p) { p.temp_rise_max_c = 1; });
  const BuildCheck& rise = CheckOf(r, "temp_rise");
  EXPECT_EQ(rise.verdict, BuildVerdict::Fail);
  EXPECT_FALSE(rise.hint);
  EXPECT_EQ(rise.reason, kNoFixInRange);
}

}  // namespace
}  // namespace psr::magnetics
