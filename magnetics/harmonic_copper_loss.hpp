// The copper loss of a winding summed over the Fourier series of its own
// current, each harmonic at Dowell's factor for its frequency:
//   P = Rdc (I0^2 + sum over n of F(n f) In^2) = Rdc (Irms^2 + sum (F(n f) - 1) In^2),
// the second form by Parseval, so that only the excess of each harmonic over
// its DC resistance is summed. The currents of a flyback in discontinuous
// mode are ramps with one jump per period, whose harmonics fall as 1/n while
// Dowell's factor grows as sqrt(n): the terms fall as n^-3/2 and the series
// converges slowly. So the first N harmonics are summed one by one and the
// rest is taken from the series' asymptote,
//   sum over n > N of (K D1 sqrt(n) - 1) J^2 / (2 pi^2 n^2),  K = (2 m^2 + 1) / 3,
// D1 Dowell's argument at the switching frequency and J the jump, with a
// bound on what that leaves out (the ramp's slope, the asymptote's
// exponentially small error, the sums' integral approximations). N is
// doubled until the bound is within kHarmonicLossAccuracy of the loss.
#pragma once

namespace psr::magnetics {

// A winding's current over one period: a linear ramp from i_start_a to
// i_end_a over width_s, zero for the rest of period_s. Where the ramp starts
// within the period changes no harmonic's amplitude.
struct RampPulse {
  double period_s;
  double width_s;
  double i_start_a;
  double i_end_a;
};

// What Dowell's factor of a winding is made of, and its DC resistance.
struct WindingAc {
  double rdc_ohm;
  double diameter_mm;
  double porosity;
  double layers;  // Dowell's m, the layers its field rises over
};

inline constexpr double kHarmonicLossAccuracy = 1e-3;
inline constexpr int kMostHarmonics = 8192;  // summed one by one at most; the bound says what is left

struct HarmonicLoss {
  double loss_w;
  double rms_a;
  double fundamental_factor;  // Dowell's factor at the switching frequency, as the fundamental sees it
  double effective_factor;    // loss / (Rdc Irms^2)
  int harmonics;              // summed one by one
  double bound_share;         // the bound on the sum's error, share of the loss
};

// skin_mm is the skin depth at the switching frequency 1 / period_s.
HarmonicLoss HarmonicCopperLoss(const RampPulse& current, const WindingAc& winding, double skin_mm);

// Rdc (I0^2 + sum over the first n harmonics of F In^2): the series cut off
// at n, the rest of the current's mean square left out with its loss.
double TruncatedHarmonicLoss_w(const RampPulse& current, const WindingAc& winding, double skin_mm, int n);

}  // namespace psr::magnetics
