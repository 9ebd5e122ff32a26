#include "harmonic_copper_loss.hpp"

#include <cmath>

#include "elementary.hpp"
#include "winding.hpp"

namespace psr::magnetics {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kFirstHarmonics = 16;
// Dowell's two ratios lie within these multiples of e^-2D and e^-D of 1 for
// D >= kAsymptoteFrom (the skin ratio's error is (sin 2D + cos 2D - e^-2D) /
// (cosh 2D - cos 2D), the proximity ratio's (sin D + cos D + e^-D) /
// (cosh D + cos D), measured with margin over D in [3, 40]).
constexpr double kAsymptoteFrom = 3;
constexpr double kSkinRatioSpread = 3;
constexpr double kProximityRatioSpread = 3.5;
// F(D) - 1 <= kOvershoot K D for every D (the proximity ratio overshoots 1
// by up to 9 % near D = 3): the bound where the asymptote is not reached.
constexpr double kOvershoot = 1.1;

struct Pulse {
  double duty;     // width / period
  double ia, ib;   // the ramp's ends
  double slope_a;  // (ib - ia) / duty: the slope times the period
  double rms2_a2;  // Irms^2
};

Pulse PulseOf(const RampPulse& c) {
  const double duty = c.width_s / c.period_s;
  const double ia = c.i_start_a;
  const double ib = c.i_end_a;
  return {duty, ia, ib, (ib - ia) / duty, (((ia * ia + ia * ib) + ib * ib) / 3) * duty};
}

// In^2, the mean square of harmonic n, from the ramp's integral against
// e^-j n w t: with a = 1 / (2 pi n) and theta = 2 pi n duty,
//   Re = a ib sin theta + a^2 s (cos theta - 1),  Im = a (ib cos theta - ia) - a^2 s sin theta,
// In^2 = 2 (Re^2 + Im^2); cos theta - 1 = -2 sin^2 (theta / 2) keeps its digits.
double Harmonic2(const Pulse& p, int n) {
  const double a = 1 / ((2 * kPi) * n);
  const SineCosine half = SinCosTurns((n * p.duty) / 2);
  const double sin_theta = 2 * (half.sin * half.cos);
  const double cos_minus_one = -2 * (half.sin * half.sin);
  const double cos_theta = 1 + cos_minus_one;
  const double re = a * (p.ib * sin_theta) + (a * a) * (p.slope_a * cos_minus_one);
  const double im = a * (p.ib * cos_theta - p.ia) - (a * a) * (p.slope_a * sin_theta);
  return 2 * (re * re + im * im);
}

// Dowell's factor from its argument D and the layers m. Below kSeriesBelow
// by the power series of the four sums (DowellSums), which keep their digits
// where the differences cancel; above, with e = e^-D, the ratios in closed form
//   (sinh 2D + sin 2D) / (cosh 2D - cos 2D) = (1 - e^4 + 2 e^2 sin 2D) / (1 + e^4 - 2 e^2 cos 2D),
//   (sinh D - sin D) / (cosh D + cos D)     = (1 - e^2 - 2 e sin D) / (1 + e^2 + 2 e cos D),
// which cost one exponential and one sine-cosine, where the series would
// take some 2D terms.
constexpr double kSeriesBelow = 2;
double DowellOf(double d, double layers) {
  const double m = layers;
  const double proximity_weight = (2 * (m * m - 1)) / 3;
  if (!(d > 0)) return 1.0;  // no eddy currents in a wire of no diameter
  if (d < kSeriesBelow) {
    const CircularHyperbolicSums twice = DowellSums(2 * d);
    const CircularHyperbolicSums once = DowellSums(d);
    return d *
           (twice.sinh_plus_sin / twice.cosh_minus_cos + proximity_weight * (once.sinh_minus_sin / once.cosh_plus_cos));
  }
  const double e = Exp(-d);
  const double e2 = e * e;
  const SineCosine once = SinCosTurns(d / (2 * kPi));
  const double sin_twice = 2 * (once.sin * once.cos);
  const double cos_twice = 1 - 2 * (once.sin * once.sin);
  const double skin = ((1 - e2 * e2) + 2 * (e2 * sin_twice)) / ((1 + e2 * e2) - 2 * (e2 * cos_twice));
  const double proximity = ((1 - e2) - 2 * (e * once.sin)) / ((1 + e2) + 2 * (e * once.cos));
  return d * (skin + proximity_weight * proximity);
}

// The sum over harmonics from + 1 to to of (F - less) In^2, added to sum;
// d1 is Dowell's argument at the fundamental, sqrt(n) d1 at harmonic n.
double AddHarmonics(const Pulse& p, const WindingAc& w, double d1, int from, int to, double less, double sum) {
  for (int n = from + 1; n <= to; ++n) {
    const double factor = DowellOf(d1 * std::sqrt(static_cast<double>(n)), w.layers);
    sum = sum + (factor - less) * Harmonic2(p, n);
  }
  return sum;
}

struct Tail {
  double estimate_a2;
  double bound_a2;
};

// The harmonics above n: the asymptote and the bound on its error, or, below
// the asymptote's range, half the bound of F - 1 <= 1.1 K D with the bound as
// its error.
Tail TailAbove(const Pulse& p, const WindingAc& w, double d1, int n) {
  const double m = w.layers;
  const double k = ((2 * (m * m)) + 1) / 3;
  const double jump2 = p.ia * p.ia + p.ib * p.ib;
  const double jump_sum = std::fabs(p.ia) + std::fabs(p.ib);
  const double cross = std::fabs(p.ia * p.ib);
  const double slope = std::fabs(p.slope_a);
  const double pi2 = kPi * kPi;
  const double pi3 = pi2 * kPi;
  // 1. The sums over k > n of k^-3/2, k^-2, k^-5/2 and k^-7/2 by their
  //    integrals from n + 1/2 (above each, the terms being convex), and the
  //    same from n + 1 (below).
  const double mid = n + 0.5;
  const double next = n + 1.0;
  const double z32 = 2 / std::sqrt(mid);
  const double z32_low = 2 / std::sqrt(next);
  const double z2 = 1 / mid;
  const double z2_low = 1 / next;
  const double z52 = (2.0 / 3) / (mid * std::sqrt(mid));
  const double z72 = (2.0 / 5) / ((mid * mid) * std::sqrt(mid));
  // 2. What the slope adds to In^2 beyond the jump's J^2 / (2 pi^2 n^2).
  const double slope_part = (jump_sum * slope) / pi3 * z52 + (slope * slope) / (2 * (pi2 * pi2)) * z72;
  const double d_next = d1 * std::sqrt(next);
  if (!(d_next >= kAsymptoteFrom)) {
    const double upper = (kOvershoot * k) * d1 * ((jump_sum * jump_sum) / (2 * pi2) * z32 + slope_part);
    return {upper / 2, upper / 2};
  }
  // 3. The asymptote (K D - 1) J^2 / (2 pi^2 k^2) and its error: Dowell's
  //    ratios off 1, the two jumps' cross term, the slope, the integrals.
  // (A half layer's proximity weight is negative: its size bounds the error.)
  const double proximity_weight = std::fabs((2 * (m * m - 1)) / 3);
  const double spread = kSkinRatioSpread * Exp(-2 * d_next) + (proximity_weight * kProximityRatioSpread) * Exp(-d_next);
  const double estimate = jump2 / (2 * pi2) * ((k * d1) * z32 - z2);
  const double bound = spread * d1 * ((jump_sum * jump_sum) / (2 * pi2) * z32) + (cross / pi2) * ((k * d1) * z32 + z2) +
                       ((k + spread) * d1) * slope_part +
                       jump2 / (2 * pi2) * ((k * d1) * (z32 - z32_low) + (z2 - z2_low));
  return {estimate, bound};
}

}  // namespace

