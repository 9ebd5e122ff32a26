#include "mas_inputs.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "mas_magnetic.hpp"

namespace psr::app {
namespace {

using Json = nlohmann::ordered_json;
using F = Field;

// One corner of a piecewise-linear waveform; two corners at one time are a step.
struct Corner {
  double t_s;
  double x;
};
using Waveform = std::vector<Corner>;

// A waveform is sampled at this many equidistant times over its period,
// from its start: MAS takes samples at equidistant times (a waveform of
// samples and their times is, by the schema, one of equidistant samples as
// well, and so neither); a power of two, as a Fourier transform takes them.
constexpr int kSamples = 256;

// The value at time t: on the straight piece that holds t, or after the step at t.
double At(const Waveform& w, double t) {
  std::size_t k = 0;
  while (k + 1 < w.size() && w[k + 1].t_s <= t) ++k;
  if (k + 1 == w.size() || !(w[k + 1].t_s > w[k].t_s)) return w[k].x;
  return w[k].x + ((w[k + 1].x - w[k].x) * (t - w[k].t_s)) / (w[k + 1].t_s - w[k].t_s);
}

// The waveform as MAS's samples and its processed figures, worked out on
// its corners: on each straight piece from a to b over dt the integral is
// dt (a + b) / 2 and that of the square dt (a^2 + a b + b^2) / 3.
Json Signal(const Waveform& w, double period_s, double duty) {
  double area = 0;
  double square = 0;
  double low = w.front().x;
  double high = w.front().x;
  for (std::size_t k = 0; k < w.size(); ++k) {
    low = std::min(low, w[k].x);
    high = std::max(high, w[k].x);
    if (k + 1 == w.size()) break;
    const double dt = w[k + 1].t_s - w[k].t_s;
    const double a = w[k].x;
    const double b = w[k + 1].x;
    area = area + (dt * (a + b)) / 2;
    square = square + (dt * ((a * a + a * b) + b * b)) / 3;
  }
  Json data = Json::array();
  for (int k = 0; k < kSamples; ++k) data.push_back(At(w, (k * period_s) / kSamples));
  const double average = area / period_s;
  return {{"waveform", {{"data", std::move(data)}, {"numberPeriods", 1}}},
          {"processed",
           {{"label", "custom"},
            {"peak", std::max(std::fabs(low), std::fabs(high))},
            {"peakToPeak", high - low},
            {"offset", average},
            {"average", average},
            {"rms", std::sqrt(square / period_s)},
            {"dutyCycle", duty}}}};
}

// A line's operating point: its bulk voltage, its name in messages and in the document.
struct Line {
  double vb;
  const char* line;
  const char* name;
};

// One switching period at the CC point at the line's bulk voltage.
Json OperatingPoint(const Line& line, const signoff::Readings& in, const signoff::Parameters& p,
                    const std::vector<MasWindingOf>& windings, double aux_peak_a, double ambient_c) {
  const signoff::SwitchingPeriod t = signoff::SwitchingPeriodAt(in, p, line.vb);
  const double vb = line.vb;
  const double t_on = t.t_on_s;
  const double t_end = t.t_on_s + t.t_dm_s;  // the demagnetisation ends
  const double period = t.period_s;
  if (!(t_end <= period)) {
    throw signoff::NotComputed{"at " + std::string(line.line) +
                               " tON + tDM exceeds the period: the flyback leaves DCM there (the check dcm fails; "
                               "design again at the Vor its hint gives)"};
  }
  const double np = windings.front().turns;
  const double vr = (np / windings[1].turns) * (in(F::Vo) + in(F::Vf));  // reflected onto the primary
  const Waveform primary_v = {{0, vb}, {t_on, vb}, {t_on, -vr}, {t_end, -vr}, {t_end, 0}, {period, 0}};
  Json excitations = Json::array();
  for (std::size_t k = 0; k < windings.size(); ++k) {
    const MasWindingOf& w = windings[k];
    const bool primary = k == 0;
    // The secondary takes the primary's peak ampere-turns; the auxiliary its own triangle.
    const double peak_a = primary ? t.peak_a : k == 1 ? t.peak_a * (np / w.turns) : aux_peak_a;
    const Waveform current = primary ? Waveform{{0, 0}, {t_on, peak_a}, {t_on, 0}, {period, 0}}
                                     : Waveform{{0, 0}, {t_on, 0}, {t_on, peak_a}, {t_end, 0}, {period, 0}};
    Waveform voltage = primary_v;
    if (!primary) {
      for (Corner& c : voltage) c.x = -((w.turns / np) * c.x);
    }
    const double duty = (primary ? t.t_on_s : t.t_dm_s) / period;
    excitations.push_back({{"name", w.name},
                           {"frequency", 1 / period},
                           {"current", Signal(current, period, duty)},
                           {"voltage", Signal(voltage, period, duty)}});
  }
  return {{"name", line.name},
          {"conditions", {{"ambientTemperature", ambient_c}}},
          {"excitationsPerWinding", std::move(excitations)}};
}

Json DesignRequirements(const signoff::Readings& in, const signoff::Parameters& p,
                        const std::vector<MasWindingOf>& windings) {
  const double lp_h = signoff::Inductance_H(in);
  const double tol = p[signoff::Param::lp_tol_pct] / 100;
  Json ratios = Json::array();
  Json sides = Json::array();
  for (std::size_t k = 0; k < windings.size(); ++k) {
    if (k > 0) ratios.push_back({{"nominal", static_cast<double>(windings.front().turns) / windings[k].turns}});
    sides.push_back(windings[k].isolation_side);
  }
  return {{"magnetizingInductance", {{"nominal", lp_h}, {"minimum", lp_h * (1 - tol)}, {"maximum", lp_h * (1 + tol)}}},
          {"turnsRatios", std::move(ratios)},
          {"isolationSides", std::move(sides)},
          {"insulation",
           {{"insulationType", "reinforced"},
            {"mainSupplyVoltage", {{"minimum", in(F::ACVmin)}, {"maximum", in(F::ACVmax)}}},
            {"standards", {"IEC 62368-1"}}}},
          {"topology", "flybackConverter"},
          {"application", "power"},
          {"wiringTechnology", "wound"}};
}

}  // namespace

Json MasInputs(const signoff::Readings& in, const signoff::Parameters& p, const magnetics::BuildReport& r,
               const magnetics::BuildParameters& b) {
  const std::vector<MasWindingOf> windings = MasWindings(r);
  // The auxiliary's triangle carries aux_ma over the period: its peak is 2 aux_ma T / tDM, and T / tDM is
  // Kt at either line, so the build's peak holds at both.
  const double aux_peak_a = windings.size() > 2 ? windings[2].parts.front()->ipk_a : 0;
  const Line lines[] = {
      {signoff::ValleyVoltage(signoff::BulkAt(in, p)), "low line",
       "low line: the CC point at the valley of the bulk voltage at the lowest mains"},
      {signoff::HighLinePeak_V(in), "high line", "high line: the CC point at the crest of the highest mains"},
  };
  Json points = Json::array();
  for (const Line& line : lines) points.push_back(OperatingPoint(line, in, p, windings, aux_peak_a, b.temp_ambient_c));
  return {{"designRequirements", DesignRequirements(in, p, windings)}, {"operatingPoints", std::move(points)}};
}

}  // namespace psr::app
