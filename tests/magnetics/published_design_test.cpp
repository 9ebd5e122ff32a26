// A published flyback transformer with its construction data put through the
// build: Power Integrations application note AN-18 (7/96), "Flyback
// transformer construction guide", Appendix B, margin-wound example (its
// tables 2 and 5): 85-265 VAC, 12 V 15 W, 100 kHz, EF25 core, 65/6/6 turns,
// Lp 1884 uH, 3 mm margins. The note's design runs in continuous mode at low
// line; the build takes the currents as triangles of the same RMS value
// (secondary 2.25 A, the note's figure, over the duty 0.616 its reflected
// voltage gives), so the comparison is of construction, not of waveforms.
#include <gtest/gtest.h>

#include <cmath>

#include "build.hpp"
#include "engineering_tables.hpp"
#include "flux_limit.hpp"
#include "harmonic_copper_loss.hpp"
#include "insulation.hpp"
#include "magnetics/design_fixture.hpp"

namespace psr::magnetics {
namespace {

DesignFigures An18MarginWound() {
  DesignFigures d{};
  d.np = 65;
  d.ns = 6;
  d.nf = 6;
  d.lp_h = 1884e-6;
  d.period_s = 10e-6;
  d.t_on_s = 6.16e-6;  // D = VOR / (VOR + VMIN - VDS) = 135 / (135 + 94.2 - 10)
  d.t_dm_s = 3.84e-6;
  d.ipk_a = (2.25 / std::sqrt(0.384 / 3)) * (6.0 / 65);  // secondary RMS 2.25 A, referred to the primary
  d.vb_min_v = 94.2;                                     // 85 VAC on 47 uF, 3 ms conduction, 18.75 W in
  // The note gives its high line only as the mains: its currents are taken
  // as the low line's.
  d.high_line = {std::sqrt(2.0) * 265, d.ipk_a, d.period_s, d.t_on_s, d.t_dm_s};
  d.mains_max_vrms = 265;
  d.vdd_v = 12;  // its bias winding's 12 V
  d.vo_v = 12;
  d.io_a = 1.25;
  d.vf_v = 0.4;
  d.vor_v = (65.0 / 6) * 12.4;
  d.clamp_ratio = 1.5;  // about the note's 200 V clamp
  d.ae_mm2 = 52.5;
  d.efficiency_pct = 80;
  d.lp_tol_pct = 10;
  d.rs_ohm = 0;  // the switch senses its own current
  return d;
}

TEST(PublishedDesign, An18MarginWoundConstruction) {
  BuildParameters p;
  p.core = "E25/13/7";
  p.margin_mm = 3;
  p.order = WindingOrder::Simple;  // the note's single-section primary
  p.secondary_tiw = false;         // margin wound: enamelled secondary
  p.j_a_mm2 = 8;                   // the note's 243 circular mils per ampere
  p.aux_ma = 10;                   // its bias winding's at most 10 mA
  p.tapes_between = 3;             // its three layers of reinforced tape
  const BuildReport r = Build(An18MarginWound(), p, Tables());
  ASSERT_EQ(r.reason, "");

  // AL: the note's 441 nH/T2 +-5 %; ours is Lp / Np^2 of the same Lp.
  EXPECT_NEAR(r.al_nh, 441, 441 * 0.05);
  // The note's basic-insulation tape width WTB 9.1 mm is its bobbin width BW
  // 15.1 mm (the library's breadth of this former) less the two margins.
  EXPECT_NEAR(r.core->breadth_mm - 2 * p.margin_mm, 9.1, 1e-9);
  // The note quotes no gap (the maker grinds to AL). Ours, with the core's
  // effective permeability and fringing; tests/magnetics/model.py prints it.
  EXPECT_NEAR(r.gap_mm, 0.1177476464690126, 1e-9);
  ASSERT_EQ(r.windings.size(), 3u);
  const struct {
    const char* name;
    const char* ours;
    int strands;
    int layers;
    double published_mm;  // the note's conductor: 32, 2 x 26 and 24 AWG
    int published_strands;
    double step_mm;  // how far ours may lie from it, and why below
  } rows[] = {
      // 32 AWG (0.202) lies between the library's 0.2 and 0.212 mm: ours is
      // the next size up, as the note's 243 circular mils per ampere asks.
      {"P", "0.212 mm enamelled", 1, 2, 0.202, 1, 0.02},
      // The note's pair of 26 AWG has 7 % less copper than its own 243
      // circular mils per ampere ask (224.7, accepted as within 10 %). Ours
      // keeps 8 A/mm2, 0.281 mm2, in strands no thicker than two skin depths
      // (0.479 mm at 100 kHz and 100 degC): no one strand holds it, so the
      // pair is of the thickest such, 0.475 mm; ours lies between the
      // note's and two skin depths.
      {"S", "0.475 mm enamelled", 2, 1, 0.405, 2, 0.075},
      // The note fills the breadth with a bifilar 24 AWG; ours sizes the bias
      // winding for its current, no thinner than wire_min_mm.
      {"A", "0.13 mm enamelled", 1, 1, 0.511, 1, 0},
  };
  for (std::size_t k = 0; k < 3; ++k) {
    const Winding& w = r.windings[k];
    EXPECT_EQ(w.name, rows[k].name);
    EXPECT_EQ(w.wire->name, rows[k].ours) << w.name;
    EXPECT_EQ(w.strands, rows[k].strands) << w.name;
    EXPECT_EQ(w.layers, rows[k].layers) << w.name;
    if (rows[k].step_mm > 0) {
      EXPECT_GE(w.wire->diameter_mm, rows[k].published_mm) << w.name;
      EXPECT_NEAR(w.wire->diameter_mm, rows[k].published_mm, rows[k].step_mm) << w.name;
      EXPECT_EQ(w.strands, rows[k].published_strands) << w.name;
    }
  }
  // The note allots 0.5 of its 20 % loss (1.875 W) to the secondary side; it
  // gives no loss figures of the transformer. Ours, for the closing table, as
  // tests/magnetics/model.py prints them: the copper over the harmonics of
  // triangles of the note's RMS currents (a continuous-mode current has
  // fewer), the core loss at the full swing from 0 (overstated for the note's
  // continuous mode) on the grade's loss limits, not its typical losses.
  double copper_mw = 0;
  for (const Winding& w : r.windings) copper_mw = copper_mw + w.loss_mw;
  EXPECT_NEAR(copper_mw, 369.8854673838601, kHarmonicLossAccuracy * 370);
  EXPECT_NEAR(r.transformer_loss_mw - copper_mw, 1249.2552921609329, 1e-9 * 1249);  // core
  EXPECT_NEAR(r.fill_pct, 40.463414634146346, 1e-9 * 40);
  // Three tapes and 3 mm margins: basic insulation under IEC 62368-1 (below).
  EXPECT_EQ(r.insulation.reached, InsulationGrade::Basic);
}

// The note's second example, the triple-insulated wire design (its page 29),
// keeps the supply and so the secondary's 2.25 A RMS, and winds the
// secondary of two strands of 26 AWG triple-insulated wire (224.7 circular
// mils per ampere, accepted as within 10 % of its primary's 243). Only this
// choice of that example is compared: its core, turns and inductance were
// not read, so it is not reproduced as a design of its own. The secondary's
// wire depends only on its current, the density and the skin depth, so the
// margin-wound example's figures stand in for it.
TEST(PublishedDesign, An18TripleInsulatedSecondary) {
  BuildParameters p;
  p.core = "E25/13/7";
  p.order = WindingOrder::Simple;
  p.j_a_mm2 = 8;
  p.aux_ma = 10;
  const BuildReport r = Build(An18MarginWound(), p, Tables());
  ASSERT_EQ(r.reason, "");
  ASSERT_EQ(r.windings.size(), 3u);
  const Winding& s = r.windings[1];
  ASSERT_EQ(s.name, "S");
  EXPECT_EQ(s.wire->kind, WireKind::TripleInsulated);
  // As with the enamelled pair: a pair of the thickest triple-insulated
  // strand within two skin depths (0.479 mm), 0.455 mm, above the note's
  // 0.405 mm.
  EXPECT_EQ(s.wire->name, "0.455 mm triple-insulated");
  EXPECT_EQ(s.strands, 2);
  EXPECT_GE(s.wire->diameter_mm, 0.405);
  EXPECT_NEAR(s.wire->diameter_mm, 0.405, 0.075);
}

// The same margin-wound example against IEC 62368-1 as this layer reads it.
// The note (1996, IEC 950) gives 3 mm margins, three layers of reinforced
// tape and a 6 mm creepage path. At 265 V its drain (continuous mode, no
// ringing, D = Vor / (Vor + VB)) over the mains' return has an r.m.s. working
// voltage of 369 V, for which Table 17's group IIIb row is 4.0 mm basic,
// 8.0 mm reinforced: the note's 6 mm reaches basic insulation here, and
// 4.0 mm margins (or a triple-insulated secondary, its second example) make
// it reinforced. Taken, as the note's standard took it, at the mains' 250 V
// r.m.s., 6 mm would pass (2 x 2.5 mm).
TEST(PublishedDesign, An18MarginsAgainstIec62368) {
  const double vb = std::sqrt(2.0) * 265;
  const double vor = (65.0 / 6) * 12.4;
  const double duty = vor / (vor + vb);
  InsulationInputs in{265, vb, vor, 1.5 * vor, 10e-6, duty * 10e-6, (1 - duty) * 10e-6, false, 3, 3.0};
  const Insulation margin_wound = InsulationOf(in, app::BuiltInInsulationTables());
  ASSERT_EQ(margin_wound.reason, "");
  EXPECT_EQ(margin_wound.margin_path_mm, 6.0);  // the note's creepage path
  EXPECT_EQ(margin_wound.creepage_reinforced_mm, 8.0);
  EXPECT_EQ(margin_wound.reached, InsulationGrade::Basic);
  ASSERT_TRUE(margin_wound.fix);
  EXPECT_EQ(margin_wound.fix->margin_mm, 4.0);
  in.secondary_tiw = true;  // the note's second example
  EXPECT_EQ(InsulationOf(in, app::BuiltInInsulationTables()).reached, InsulationGrade::Reinforced);
}

// Fairchild AN-6094 (FAN302, a primary-side regulated charger) and the ON
// Semi NCP1215 data sheet's design example, as ../shared/reference-designs
// gives them: Lm Ipk / (Np Ae) and the flux limit. The figures are the
// published inputs' arithmetic (hand calculations); the limits ours.
TEST(PublishedDesign, FluxOfTwoPublishedDesignsAgainstTheLimit) {
  // AN-6094: Lm 527 uH, Ipk 423 mA, Np 66, EE12.5 Ae 12.88 mm2, Bsat 0.3 T:
  // 262.2 mT, within 0.3 T less 10 %; at the pulse-by-pulse limit the note
  // puts 0.36 T, past it (the note's guide allows 0.40-0.42 T there, against
  // the room-temperature Bsat). The note's Np,min 63.5 is not 527 uH x
  // 423 mA / (0.3 T x 12.88 mm2) = 57.7 turns; it is that flux at 272.6 mT,
  // 9 % below 0.3 T, close to our 270 mT limit's 64.1 turns.
  Material an6094{};
  an6094.bsat_100c_mt = 300;
  const double b_an6094_mt = ((527e-6 * 0.423) / (66 * 12.88e-6)) * 1000;
  EXPECT_NEAR(b_an6094_mt, 262.2, 0.05);
  const double limit_mt = *SaturationLimit_mt(an6094);  // b_max_g auto
  EXPECT_EQ(limit_mt, 270);
  EXPECT_LE(b_an6094_mt, limit_mt);
  EXPECT_GT(360, limit_mt);
  EXPECT_NEAR(((527e-6 * 0.423) / ((limit_mt / 1000) * 12.88e-6)), 64.1, 0.05);
  // NCP1215: Lp 4.14 mH, Ippk 0.2047 A, np 150 on EF16 (Ae 20.1 mm2), Bmax
  // 0.28 T: np = 150.6 rounds down to 150, and the flux, 281.1 mT, lies 0.4 %
  // above the example's own Bmax (given as b_max_g, the lower of it and the
  // grade's limit holds the check: tests/signoff/check_test.cpp), within the
  // grade's own limit.
  const double b_ncp1215_mt = ((4.14e-3 * 0.2047) / (150 * 20.1e-6)) * 1000;
  EXPECT_NEAR(b_ncp1215_mt, 281.1, 0.05);
  const Material& grade = app::BuiltInPartsLibrary().materials.front();
  EXPECT_GT(b_ncp1215_mt, 280);
  EXPECT_LE(b_ncp1215_mt, *SaturationLimit_mt(grade));  // the grade's own limit, 288 mT, holds it
}

}  // namespace
}  // namespace psr::magnetics
