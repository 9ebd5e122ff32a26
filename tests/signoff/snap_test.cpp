// snap: the candidates it tries, the stock parts they use, the ranking, and
// what it leaves in the fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "e_series.hpp"
#include "number_to_text.hpp"
#include "operations.hpp"
#include "signoff/fixture.hpp"
#include "snap.hpp"

namespace psr::signoff {
namespace {

bool InSeries(int series, double x) {
  const std::optional<Bracket> b = SeriesBracket(series, x);
  return b && b->below == x && b->above == x;
}

std::string AllTexts(const FieldSet& fields) {
  std::string all;
  for (const FieldInfo& info : kFieldTable) all += std::string(info.name) + "=" + fields.ReadText(info.field) + "\n";
  return all;
}

struct Snapped {
  MemoryFieldSet fields;
  Parameters p = Numbered();
  SnapReport report;
};

// The default design, then snap with the settings.
Snapped DesignAndSnap(const Settings& settings) {
  Snapped s;
  Apply(settings, s.fields, s.p);
  RunDesign(s.fields);
  s.report = RunSnap(s.fields, s.p);
  return s;
}

// The candidates for the default design, worked out by hand from its
// results n = 14.3137254901961, Ns = 8.06907124989915, Nf = 22.1503916663898:
// Ns' from 7 to 10; Np' from floor(n Ns') - 1 to ceil(n Ns') + 1; Nf' the two
// next to Nf Ns' / Ns and the supply's ceil(7.7 Ns' / 2.6); each with the two
// E96 values around its own Rs* = n' 0.75 0.95 / 9.6 (none is one). One of
// them passes every check, so the search stays at level 1.
TEST(Snap, TriesEveryCandidateThatTheRulesGive) {
  const struct {
    int ns, np_first, np_last;
    std::set<int> nf;
  } rows[] = {
      {7, 99, 102, {19, 20, 21}},
      {8, 113, 116, {21, 22, 24}},
      {9, 127, 130, {24, 25, 27}},
      {10, 142, 145, {27, 28, 30}},
  };
  std::map<std::tuple<int, int, int>, int> expected;
  for (const auto& row : rows) {
    for (int np = row.np_first; np <= row.np_last; ++np) {
      for (int nf : row.nf) expected[{np, row.ns, nf}] = 2;
    }
  }
  const Snapped s = DesignAndSnap({{"keep", "1000"}});
  ASSERT_EQ(s.report.reason, "");
  EXPECT_EQ(s.report.level, 1);
  std::map<std::tuple<int, int, int>, int> tried;
  for (const SnapCandidate& c : s.report.kept) ++tried[{c.np, c.ns, c.nf}];
  EXPECT_EQ(tried, expected);
}

// When no candidate of a level passes every check, the next level widens both
// turn ranges by one, up to three. Lowering b_max_g asks for more secondary
// turns (the flux falls as 1 / Ns' at the period law's inductance). Levels,
// candidate counts and the best from tests/signoff/model_snap.py.
TEST(Snap, SearchesWiderLevelsOnlyWhileNoCandidatePasses) {
  const Settings volts24 = {{"Vo", "24"},   {"Io", "0.5"}, {"Vf", "0.7"},       {"Vor", "110"},
                            {"Ae", "19.2"}, {"f", "60"},   {"efficiency", "83"}};
  const struct {
    const char* name;
    Settings settings;
    int level;
    std::size_t candidates;
    int np, ns, nf;
    const char* lp;
    double rs;
    std::vector<CheckId> failed;
  } cases[] = {
      {"defaults: level 1 holds a pass", {}, 1, 96, 99, 7, 21, "1.1", 1.05, {}},
      {"b_max_g 2200: level 2", {{"b_max_g", "2200"}}, 2, 216, 155, 11, 33, "1.1", 1.05, {}},
      {"b_max_g 2000: level 3", {{"b_max_g", "2000"}}, 3, 384, 168, 12, 36, "1.1", 1.05, {}},
      {"b_max_g 1900: none passes, level 3 ranked",
       {{"b_max_g", "1900"}},
       3,
       384,
       170,
       12,
       36,
       "1.1",
       1.07,
       {CheckId::flux}},
      {"24 V: no turns mend dcm", volts24, 3, 384, 170, 39, 24, "1.8", 1.54, {CheckId::dcm}},
  };
  for (const auto& c : cases) {
    Settings settings = c.settings;
    settings.emplace_back("keep", "1000");
    const Snapped s = DesignAndSnap(settings);
    ASSERT_EQ(s.report.reason, "") << c.name;
    EXPECT_EQ(s.report.level, c.level) << c.name;
    EXPECT_EQ(s.report.kept.size(), c.candidates) << c.name;
    const SnapCandidate& best = s.report.kept.front();
    EXPECT_EQ(std::make_tuple(best.np, best.ns, best.nf), std::make_tuple(c.np, c.ns, c.nf)) << c.name;
    EXPECT_EQ(FloatToStr(best.lp_mh, {}), c.lp) << c.name;
    EXPECT_EQ(best.rs_ohm, c.rs) << c.name;
    EXPECT_EQ(best.failed, c.failed) << c.name;
  }
}

TEST(Snap, EveryPartIsBuildable) {
  for (const Settings& settings :
       {Settings{{"keep", "1000"}}, Settings{{"keep", "1000"}, {"series", "24"}, {"rs_series", "192"}},
        Settings{{"keep", "1000"}, {"Vcc", "0.5"}, {"Vo", "12"}, {"Rdown", "20"}}}) {
    const Snapped s = DesignAndSnap(settings);
    ASSERT_EQ(s.report.reason, "") << ::testing::PrintToString(settings);
    ASSERT_FALSE(s.report.kept.empty());
    for (const SnapCandidate& c : s.report.kept) {
      EXPECT_GE(c.np, 1);
      EXPECT_GE(c.ns, 1);
      EXPECT_GE(c.nf, 1) << "an auxiliary winding needs at least one turn";
      EXPECT_TRUE(InSeries(static_cast<int>(s.p[Param::rs_series]), c.rs_ohm)) << c.rs_ohm;
      EXPECT_TRUE(InSeries(static_cast<int>(s.p[Param::series]), c.rdown_kohm)) << c.rdown_kohm;
      EXPECT_TRUE(InSeries(static_cast<int>(s.p[Param::series]), c.rup_kohm)) << c.rup_kohm;
      // Rs next to the value that centres the CC point on this turns ratio.
      const double n = static_cast<double>(c.np) / c.ns;
      const std::optional<Bracket> rs =
          SeriesBracket(static_cast<int>(s.p[Param::rs_series]),
                        n * s.fields.ReadNumber(Field::Vthoc) * 0.95 /
                            (2 * s.fields.ReadNumber(Field::Kt) * s.fields.ReadNumber(Field::Io)));
      ASSERT_TRUE(rs.has_value());
      EXPECT_TRUE(c.rs_ohm == rs->below || c.rs_ohm == rs->above) << c.rs_ohm;
    }
  }
}

// Each candidate's inductance: the one at which the controller's period law
// gives the design frequency, L = n' (Vo + Vf) Rs' / (Kt Vthoc f), rounded on
// its text; raised to the least that keeps t_on_min and t_dm_min at minimum
// load, rounded up, when it falls below. Figures from model_snap.inductance.
TEST(Snap, InductanceFollowsThePeriodLawAboveTheMinimumLoadFloor) {
  const Settings at100khz = {{"Vo", "5"}, {"Io", "2"}, {"f", "100"}};
  auto with = [](Settings s, const char* name, const char* text) {
    s.emplace_back(name, text);
    return s;
  };
  const struct {
    const char* name;
    Settings settings;
    int np, ns;
    double rs;
    const char* lp;
  } cases[] = {
      {"period law 1.1219", {}, 99, 7, 1.05, "1.1"},  // the old rule rounded the design's Lp to 1.4
      {"three digits", {{"lp_digits", "3"}}, 99, 7, 1.05, "1.12"},
      {"four digits", {{"lp_digits", "4"}}, 142, 10, 1.07, "1.148"},
      {"t_dm_min floor 1.2117 rounded up", {{"t_dm_min_us", "3"}}, 99, 7, 1.05, "1.3"},
      {"t_on_min floor 0.7586 over the law's 0.6153", at100khz, 57, 4, 1.27, "0.76"},
      {"the floor rounded up to one digit", with(at100khz, "lp_digits", "1"), 57, 4, 1.27, "0.8"},
  };
  for (const auto& c : cases) {
    const Snapped s = DesignAndSnap(with(c.settings, "keep", "1000"));
    ASSERT_EQ(s.report.reason, "") << c.name;
    bool found = false;
    for (const SnapCandidate& candidate : s.report.kept) {
      if (candidate.np != c.np || candidate.ns != c.ns || candidate.rs_ohm != c.rs) continue;
      found = true;
      EXPECT_EQ(FloatToStr(candidate.lp_mh, {}), c.lp) << c.name << ", Nf " << candidate.nf;
    }
    EXPECT_TRUE(found) << c.name;
  }
  // The best is written into zLp with its own inductance.
  const Snapped s = DesignAndSnap(at100khz);
  EXPECT_EQ(s.fields.ReadText(Field::zLp), FloatToStr(s.report.kept.front().lp_mh, {}));
}

TEST(Snap, RdownIsTheNearestStockValue) {
  const struct {
    Settings settings;
    double rdown;
  } cases[] = {
      {{}, 39.2},  // Rdown 39 between 38.3 and 39.2 (E96)
      {{{"series", "24"}}, 39},
      {{{"Rdown", "20.25"}, {"series", "48"}}, 20.5},  // 19.6 and 20.5: the nearer
  };
  for (const auto& c : cases) {
    const Snapped s = DesignAndSnap(c.settings);
    ASSERT_EQ(s.report.reason, "");
    EXPECT_EQ(s.report.kept.front().rdown_kohm, c.rdown);
  }
}

// The fields after snap are what a verification of the best candidate gives,
// and each candidate's results are those of its own verification.
TEST(Snap, WritesTheBestCandidateVerified) {
  const Snapped s = DesignAndSnap({{"keep", "3"}});
  ASSERT_EQ(s.report.kept.size(), 3u);
  for (std::size_t k = 0; k < s.report.kept.size(); ++k) {
    const SnapCandidate& c = s.report.kept[k];
    MemoryFieldSet again;
    RunDesign(again);
    again.WriteText(Field::zNp, std::to_string(c.np));
    again.WriteText(Field::zNs, std::to_string(c.ns));
    again.WriteText(Field::zNf, std::to_string(c.nf));
    again.WriteText(Field::zLp, FloatToStr(c.lp_mh, {}));
    again.WriteText(Field::zRs, FloatToStr(c.rs_ohm, {}));
    again.WriteText(Field::zRdown, FloatToStr(c.rdown_kohm, {}));
    ASSERT_FALSE(RunVerification(again).has_value());
    for (int i = 0; i < kVerificationResults; ++i) {
      const Field f = static_cast<Field>(static_cast<int>(Field::zRup) + i);
      EXPECT_EQ(c.verification[static_cast<std::size_t>(i)], again.ReadText(f)) << Name(f);
    }
    if (k == 0) {
      EXPECT_EQ(AllTexts(s.fields), AllTexts(again));
    }
  }
  EXPECT_EQ(s.p[Param::rup_kohm], s.report.kept.front().rup_kohm);
  // A later check uses the fitted Rup: its Vo error is the candidate's.
  MemoryFieldSet fields = s.fields;
  const CheckReport checks = RunCheck(fields, s.p);
  EXPECT_EQ(checks[static_cast<int>(CheckId::vo)].value, s.report.kept.front().vo_error_pct);
}

// Each candidate is tried with its own stock Rup; a resistor fitted before
// snap changes neither the candidates nor their order, and snap fits anew.
TEST(Snap, AFittedRupBeforeSnapIsReplacedByTheBestCandidates) {
  const Snapped plain = DesignAndSnap({});
  const Snapped fitted = DesignAndSnap({{"rup_kohm", "47"}});
  ASSERT_EQ(fitted.report.kept.size(), plain.report.kept.size());
  for (std::size_t k = 0; k < plain.report.kept.size(); ++k) {
    EXPECT_EQ(fitted.report.kept[k].rup_kohm, plain.report.kept[k].rup_kohm) << k;
    EXPECT_EQ(fitted.report.kept[k].vo_error_pct, plain.report.kept[k].vo_error_pct) << k;
  }
  EXPECT_EQ(fitted.p, plain.p);
}

// A candidate that fails the check by the given value against its limit.
void Fail(SnapCandidate& c, CheckId id, std::optional<double> value, double limit) {
  CheckResult& r = c.checks[static_cast<int>(id)];
  r.verdict = value ? Verdict::Fail : Verdict::NotComputed;
  r.value = value;
  r.limit = value ? std::optional<double>(limit) : std::nullopt;
  c.failed.push_back(id);
  std::sort(c.failed.begin(), c.failed.end());
}

struct RankedPair {
  const char* key;
  std::function<void(SnapCandidate&)> first, second;  // each changes the same passing candidate
};

// Pairs of candidates that differ in one ranking key, the first ranked before
// the second although every later key favours the second.
TEST(Snap, EachRankingKeyDecidesBeforeTheLaterOnes) {
  const Snapped s = DesignAndSnap({});
  const SnapCandidate base = s.report.kept.front();  // 99/7/21, passes every check
  ASSERT_TRUE(base.failed.empty());
  const double vor = 73;  // the reflected voltage asked for; zVor is 73.6714285714286
  auto errors = [](double cc, double vo) {
    return [=](SnapCandidate& c) {
      c.checks[static_cast<int>(CheckId::cc_point)].value = c.cc_error_pct = cc;
      c.checks[static_cast<int>(CheckId::vo)].value = c.vo_error_pct = vo;
    };
  };
  auto turns = [](int np, int ns, int nf) { return [=](SnapCandidate& c) { c.np = np, c.ns = ns, c.nf = nf; }; };
  auto vor_of = [](const char* zvor) {
    constexpr int kZVor = static_cast<int>(Field::zVor) - static_cast<int>(Field::zRup);
    return [=](SnapCandidate& c) { c.verification[kZVor] = zvor; };
  };
  auto flux = [](double g) { return [=](SnapCandidate& c) { c.checks[static_cast<int>(CheckId::flux)].value = g; }; };
  auto all = [](std::vector<std::function<void(SnapCandidate&)>> changes) {
    return [=](SnapCandidate& c) {
      for (const auto& change : changes) change(c);
    };
  };
  const RankedPair pairs[] = {
      {"fewer safety failures, though more others and far worse",
       all({[](SnapCandidate& c) { Fail(c, CheckId::dcm, -1e-5, 1e-6); },
            [](SnapCandidate& c) { Fail(c, CheckId::vdd_min, 3, 7); }, errors(4, 4)}),
       [](SnapCandidate& c) { Fail(c, CheckId::flux, 3401, 3400); }},
      {"fewer other failures, though 50 % over against 1 %",
       [](SnapCandidate& c) { Fail(c, CheckId::f_max, 150, 100); },
       [](SnapCandidate& c) { Fail(c, CheckId::f_max, 101, 100), Fail(c, CheckId::t_on_min, 2.97e-7, 3e-7); }},
      {"2.4 % over the flux limit before 9 %, whatever the margin and turns",
       all({[](SnapCandidate& c) { Fail(c, CheckId::flux, 3481.6, 3400); }, turns(200, 14, 40), errors(3, 3)}),
       [](SnapCandidate& c) { Fail(c, CheckId::flux, 3706, 3400); }},
      {"a limit missed at or above it: vdd_min 5 % low before 10 %",
       [](SnapCandidate& c) { Fail(c, CheckId::vdd_min, 6.65, 7); },
       [](SnapCandidate& c) { Fail(c, CheckId::vdd_min, 6.3, 7); }},
      {"vo by its magnitude: -6 % before +7 %", [](SnapCandidate& c) { Fail(c, CheckId::vo, -6, 5); },
       [](SnapCandidate& c) { Fail(c, CheckId::vo, 7, 5); }},
      {"a violation measured before one not computed", [](SnapCandidate& c) { Fail(c, CheckId::flux, 5000, 3400); },
       [](SnapCandidate& c) { Fail(c, CheckId::flux, std::nullopt, 3400); }},
      {"the smaller error step, though more turns", all({errors(0.45, 0.2), turns(150, 10, 30), flux(3300)}),
       errors(0.5, 0.2)},
      {"fewer turns within one error step, though farther from Vor and a smaller margin",
       all({errors(0.49, 0.1), vor_of("90"), flux(3390)}), all({errors(0.01, 0.1), turns(113, 8, 24)})},
      {"nearer Vor at the same turns, though a smaller margin", all({vor_of("73.5"), flux(3390)}), vor_of("74")},
      {"the larger flux margin, though more primary turns", all({flux(3000), turns(100, 7, 20)}),
       all({flux(3001), turns(99, 7, 21)})},
      {"then the turns and Rs", [](SnapCandidate& c) { c.rs_ohm = 1.05; }, [](SnapCandidate& c) { c.rs_ohm = 1.07; }},
  };
  for (const RankedPair& pair : pairs) {
    SnapCandidate first = base, second = base;
    pair.first(first);
    pair.second(second);
    EXPECT_TRUE(RanksBefore(first, second, vor, {})) << pair.key;
    EXPECT_FALSE(RanksBefore(second, first, vor, {})) << pair.key;
  }
}

// The ranking of the defaults' candidates from the model: the fewest turns
// that pass, where the old rule took the most (145/10/30).
TEST(Snap, DefaultsPickTheFewestTurnsThatPass) {
  const Snapped s = DesignAndSnap({});
  const std::vector<std::tuple<int, int, int, double>> expected = {
      {99, 7, 21, 1.05}, {113, 8, 24, 1.05}, {115, 8, 24, 1.07}, {127, 9, 27, 1.05}, {129, 9, 27, 1.07}};
  std::vector<std::tuple<int, int, int, double>> ranked;
  for (const SnapCandidate& c : s.report.kept) ranked.emplace_back(c.np, c.ns, c.nf, c.rs_ohm);
  EXPECT_EQ(ranked, expected);
  for (const SnapCandidate& c : s.report.kept) EXPECT_TRUE(c.failed.empty()) << c.np;
  EXPECT_LT(s.report.kept.front().np + s.report.kept.front().ns + s.report.kept.front().nf, 145 + 10 + 30);
}

// A 5 V 2 A design asked at 100 kHz: the period law's 0.62 mH would leave
// less than t_on_min at minimum load and high line, so snap winds 0.76 mH
// and the supply runs at 80.8 kHz (the f_max check's value, from the model)
// instead of failing t_on_min.
TEST(Snap, AFastDesignRunsBelowItsFrequencyRatherThanFailTheMinimumOnTime) {
  Snapped s = DesignAndSnap({{"Vo", "5"}, {"Io", "2"}, {"f", "100"}});
  ASSERT_EQ(s.report.reason, "");
  EXPECT_EQ(s.fields.ReadText(Field::zLp), "0.76");
  const CheckReport checks = RunCheck(s.fields, s.p);
  EXPECT_EQ(FloatToStr(*checks[static_cast<int>(CheckId::f_max)].value, {}), "80.7959293796141");
  EXPECT_EQ(checks[static_cast<int>(CheckId::t_on_min)].verdict, Verdict::Pass);
  EXPECT_EQ(FloatToStr(*checks[static_cast<int>(CheckId::t_on_min)].value, {}), "3.00533036026852E-7");
}

// With the CC range down to 20 % of Vo the controller's supply cannot stay
// within 7 ... 30 V on any auxiliary winding: every candidate of all three
// levels fails vdd_min or vdd_max, none passes silently.
TEST(Snap, NoCandidateHoldsBothSupplyLimitsWhenTheirWindowIsTooNarrow) {
  const Snapped s = DesignAndSnap({{"cc_vo_min_pct", "20"}, {"keep", "1000"}});
  ASSERT_EQ(s.report.reason, "");
  EXPECT_EQ(s.report.level, 3);
  for (const SnapCandidate& c : s.report.kept) {
    const bool low = std::count(c.failed.begin(), c.failed.end(), CheckId::vdd_min) > 0;
    const bool high = std::count(c.failed.begin(), c.failed.end(), CheckId::vdd_max) > 0;
    EXPECT_NE(low, high) << c.np << "/" << c.ns << "/" << c.nf;
  }
  EXPECT_EQ(s.report.kept.front().failed, std::vector<CheckId>{CheckId::vdd_min})
      << "vdd_max is a safety check: its failures rank after those of vdd_min";
}

TEST(Snap, WithoutUsableDesignResultsItSaysWhyAndChangesNothing) {
  const struct {
    Settings settings;
    bool design;
    const char* reason;
  } cases[] = {
      {{}, false, "'n' is 0"},
      {{{"Vo", "abc"}}, true, "'Vo' is not a number"},  // set after the design
      {{{"n", "14"}, {"Ns", "abc"}}, false, "'Ns' is not a number"},
      {{{"f", "0"}}, true, "'f' is 0, not positive: snap needs the design frequency"},
      {{{"Rdown", "0"}}, true, "'Rdown' is 0"},
      {{{"Np", "1E9"}, {"Ns", "1E8"}, {"n", "10"}}, false, "more than 100000 turns"},
      // One secondary turn would need an auxiliary winding beyond counting.
      {{{"n", "14"}, {"Ns", "1E-300"}, {"Nf", "22"}, {"Lp", "1.4"}}, false, "no candidate passes"},
  };
  for (const auto& c : cases) {
    MemoryFieldSet fields;
    Parameters p = Numbered();
    if (c.design) RunDesign(fields);
    Apply(c.settings, fields, p);
    const std::string before = AllTexts(fields);
    const Parameters before_p = p;
    const SnapReport report = RunSnap(fields, p);
    EXPECT_NE(report.reason.find(c.reason), std::string::npos) << c.reason << ": " << report.reason;
    EXPECT_TRUE(report.kept.empty());
    EXPECT_EQ(AllTexts(fields), before);
    EXPECT_EQ(p, before_p);
  }
}

}  // namespace
}  // namespace psr::signoff
