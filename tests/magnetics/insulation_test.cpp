// The insulation between the primary side and the secondary to IEC 62368-1:
// the working voltage, the distances each grade needs, the grade the
// construction reaches, its hi-pot test and the fix, against
// tests/magnetics/model_rules.py; the built-in tables as read; the fix
// applied passes.
#include <gtest/gtest.h>

#include <string>

#include "engineering_tables.hpp"
#include "insulation.hpp"

namespace psr::magnetics {
namespace {

struct Waveform {
  double mains_max_vrms, vb_v, vor_v, clamp_v, period_s, t_on_s, t_dm_s;
};
struct Construction {
  bool secondary_tiw;
  int tapes_between;
  double margin_mm;
};
struct ModelCase {
  const char* label;
  Waveform w;
  Construction c;
  MaterialGroup group;
  double rms_v, peak_v, creepage_basic_mm, creepage_reinforced_mm, clearance_basic_mm, clearance_reinforced_mm;
  InsulationGrade grade;
  double hipot_vrms;
  double fix_margin_mm;  // 0: no fix, the construction is reinforced
};

// tests/magnetics/model_rules.py prints these rows: the defaults at 264 V
// (their constant-current point at the high-line bulk voltage), a 90-132 V
// supply, and AN-18's margin-wound example at 265 V.
const ModelCase kCases[] = {
    {"defaults, triple-insulated secondary",
     {264.0, 373.3523804664971, 71.96666666666665, 107.94999999999999, 2.1939262886121842e-05, 2.114484467817106e-06,
      1.0969631443060921e-05},
     {true, 1, 0.0},
     MaterialGroup::IIIb,
     320.2648552981182,
     481.3023804664971,
     4.0,
     8.0,
     1.5,
     3.0,
     InsulationGrade::Reinforced,
     3000,
     0},
    {"enamel, no margins, one tape",
     {264.0, 373.3523804664971, 71.96666666666665, 107.94999999999999, 2.1939262886121842e-05, 2.114484467817106e-06,
      1.0969631443060921e-05},
     {false, 1, 0.0},
     MaterialGroup::IIIb,
     320.2648552981182,
     481.3023804664971,
     4.0,
     8.0,
     1.5,
     3.0,
     InsulationGrade::Functional,
     0,
     4.0},
    {"enamel, three tapes, 4 mm margins",
     {264.0, 373.3523804664971, 71.96666666666665, 107.94999999999999, 2.1939262886121842e-05, 2.114484467817106e-06,
      1.0969631443060921e-05},
     {false, 3, 4.0},
     MaterialGroup::IIIb,
     320.2648552981182,
     481.3023804664971,
     4.0,
     8.0,
     1.5,
     3.0,
     InsulationGrade::Reinforced,
     3000,
     0},
    {"enamel, three tapes, 3.9 mm margins",
     {264.0, 373.3523804664971, 71.96666666666665, 107.94999999999999, 2.1939262886121842e-05, 2.114484467817106e-06,
      1.0969631443060921e-05},
     {false, 3, 3.9},
     MaterialGroup::IIIb,
     320.2648552981182,
     481.3023804664971,
     4.0,
     8.0,
     1.5,
     3.0,
     InsulationGrade::Basic,
     1500,
     4.0},
    {"enamel, one tape, 2 mm margins",
     {264.0, 373.3523804664971, 71.96666666666665, 107.94999999999999, 2.1939262886121842e-05, 2.114484467817106e-06,
      1.0969631443060921e-05},
     {false, 1, 2.0},
     MaterialGroup::IIIb,
     320.2648552981182,
     481.3023804664971,
     4.0,
     8.0,
     1.5,
     3.0,
     InsulationGrade::Basic,
     1500,
     4.0},
    {"enamel, three tapes, 2 mm margins, group I",
     {264.0, 373.3523804664971, 71.96666666666665, 107.94999999999999, 2.1939262886121842e-05, 2.114484467817106e-06,
      1.0969631443060921e-05},
     {false, 3, 2.0},
     MaterialGroup::I,
     320.2648552981182,
     481.3023804664971,
     2.0,
     4.0,
     1.5,
     3.0,
     InsulationGrade::Reinforced,
     3000,
     0},
    {"enamel, three tapes, 3 mm margins, group II",
     {264.0, 373.3523804664971, 71.96666666666665, 107.94999999999999, 2.1939262886121842e-05, 2.114484467817106e-06,
      1.0969631443060921e-05},
     {false, 3, 3.0},
     MaterialGroup::II,
     320.2648552981182,
     481.3023804664971,
     2.8,
     5.6,
     1.5,
     3.0,
     InsulationGrade::Reinforced,
     3000,
     0},
    {"90-132 V mains, enamel, three tapes, 3 mm margins",
     {132.0, 186.67619023324855, 60.0, 90.0, 2e-05, 3.2141217326661253e-06, 1e-05},
     {false, 3, 3.0},
     MaterialGroup::IIIb,
     171.42371167254555,
     276.6761902332486,
     2.0,
     4.0,
     0.5,
     1.5,
     InsulationGrade::Reinforced,
     3000,
     0},
    {"AN-18 margin wound",
     {265.0, 374.7665940288702, 134.33333333333334, 201.5, 1e-05, 2.6386437340377134e-06, 7.3613562659622875e-06},
     {false, 3, 3.0},
     MaterialGroup::IIIb,
     369.4494536047542,
     576.2665940288703,
     4.0,
     8.0,
     1.5,
     3.0,
     InsulationGrade::Basic,
     1500,
     4.0},
};

InsulationInputs InputsOf(const ModelCase& c) {
  InsulationInputs in{};
  in.mains_max_vrms = c.w.mains_max_vrms;
  in.vb_v = c.w.vb_v;
  in.vor_v = c.w.vor_v;
  in.clamp_v = c.w.clamp_v;
  in.period_s = c.w.period_s;
  in.t_on_s = c.w.t_on_s;
  in.t_dm_s = c.w.t_dm_s;
  in.secondary_tiw = c.c.secondary_tiw;
  in.tapes_between = c.c.tapes_between;
  in.margin_mm = c.c.margin_mm;
  in.group = c.group;
  return in;
}

TEST(Insulation, MatchesTheIndependentModel) {
  for (const ModelCase& c : kCases) {
    SCOPED_TRACE(c.label);
    const Insulation r = InsulationOf(InputsOf(c), app::BuiltInInsulationTables());
    ASSERT_EQ(r.reason, "");
    EXPECT_NEAR(r.working_rms_v, c.rms_v, c.rms_v * 1e-12);
    EXPECT_NEAR(r.working_peak_v, c.peak_v, c.peak_v * 1e-15);
    EXPECT_EQ(r.creepage_basic_mm, c.creepage_basic_mm);
    EXPECT_EQ(r.creepage_reinforced_mm, c.creepage_reinforced_mm);
    EXPECT_EQ(r.clearance_basic_mm, c.clearance_basic_mm);
    EXPECT_EQ(r.clearance_reinforced_mm, c.clearance_reinforced_mm);
    EXPECT_EQ(r.margin_path_mm, 2 * c.c.margin_mm);
    EXPECT_EQ(r.reached, c.grade);
    EXPECT_EQ(r.hipot_vrms, c.hipot_vrms);
    EXPECT_EQ(r.fix.has_value(), c.fix_margin_mm > 0);
    if (r.fix) {
      EXPECT_EQ(r.fix->tapes_between, 3);
      EXPECT_EQ(r.fix->margin_mm, c.fix_margin_mm);
    }
  }
}

TEST(Insulation, TheFixMakesItReinforcedAndLessDoesNot) {
  // Measured on the head: an enamelled secondary with no margins and one
  // layer of tape was called reinforced. It is functional insulation; the
  // fix, three tapes and the margins it names, is reinforced, and a tenth of
  // a millimetre less margin is not; a triple-insulated secondary always is.
  for (const ModelCase& c : kCases) {
    SCOPED_TRACE(c.label);
    InsulationInputs in = InputsOf(c);
    const Insulation r = InsulationOf(in, app::BuiltInInsulationTables());
    if (!r.fix) continue;
    in.tapes_between = r.fix->tapes_between;
    in.margin_mm = r.fix->margin_mm;
    EXPECT_EQ(InsulationOf(in, app::BuiltInInsulationTables()).reached, InsulationGrade::Reinforced);
    in.margin_mm = r.fix->margin_mm - 0.1;
    EXPECT_NE(InsulationOf(in, app::BuiltInInsulationTables()).reached, InsulationGrade::Reinforced);
    in.margin_mm = c.c.margin_mm;
    in.tapes_between = c.c.tapes_between;
    in.secondary_tiw = true;
    EXPECT_EQ(InsulationOf(in, app::BuiltInInsulationTables()).reached, InsulationGrade::Reinforced);
  }
}

TEST(Insulation, WhatTheTablesDoNotHoldIsSaid) {
  InsulationInputs in = InputsOf(kCases[0]);
  in.pollution_degree = 3;
  EXPECT_EQ(InsulationOf(in, app::BuiltInInsulationTables()).reason, "no creepage rows for pollution degree 3");
  in = InputsOf(kCases[0]);
  in.mains_max_vrms = 700;
  EXPECT_EQ(InsulationOf(in, app::BuiltInInsulationTables()).reason, "no mains transient row for 700 V r.m.s. mains");
  in = InputsOf(kCases[0]);
  in.vb_v = 2000;
  EXPECT_EQ(InsulationOf(in, app::BuiltInInsulationTables()).reason.rfind("no creepage row for a working voltage", 0),
            0u);
  EXPECT_STREQ(GradeName(InsulationGrade::Reinforced), "reinforced");
}

TEST(InsulationTables, TheBuiltInTablesReadAndBrokenOnesAreRefused) {
  const InsulationTables& t = app::BuiltInInsulationTables();
  EXPECT_EQ(t.creepage.size(), 14u);
  EXPECT_EQ(t.reinforced_tape_layers, 3);
  EXPECT_EQ(t.electric_strength.front().reinforced_vrms, 3000);
  const struct {
    const char* what;
    std::string from, to;
    const char* fault;
  } broken[] = {
      {"a row without its source", "\"source\": \"IEC 60664-1:2020 Table F.5", "\"note\": \"IEC 60664-1:2020 Table F.5",
       "creepage_basic[0] has the unknown key 'note'"},
      {"rows out of order", "\"v_rms\": 63,", "\"v_rms\": 40,", "creepage_basic[1] is not above the row before it"},
      {"a figure not positive", "\"transient_v\": 1500", "\"transient_v\": 0",
       "mains_transient[0] transient_v is not a positive number"},
  };
  for (const auto& b : broken) {
    std::string text(app::BuiltInInsulationTablesText());
    const std::size_t at = text.find(b.from);
    ASSERT_NE(at, std::string::npos) << b.what;
    text.replace(at, b.from.size(), b.to);
    const auto parsed = app::ParseInsulationTables(text);
    ASSERT_NE(ErrorOf(parsed), nullptr) << b.what;
    EXPECT_EQ(ErrorOf(parsed)->message, b.fault) << b.what;
  }
}

}  // namespace
}  // namespace psr::magnetics
