// snap: the candidates it tries, the stock parts they use, the ranking, and
// what it leaves in the fields.
#include <gtest/gtest.h>

#include <cmath>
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
  Parameters p;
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
// next to Nf Ns' / Ns and the supply's ceil(7.7 Ns' / 2.6); Rs 1.0 and 1.1
// around Rs* = n' 0.75 0.95 / 9.6 ~ 1.06 Ohm. All 96 verify.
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
  std::set<std::tuple<int, int, int, double>> expected;
  for (const auto& row : rows) {
    for (int np = row.np_first; np <= row.np_last; ++np) {
      for (int nf : row.nf) {
        for (double rs : {1.0, 1.1}) expected.insert({np, row.ns, nf, rs});
      }
    }
  }
  const Snapped s = DesignAndSnap({{"keep", "1000"}});
  ASSERT_EQ(s.report.reason, "");
  std::set<std::tuple<int, int, int, double>> tried;
  for (const SnapCandidate& c : s.report.kept) tried.insert({c.np, c.ns, c.nf, c.rs_ohm});
  EXPECT_EQ(tried, expected);
  EXPECT_EQ(s.report.kept.size(), expected.size());
}

TEST(Snap, EveryPartIsBuildable) {
  for (const Settings& settings : {Settings{{"keep", "1000"}},
                                   Settings{{"keep", "1000"}, {"series", "24"}, {"rs_series", "192"}},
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
      const std::optional<Bracket> rs = SeriesBracket(static_cast<int>(s.p[Param::rs_series]),
                                                      n * s.fields.ReadNumber(Field::Vthoc) * 0.95 /
                                                          (2 * s.fields.ReadNumber(Field::Kt) * s.fields.ReadNumber(Field::Io)));
      ASSERT_TRUE(rs.has_value());
      EXPECT_TRUE(c.rs_ohm == rs->below || c.rs_ohm == rs->above) << c.rs_ohm;
    }
  }
}

TEST(Snap, InductanceIsRoundedOnItsTextAndRdownToTheNearestStockValue) {
  const struct {
    Settings settings;
    const char* lp;
    double rdown;
  } cases[] = {
      {{}, "1.4", 39.2},  // Lp 1.39489881133367, Rdown 39 between 38.3 and 39.2 (E96)
      {{{"lp_digits", "3"}}, "1.39", 39.2},
      {{{"lp_digits", "5"}, {"series", "24"}}, "1.3949", 39},
      {{{"Rdown", "20.25"}, {"series", "48"}}, "1.4", 20.5},  // 19.6 and 20.5: the nearer
  };
  for (const auto& c : cases) {
    const Snapped s = DesignAndSnap(c.settings);
    ASSERT_EQ(s.report.reason, "");
    EXPECT_EQ(FloatToStr(s.report.kept.front().lp_mh, {}), c.lp);
    EXPECT_EQ(s.fields.ReadText(Field::zLp), c.lp);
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
      EXPECT_EQ(c.verification[i], again.ReadText(f)) << Name(f);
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

// The ranking: failed safety checks, other failed checks, the larger error in
// half-percent steps, the flux margin, then the fewest turns.
TEST(Snap, RanksByFailuresThenErrorStepsThenFluxMarginThenTurns) {
  const Snapped s = DesignAndSnap({{"keep", "1000"}});
  const auto key = [&](const SnapCandidate& c) {
    int safety = 0, other = 0;
    for (CheckId id : c.failed) ++(IsSafetyCheck(id) ? safety : other);
    const double steps = std::floor(std::max(*c.cc_error_pct, std::fabs(*c.vo_error_pct)) / 0.5);
    return std::make_tuple(safety, other, steps, -*c.flux_margin_pct, c.np + c.ns + c.nf);
  };
  for (std::size_t k = 1; k < s.report.kept.size(); ++k) {
    EXPECT_LE(key(s.report.kept[k - 1]), key(s.report.kept[k])) << "candidates " << k << " and " << k + 1;
  }
  // The default design itself (116/8/22, 1.1 Ohm) saturates at the highest
  // peak current, and its supply winding falls short: it ranks behind every
  // candidate without a safety failure.
  const SnapCandidate& best = s.report.kept.front();
  EXPECT_TRUE(best.failed.empty());
  for (const SnapCandidate& c : s.report.kept) {
    if (c.np == 116 && c.ns == 8 && c.nf == 22 && c.rs_ohm == 1.1) {
      EXPECT_EQ(c.failed, (std::vector<CheckId>{CheckId::flux, CheckId::vdd_min}));
    }
  }
}

TEST(Snap, WithoutUsableDesignResultsItSaysWhyAndChangesNothing) {
  const struct {
    Settings settings;
    bool design;
    const char* reason;
  } cases[] = {
      {{}, false, "'n' is 0"},
      {{{"Vo", "abc"}}, true, "no candidate passes the verification"},  // set after the design
      {{{"n", "14"}, {"Ns", "abc"}}, false, "'Ns' is not a number"},
      {{{"Lp", "-1"}, {"n", "14"}, {"Ns", "8"}}, false, "'Lp' is -1"},
      {{{"Rdown", "0"}}, true, "'Rdown' is 0"},
      {{{"Np", "1E9"}, {"Ns", "1E8"}, {"n", "10"}}, false, "more than 100000 turns"},
      // One secondary turn would need an auxiliary winding beyond counting.
      {{{"n", "14"}, {"Ns", "1E-300"}, {"Nf", "22"}, {"Lp", "1.4"}}, false, "no candidate passes"},
  };
  for (const auto& c : cases) {
    MemoryFieldSet fields;
    Parameters p;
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