double TruncatedHarmonicLoss_w(const RampPulse& current, const WindingAc& winding, double skin_mm, int n) {
  const Pulse p = PulseOf(current);
  const double dc_a = ((p.ia + p.ib) / 2) * p.duty;
  const double d1 = DowellArgument(winding.diameter_mm, skin_mm, winding.porosity);
  return winding.rdc_ohm * AddHarmonics(p, winding, d1, 0, n, 0.0, dc_a * dc_a);
}

HarmonicLoss HarmonicCopperLoss(const RampPulse& current, const WindingAc& winding, double skin_mm) {
  const Pulse p = PulseOf(current);
  HarmonicLoss out{};
  out.rms_a = std::sqrt(p.rms2_a2);
  out.fundamental_factor = DowellFactor(winding.diameter_mm, skin_mm, winding.porosity, winding.layers);
  const double d1 = DowellArgument(winding.diameter_mm, skin_mm, winding.porosity);
  if (!(p.rms2_a2 > 0) || !(d1 > 0)) {
    out.loss_w = winding.rdc_ohm * p.rms2_a2;
    out.effective_factor = 1;
    return out;
  }
  // 1. The first harmonics, then half as many again until the tail's bound
  //    is within the accuracy of the whole (or the most harmonics are summed).
  int n = kFirstHarmonics;
  double excess = AddHarmonics(p, winding, d1, 0, n, 1.0, 0.0);
  Tail tail = TailAbove(p, winding, d1, n);
  while (tail.bound_a2 > kHarmonicLossAccuracy * (p.rms2_a2 + excess + tail.estimate_a2) && n < kMostHarmonics) {
    const int more = n + n / 2 < kMostHarmonics ? n + n / 2 : kMostHarmonics;
    excess = AddHarmonics(p, winding, d1, n, more, 1.0, excess);
    n = more;
    tail = TailAbove(p, winding, d1, n);
  }
  // 2. The loss, and the factor over the DC resistance at the RMS current.
  const double mean_square = p.rms2_a2 + excess + tail.estimate_a2;
  out.loss_w = winding.rdc_ohm * mean_square;
  out.effective_factor = mean_square / p.rms2_a2;
  out.harmonics = n;
  out.bound_share = tail.bound_a2 / mean_square;
  return out;
}

}  // namespace psr::magnetics
