// Copper loss over the harmonics of each winding's own current: the
// defaults' windings against the brute-force sums of
// tests/magnetics/model_rules.py, the Fourier coefficients against a
// sawtooth's known series and Parseval, and the bound the sum keeps.
#include <gtest/gtest.h>

#include <cmath>

#include "harmonic_copper_loss.hpp"
#include "magnetics/design_fixture.hpp"
#include "winding.hpp"

namespace psr::magnetics {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The defaults' build (E20/10/5, split order) at the constant-current point:
// each winding's ramp and what its Dowell factor is made of, with the model's
// loss (its first 200 000 harmonics one by one and the jump's asymptote
// beyond), the fundamental's factor and the ratio to the fundamental-only
// loss that a series cut off at 200 harmonics gives.
struct ModelWinding {
  const char* name;
  double width_s, i_start_a, i_end_a, rdc_ohm, porosity, layers;
  double loss_w, fundamental_factor, cut_at_200_ratio;
};
// tests/magnetics/model_rules.py prints these rows.
const ModelWinding kDefaults[] = {
    {"P1", 8.50150348978438e-06, 0.0, 0.7151268912517781, 1.335498996428153, 0.8171428571428573, 2, 0.12447970206016555,
     1.0259413698267073, 1.2900565354628575},
    {"S", 1.0930610195140659e-05, 10.091235020997312, 0.0, 0.008636453969248389, 0.75, 1.0, 0.22253505173032312,
     1.2196801113310054, 1.1995119743755527},
    {"A", 1.0930610195140659e-05, 0.012, 0.0, 1.7705622832617174, 0.28285714285714286, 1, 4.286325151702957e-05,
     1.000066424064684, 1.0015407063819142},
    {"P2", 8.50150348978438e-06, 0.0, 0.7151268912517781, 1.314631824608963, 0.8171428571428573, 2, 0.12253470671547546,
     1.0259413698267073, 1.2900565354628575},
};
const double kDiameters_mm[] = {0.234, 0.63, 0.132, 0.234};

double DefaultsPeriod_s() { return DefaultDesign().period_s; }
double DefaultsSkin_mm() { return SkinDepth_mm(1 / DefaultsPeriod_s()); }

TEST(HarmonicCopperLoss, TheDefaultsWindingsMatchTheBruteForceModel) {
  for (std::size_t k = 0; k < 4; ++k) {
    const ModelWinding& m = kDefaults[k];
    SCOPED_TRACE(m.name);
    const RampPulse current{DefaultsPeriod_s(), m.width_s, m.i_start_a, m.i_end_a};
    const WindingAc winding{m.rdc_ohm, kDiameters_mm[k], m.porosity, m.layers};
    const HarmonicLoss h = HarmonicCopperLoss(current, winding, DefaultsSkin_mm());
    EXPECT_LE(h.bound_share, kHarmonicLossAccuracy);
    // Within the stated accuracy of the brute-force sum (whose own tail
    // beyond 200 000 harmonics is a few parts in 1e5 of it).
    EXPECT_NEAR(h.loss_w, m.loss_w, m.loss_w * kHarmonicLossAccuracy);
    EXPECT_NEAR(h.fundamental_factor, m.fundamental_factor, m.fundamental_factor * 1e-12);
    // The fundamental's factor for the whole RMS current understates the
    // loss: cut off at 200 harmonics the series gives 1.29 (primary) and 1.20
    // (the secondary, whose field reverses in its middle between the
    // primary's halves) times that; summed on, the loss is higher still.
    const double fundamental_only_w = (m.rdc_ohm * (h.rms_a * h.rms_a)) * h.fundamental_factor;
    EXPECT_NEAR(TruncatedHarmonicLoss_w(current, winding, DefaultsSkin_mm(), 200) / fundamental_only_w,
                m.cut_at_200_ratio, 1e-9);
    EXPECT_GT(h.loss_w, fundamental_only_w * m.cut_at_200_ratio);
  }
}

TEST(HarmonicCopperLoss, ASawtoothsSeriesIsTheKnownOne) {
  // A ramp 0 -> J over the whole period: I0 = J/2 and In = J / (pi n sqrt 2)
  // RMS. With no eddy currents (a wire of no diameter, F = 1) the cut-off sum
  // is J^2 (1/4 + sum 1/(2 pi^2 n^2)).
  const double j = 2;
  const RampPulse sawtooth{1e-5, 1e-5, 0, j};
  const WindingAc dc_only{1, 0, 0.5, 1};
  for (const int n : {1, 10, 1000}) {
    double expected = (j * j) / 4;
    for (int k = 1; k <= n; ++k) expected += (j * j) / (2 * (kPi * kPi) * (k * k));
    EXPECT_NEAR(TruncatedHarmonicLoss_w(sawtooth, dc_only, 0.3, n), expected, expected * 1e-12) << n;
  }
}

TEST(HarmonicCopperLoss, TheHarmonicsCarryTheWholeMeanSquare) {
  // Parseval: with F = 1 the cut-off sum tends to Rdc Irms^2 from below, the
  // rest above n harmonics at most J^2 / (2 pi^2 n) plus the slope's share.
  // A falling ramp has the same harmonics as the rising one reversed in time.
  const double period = 2e-5;
  for (const RampPulse& pulse :
       {RampPulse{period, 8e-6, 0, 0.7}, RampPulse{period, 8e-6, 0.7, 0}, RampPulse{period, 1.1e-5, 10, 0}}) {
    const WindingAc dc_only{1, 0, 0.5, 1};
    const double rms2 =
        ((pulse.i_start_a * pulse.i_start_a + pulse.i_start_a * pulse.i_end_a + pulse.i_end_a * pulse.i_end_a) / 3) *
        (pulse.width_s / period);
    const double jump2 = pulse.i_start_a * pulse.i_start_a + pulse.i_end_a * pulse.i_end_a;
    const double cut = TruncatedHarmonicLoss_w(pulse, dc_only, 0.3, 4096);
    EXPECT_LE(cut, rms2);
    EXPECT_GE(cut, rms2 - (jump2 / (2 * (kPi * kPi) * 4096)) * 1.01);
    const HarmonicLoss full = HarmonicCopperLoss(pulse, dc_only, 0.3);
    EXPECT_EQ(full.loss_w, rms2);
    EXPECT_EQ(full.effective_factor, 1);
  }
  const WindingAc wire{1, 0.3, 0.8, 3};
  const HarmonicLoss rising = HarmonicCopperLoss({period, 8e-6, 0, 0.7}, wire, 0.3);
  const HarmonicLoss falling = HarmonicCopperLoss({period, 8e-6, 0.7, 0}, wire, 0.3);
  EXPECT_NEAR(rising.loss_w, falling.loss_w, rising.loss_w * 1e-12);
}

TEST(HarmonicCopperLoss, TheSumConvergesWithinItsBound) {
  // Cut off later and later, the series approaches the bounded sum; thicker
  // wire and more layers raise every harmonic's factor and so the loss.
  const RampPulse secondary{2.18e-5, 1.09e-5, 10, 0};
  const WindingAc wire{0.0067, 0.63, 0.75, 2};
  const HarmonicLoss full = HarmonicCopperLoss(secondary, wire, 0.354);
  double previous = 0;
  for (const int n : {50, 200, 800, 3200}) {
    const double cut = TruncatedHarmonicLoss_w(secondary, wire, 0.354, n);
    EXPECT_GT(cut, previous) << n;
    EXPECT_LT(cut, full.loss_w * (1 + full.bound_share)) << n;
    previous = cut;
  }
  EXPECT_GT(previous, full.loss_w * 0.97);
  const HarmonicLoss more_layers = HarmonicCopperLoss(secondary, {0.0067, 0.63, 0.75, 3}, 0.354);
  EXPECT_GT(more_layers.loss_w, full.loss_w);
  EXPECT_GT(more_layers.fundamental_factor, full.fundamental_factor);
}

}  // namespace
}  // namespace psr::magnetics
