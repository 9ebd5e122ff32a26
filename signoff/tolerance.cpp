#include "tolerance.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "draw_statistics.hpp"
#include "operations.hpp"
#include "random.hpp"

namespace psr::signoff {
namespace {

using F = Field;

// The inputs of the CC point and of Vo, in the order they are drawn.
enum Input : std::size_t { kVthoc, kRs, kKt, kEtaX, kL, kVref, kRup, kRdown, kVf, kInputCount };
constexpr std::array<Param, kInputCount> kToleranceOf = {
    Param::vthoc_tol_pct, Param::rs_tol_pct, Param::kt_tol_pct, Param::eta_x_tol_pct, Param::lp_tol_pct,
    Param::vref_tol_pct,  Param::r_tol_pct,  Param::r_tol_pct,  Param::vf_tol_pct,
};
using Values = std::array<double, kInputCount>;

// The quantities that no tolerance touches.
struct Fixed {
  double zn, d_s, zns, znf;
  double znp_ae;  // zNp Ae, turns mm^2
};

// The CC point, Vo and the peak flux of the operating point, at the peak
// current Vthoc / Rs and the overshoot at VB.
double IoAt(const Values& x, double vb, const Fixed& k) {
  return CcPoint_A(k.zn, x[kEtaX], PeakWithOvershoot_A(x[kVthoc] / x[kRs], vb, k.d_s, x[kL]), x[kKt]);
}
double VoAt(const Values& x, const Fixed& k) {
  return RegulatedVo_V(x[kVref], x[kRup], x[kRdown], k.zns, k.znf, x[kVf]);
}
double FluxAt(const Values& x, double vb, const Fixed& k) {
  return PeakFlux_G(x[kL] * 1000, x[kVthoc] / x[kRs], vb, k.d_s, k.znp_ae);
}

// The sum of twelve uniforms less six, over three: near-normal, clipped to ±1.
double ClippedNormal(Xoshiro256StarStar& rng) {
  double sum = 0;
  for (int k = 0; k < 12; ++k) sum += rng.Uniform();
  return std::clamp((sum - 6) / 3, -1.0, 1.0);
}

void Widen(Spread& s, double v) {
  s.worst_min = std::min(s.worst_min, v);
  s.worst_max = std::max(s.worst_max, v);
}

// Every corner: each input at nominal * (1 - tol) or (1 + tol), and VB at
// VBmin and VBmax for the CC point and the flux.
void WorstCase(const Values& nominal, const Values& tol, double vb_min, double vb_max, const Fixed& k, Spread& io,
               Spread& vo, Spread& b) {
  io.worst_min = vo.worst_min = b.worst_min = HUGE_VAL;
  io.worst_max = vo.worst_max = b.worst_max = -HUGE_VAL;
  for (unsigned corner = 0; corner < (1u << kInputCount); ++corner) {
    Values x;
    for (std::size_t i = 0; i < kInputCount; ++i) x[i] = nominal[i] * ((corner >> i & 1u) ? 1 + tol[i] : 1 - tol[i]);
    for (double vb : {vb_min, vb_max}) {
      Widen(io, Finite(IoAt(x, vb, k), "the CC point at a corner"));
      Widen(b, Finite(FluxAt(x, vb, k), "the peak flux at a corner"));
    }
    Widen(vo, Finite(VoAt(x, k), "Vo at a corner"));
  }
}

// Mean, sample deviation, quantiles and histogram of the draws.
// Each figure must be finite: a sum or a square beyond the double range
// (draws of extreme size) leaves the spread not computed; what names it.
void Describe(const std::vector<double>& draws, Spread& s, std::string_view what) {
  const std::size_t n = draws.size();
  double sum = 0;
  for (double x : draws) sum += x;
  s.mean = Finite(sum / static_cast<double>(n), "the mean of", what);
  double squares = 0;
  for (double x : draws) squares += (x - s.mean) * (x - s.mean);
  s.stdev = Finite(n > 1 ? std::sqrt(squares / static_cast<double>(n - 1)) : 0, "the deviation of", what);

  Histogram& h = s.histogram;
  h.low = s.worst_min;
  h.high = s.worst_max;
  const double w = Finite((h.high - h.low) / kHistogramBins, "the histogram bin width of", what);
  const HistogramEdges edge = EdgesFrom(h.low, w);
  for (double e : edge) Finite(e, "a histogram edge of", what);
  for (double x : draws) ++h.counts[BinOf(edge, w, x)];

  const double last = static_cast<double>(n - 1);
  s.q_low = OrderStatistic(draws, static_cast<std::size_t>(std::floor(kQuantileLow * last)));
  s.q_high = OrderStatistic(draws, static_cast<std::size_t>(std::floor(kQuantileHigh * last)));
}

}  // namespace

ToleranceReport RunTolerance(FieldSet& fields, const Parameters& p, Draws* draws) {
  const std::optional<ChainStop> stop = RunVerification(fields);
  ToleranceReport report;
  report.samples = static_cast<int>(p[Param::mc_samples]);
  report.seed = static_cast<std::uint64_t>(p[Param::mc_seed]);
  try {
    const Readings in(fields, stop);
    const BulkVoltage bulk = BulkAt(in, p);
    const double vb_min = ValleyVoltage(bulk);
    const double vb_max = bulk.vb_max_v;
    const Fixed k{in(F::zn), OvershootDelay_s(p), in(F::zNs), in(F::zNf), in(F::zNp)*in(F::Ae)};
    const Values nominal = {in(F::Vthoc),     in(F::zRs),  in(F::Kt),       p.Fraction(Param::eta_x_pct),
                            Inductance_H(in), in(F::Vref), RupInUse(in, p), in(F::zRdown),
                            in(F::Vf)};
    Values tol;
    for (std::size_t i = 0; i < kInputCount; ++i) tol[i] = p.Fraction(kToleranceOf[i]);
    const double io_target = in(F::Io);
    const double vo_target = in(F::Vo);

    report.io.nominal = Finite(IoAt(nominal, vb_min, k), "the nominal CC point");
    report.io.nominal_vbmax = Finite(IoAt(nominal, vb_max, k), "the nominal CC point");
    report.vo.nominal = Finite(VoAt(nominal, k), "the nominal Vo");
    report.b.nominal = Finite(FluxAt(nominal, vb_min, k), "the nominal peak flux");
    report.b.nominal_vbmax = Finite(FluxAt(nominal, vb_max, k), "the nominal peak flux");
    WorstCase(nominal, tol, vb_min, vb_max, k, report.io, report.vo, report.b);

    Xoshiro256StarStar rng(report.seed);
    std::vector<double> io(static_cast<std::size_t>(report.samples));
    std::vector<double> vo(io.size());
    std::vector<double> b(io.size());
    int inside = 0;
    // Without a limit (b_max_g auto and a grade without Bsat) no draw misses it.
    const std::optional<double> flux_limit_g = p.FluxLimit_G();
    for (std::size_t draw = 0; draw < io.size(); ++draw) {
      Values x;
      double vb = 0;
      for (std::size_t i = 0; i < kInputCount; ++i) {
        x[i] = nominal[i] * (1 + tol[i] * ClippedNormal(rng));
        if (i == kL) vb = vb_min + (vb_max - vb_min) * rng.Uniform();
      }
      io[draw] = Finite(IoAt(x, vb, k), "the CC point of a draw");
      vo[draw] = Finite(VoAt(x, k), "Vo of a draw");
      b[draw] = Finite(FluxAt(x, vb, k), "the peak flux of a draw");
      const bool cc_misses = !(std::fabs(io[draw] - io_target) / io_target * 100 <= p[Param::cc_window_pct]);
      const bool vo_misses = !(std::fabs(vo[draw] - vo_target) / vo_target * 100 <= p[Param::vo_window_pct]);
      const bool flux_misses = flux_limit_g && !(b[draw] <= *flux_limit_g);
      report.fails.cc += cc_misses;
      report.fails.vo += vo_misses;
      report.fails.flux += flux_misses;
      if (!cc_misses && !vo_misses && !flux_misses) ++inside;
    }
    report.yield_pct = static_cast<double>(inside) / static_cast<double>(io.size()) * 100;
    Describe(io, report.io, "the CC point");
    Describe(vo, report.vo, "Vo");
    Describe(b, report.b, "the peak flux");
    for (const CheckResult& r : EvaluateChecks(fields, stop, p)) {
      if (r.verdict == Verdict::Fail || r.verdict == Verdict::NotComputed) report.failed_checks.push_back(r.id);
    }
    if (draws) *draws = {std::move(io), std::move(vo), std::move(b)};
  } catch (const NotComputed& missing) {
    ToleranceReport reason_only;
    reason_only.reason = missing.reason;
    reason_only.samples = report.samples;
    reason_only.seed = report.seed;
    return reason_only;
  }
  return report;
}

}  // namespace psr::signoff
