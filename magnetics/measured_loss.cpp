#include "measured_loss.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "elementary.hpp"

namespace psr::magnetics {
namespace {

constexpr double kMu0_h_per_m = 1.25663706212e-6;  // vacuum permeability (CODATA 2018)
constexpr double kW_per_kW = 1000;
constexpr double kUs_per_s = 1e6;
constexpr double kHz_per_kHz = 1000;
constexpr double kMt_per_t = 1000;
// Exponents of the extension below a level's range (MeasuredCoreLoss, 1.):
// the energy per cycle kept below its frequency, B^2 below its flux; above
// it the sine fit's exponents, but never these.
constexpr double kAlphaBelow = 1;
constexpr double kBetaBelow = 2;
// A waveform's shares must add up to 1 and its swings to 0 within this.
constexpr double kClosureTolerance = 1e-9;

// ln Pv (kW/m3) with the inputs it lies outside of.
struct LnFigure {
  double ln_pv;
  unsigned outside;
};

double Clamp(double x, double lo, double hi) { return x < lo ? lo : (x > hi ? hi : x); }

double Rate_t_per_s(const FluxSegment& s, double f_hz, double b_t) {
  return (((std::fabs(s.swing) * 2) * b_t) * f_hz) / s.share;
}

// ln of the energy (J/m3) of a whole swing at the segment's rate, with the
// term of its direction against the bias.
double SegmentLnEnergy(const MeasuredLossModel& m, const LossLevel& level, const FluxSegment& s, double f_hz,
                       double b_t, double y) {
  const double x = Ln(Rate_t_per_s(s, f_hz, b_t) / m.rate_ref_t_per_s);
  std::array<double, 4> xp{1, x, x * x, (x * x) * x};
  std::array<double, 4> yp{1, y, y * y, (y * y) * y};
  double ln_e = 0;
  for (std::size_t k = 0; k < m.segment_terms.size(); ++k) {
    const std::array<int, 2>& t = m.segment_terms[k];
    ln_e = ln_e + (level.segment[k] * xp[static_cast<std::size_t>(t[0])]) * yp[static_cast<std::size_t>(t[1])];
  }
  const std::array<double, 3>& d = level.direction;
  const double toward = (d[0] + d[1] * x) + d[2] * y;
  return s.swing > 0 ? ln_e + toward : ln_e - toward;
}

// ln Pv (W/m3) of one level at (f, b), in its range or not.
double LevelLnPv_w(const MeasuredLossModel& m, const LossLevel& level, std::span<const FluxSegment> segments,
                   double f_hz, double b_t) {
  const double y = Ln(b_t / m.b_ref_t);
  double energy = 0;
  const std::size_t n = segments.size();
  // The energy of a whole swing at the rate of the segment before: the
  // relaxation of a flat segment scales with it.
  double before_e = 0;
  if (segments[0].swing == 0 && segments[n - 1].swing != 0) {
    before_e = Exp(SegmentLnEnergy(m, level, segments[n - 1], f_hz, b_t, y));
  }
  for (std::size_t j = 0; j < n; ++j) {
    const FluxSegment& s = segments[j];
    if (s.swing != 0) {
      before_e = Exp(SegmentLnEnergy(m, level, s, f_hz, b_t, y));
      energy = energy + std::fabs(s.swing) * before_e;
      continue;
    }
    // A flat segment: the flux relaxes after the segment before it.
    if (segments[(j + n - 1) % n].swing == 0) continue;
    const double t_us = (s.share / f_hz) * kUs_per_s;
    const double relaxed_us = level.tau_us * (1 - Exp(-(t_us / level.tau_us)));
    energy = energy + (level.relaxation_per_us * before_e) * relaxed_us;
  }
  return Ln(f_hz * energy);
}

// One level's figure with its range: inside it the fitted law, outside it the
// law at the nearest point of the range, scaled (MeasuredCoreLoss, 1.).
LnFigure LevelFigure(const MeasuredLossModel& m, const LossLevel& level, const Steinmetz& sine,
                     std::span<const FluxSegment> segments, double f_hz, double b_t) {
  const LossRange& r = level.range;
  unsigned outside = 0;
  const double b_edge = Clamp(b_t, r.b_min_t, r.b_max_t);
  if (b_edge != b_t) outside |= kOutsideFlux;
  if (f_hz < r.f_min_hz || f_hz > r.f_max_hz) outside |= kOutsideFrequency;
  // 1. The frequencies at which every main segment's rate is in the range.
  double f_lo = r.f_min_hz;
  double f_hi = r.f_max_hz;
  for (const FluxSegment& s : segments) {
    if (s.swing == 0) {
      if ((s.share / f_hz) * kUs_per_s > r.flat_max_us) outside |= kOutsideFlat;
      continue;
    }
    if (std::fabs(s.swing) < m.main_segment_swing) continue;
    const double per_hz = Rate_t_per_s(s, 1, b_edge);
    f_lo = std::max(f_lo, r.rate_min_t_per_s / per_hz);
    f_hi = std::min(f_hi, r.rate_max_t_per_s / per_hz);
    const double rate = Rate_t_per_s(s, f_hz, b_t);
    if (rate < r.rate_min_t_per_s || rate > r.rate_max_t_per_s) outside |= kOutsideRate;
    if (s.share < r.duty_min || s.share > r.duty_max) outside |= kOutsideDuty;
  }
  f_lo = std::min(f_lo, f_hi);
  const double f_edge = Clamp(f_hz, f_lo, f_hi);
  // 2. The law there, and the scaling to the point.
  static const double kLnWPerKw = Ln(kW_per_kW);
  double ln_pv = LevelLnPv_w(m, level, segments, f_edge, b_edge) - kLnWPerKw;
  const double alpha = f_hz > f_edge ? std::max(kAlphaBelow, sine.alpha) : kAlphaBelow;
  const double beta = b_t > b_edge ? std::max(kBetaBelow, sine.beta) : kBetaBelow;
  if (f_edge != f_hz) ln_pv = ln_pv + alpha * Ln(f_hz / f_edge);
  if (b_edge != b_t) ln_pv = ln_pv + beta * Ln(b_t / b_edge);
  if (ln_pv > Ln(r.pv_max_kw_per_m3)) outside |= kOutsideLossDensity;
  return {ln_pv, outside};
}

// ln Pv at `at` over n levels measured over bands [lo, hi] (sorted, apart):
// a level's own figure in its band, linear between one band's top and the
// next one's bottom; beyond the outer bands the slope of the last span where
// that raises the figure (MeasuredCoreLoss, 3.), and `beyond` joins the
// inputs outside. band(k) gives level k's Band, figure(k) its LnFigure.
struct Band {
  double lo, hi;
};
template <typename BandOf, typename Figure>
LnFigure Blend(std::size_t n, BandOf band, double at, unsigned beyond, Figure figure) {
  if (at >= band(0).lo && at <= band(n - 1).hi) {
    std::size_t k = 0;
    while (at > band(k).hi) ++k;
    if (at >= band(k).lo) return figure(k);
    const double w = (at - band(k - 1).hi) / (band(k).lo - band(k - 1).hi);
    const LnFigure lo = figure(k - 1);
    const LnFigure hi = figure(k);
    return {lo.ln_pv + w * (hi.ln_pv - lo.ln_pv), lo.outside | hi.outside};
  }
  const bool below = at < band(0).lo;
  if (n == 1) {
    const LnFigure only = figure(0);
    return {only.ln_pv, only.outside | beyond};
  }
  const std::size_t edge = below ? 0 : n - 1;
  const std::size_t inner = below ? 1 : n - 2;
  const LnFigure e = figure(edge);
  const LnFigure i = figure(inner);
  const double span = below ? band(inner).lo - band(edge).hi : band(edge).lo - band(inner).hi;
  const double slope = below ? (i.ln_pv - e.ln_pv) / span : (e.ln_pv - i.ln_pv) / span;
  const double reach = below ? at - band(edge).lo : at - band(edge).hi;
  return {e.ln_pv + std::max(0.0, slope * reach), e.outside | beyond};
}

// The figure at one temperature: blended over the bias levels, each biased
// level beyond its flux range held at its edge's ratio to the unbiased level
// (MeasuredCoreLoss, 2.).
LnFigure TemperatureFigure(const MeasuredLossModel& m, const LossTemperature& temp,
                           std::span<const FluxSegment> segments, double f_hz, double b_t, double h_a_per_m) {
  const std::vector<LossLevel>& levels = temp.levels;
  const auto band = [&](std::size_t k) { return Band{levels[k].h_min_a_per_m, levels[k].h_max_a_per_m}; };
  return Blend(levels.size(), band, h_a_per_m, kOutsideBias, [&](std::size_t k) {
    const LnFigure own = LevelFigure(m, levels[k], temp.sine, segments, f_hz, b_t);
    if (k == 0 || (own.outside & kOutsideFlux) == 0) return own;
    const double b_edge = Clamp(b_t, levels[k].range.b_min_t, levels[k].range.b_max_t);
    const LnFigure edge = LevelFigure(m, levels[k], temp.sine, segments, f_hz, b_edge);
    const LnFigure base = LevelFigure(m, levels[0], temp.sine, segments, f_hz, b_t);
    const LnFigure base_edge = LevelFigure(m, levels[0], temp.sine, segments, f_hz, b_edge);
    return LnFigure{(edge.ln_pv + base.ln_pv) - base_edge.ln_pv, edge.outside | kOutsideFlux};
  });
}

bool ValidPoint(std::span<const FluxSegment> segments, double f_hz, double b_t, double h_a_per_m, double t_c) {
  if (!(f_hz > 0 && std::isfinite(f_hz) && b_t > 0 && std::isfinite(b_t))) return false;
  if (!std::isfinite(h_a_per_m) || !std::isfinite(t_c) || segments.empty()) return false;
  double shares = 0;
  double swings = 0;
  bool sloped = false;
  for (const FluxSegment& s : segments) {
    if (!(s.share > 0 && s.share <= 1 && std::fabs(s.swing) <= 1)) return false;
    shares = shares + s.share;
    swings = swings + s.swing;
    sloped = sloped || s.swing != 0;
  }
  return sloped && std::fabs(shares - 1) <= kClosureTolerance && std::fabs(swings) <= kClosureTolerance;
}

}  // namespace

FlybackFlux FlybackSegments(double d_on, double d_dm) {
  const double idle = (1 - d_on) - d_dm;
  FlybackFlux w{{FluxSegment{d_on, 1}, FluxSegment{d_dm, -1}, FluxSegment{idle, 0}}, idle > 0 ? 3u : 2u};
  return w;
}

double FlybackDcFlux_t(double swing_t, double d_on, double d_dm) { return (swing_t * (d_on + d_dm)) / 2; }

double FerriteBiasField_a_per_m(double b_dc_t, double mu_r) { return b_dc_t / (kMu0_h_per_m * mu_r); }

CoreLoss MeasuredCoreLoss(const MeasuredLossModel& model, const MeasuredGrade& grade,
                          std::span<const FluxSegment> segments, double f_hz, double b_t, double h_a_per_m,
                          double t_c) {
  if (!ValidPoint(segments, f_hz, b_t, h_a_per_m, t_c) || grade.temperatures.empty()) {
    return {std::numeric_limits<double>::quiet_NaN(), kMeasuredLossModelName, false, kInvalidPoint};
  }
  const auto band = [&](std::size_t k) { return Band{grade.temperatures[k].t_c, grade.temperatures[k].t_c}; };
  const LnFigure figure = Blend(grade.temperatures.size(), band, t_c, kOutsideTemperature, [&](std::size_t k) {
    return TemperatureFigure(model, grade.temperatures[k], segments, f_hz, b_t, h_a_per_m);
  });
  return {Exp(figure.ln_pv), kMeasuredLossModelName, figure.outside == 0, figure.outside};
}

CoreLoss MeasuredSineLoss(const MeasuredLossModel& model, const MeasuredGrade& grade, double f_hz, double b_t,
                          double h_a_per_m, double t_c) {
  const FlybackFlux triangle = FlybackSegments(0.5, 0.5);
  const std::span<const FluxSegment> symmetric(triangle.segments.data(), triangle.count);
  if (!ValidPoint(symmetric, f_hz, b_t, h_a_per_m, t_c) || grade.temperatures.empty()) {
    return {std::numeric_limits<double>::quiet_NaN(), kMeasuredSineModelName, false, kInvalidPoint};
  }
  // 1. The sine fits, ln Pv linear in temperature between them.
  const double f_khz = f_hz / kHz_per_kHz;
  const double b_mt = b_t * kMt_per_t;
  const auto band = [&](std::size_t k) { return Band{grade.temperatures[k].t_c, grade.temperatures[k].t_c}; };
  const LnFigure sine = Blend(grade.temperatures.size(), band, t_c, kOutsideTemperature, [&](std::size_t k) {
    const Steinmetz& fit = grade.temperatures[k].sine;
    const bool outside = f_khz < fit.f_min_khz || f_khz > fit.f_max_khz;
    return LnFigure{(Ln(fit.k) + fit.alpha * Ln(f_khz)) + fit.beta * Ln(b_mt), outside ? kOutsideFrequency : 0u};
  });
  // 2. The bias's factor on the symmetric triangle of the same peak.
  unsigned outside = sine.outside;
  double ln_bias = 0;
  if (h_a_per_m != 0) {
    const CoreLoss biased = MeasuredCoreLoss(model, grade, symmetric, f_hz, b_t, h_a_per_m, t_c);
    const CoreLoss unbiased = MeasuredCoreLoss(model, grade, symmetric, f_hz, b_t, 0, t_c);
    ln_bias = Ln(biased.pv_kw_per_m3 / unbiased.pv_kw_per_m3);
    outside = outside | (biased.outside & kOutsideBias);
  }
  return {Exp(sine.ln_pv + ln_bias), kMeasuredSineModelName, outside == 0, outside};
}

std::string LossOutsideText(unsigned outside) {
  constexpr std::pair<unsigned, const char*> kNames[] = {
      {kOutsideFrequency, "frequency"},
      {kOutsideFlux, "flux density"},
      {kOutsideBias, "DC bias"},
      {kOutsideTemperature, "temperature"},
      {kOutsideRate, "rate of flux"},
      {kOutsideDuty, "duty"},
      {kOutsideFlat, "flat time"},
      {kOutsideLossDensity, "loss density"},
      {kInvalidPoint, "not a waveform the model takes"},
  };
  std::string text;
  for (const auto& [bit, name] : kNames) {
    if ((outside & bit) == 0) continue;
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

const MeasuredGrade* FindMeasuredGrade(const MeasuredLossModel& model, std::string_view name) {
  for (const MeasuredGrade& g : model.grades) {
    if (g.name == name) return &g;
  }
  return nullptr;
}

}  // namespace psr::magnetics
