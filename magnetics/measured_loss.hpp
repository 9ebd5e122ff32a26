// Core loss of a measured ferrite grade under the flyback's own flux: a
// piecewise-linear swing (rising, falling, resting) on a DC bias, from loss
// tables fitted to Princeton's MagNet measurements (data/measured_core_loss.json,
// read by app/measured_loss_data.hpp; tools/measured_core_loss.py writes it and
// gives the model's form with its sources).
//
// Each grade holds, for each measured temperature, bias levels; each level is
// a composite-waveform law: the energy of a sloped segment is that of a full
// swing at the segment's rate dB/dt, e(r, B), times the segment's share of the
// swing, with ln e a cubic in ln r and ln B plus a term of the segment's
// direction against the bias; a flat segment adds the relaxation of the flux
// after the segment before it. Between levels and temperatures ln Pv is
// interpolated linearly. Everything is + - * / and the routines of
// elementary.hpp, so the figures are the same on every machine.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "parts.hpp"

namespace psr::magnetics {

// What the rows of one level spanned: outside it the level's figure is an
// extension (see MeasuredCoreLoss).
struct LossRange {
  double f_min_hz, f_max_hz;
  double b_min_t, b_max_t;                    // AC peak flux density (half the swing)
  double rate_min_t_per_s, rate_max_t_per_s;  // |dB/dt| of the segments that carry most of the swing
  double duty_min, duty_max;                  // their shares of the period
  double flat_max_us;                         // the longest flat segment
  double pv_max_kw_per_m3;                    // the highest loss density the rig measured
};

// One bias level at one temperature.
struct LossLevel {
  double h_min_a_per_m, h_max_a_per_m;  // the band of DC bias its rows were measured at
  std::vector<double> segment;          // coefficients of ln e (J/m3), one per MeasuredLossModel::segment_terms
  std::array<double, 3> direction;      // d0 + d1 x + d2 y, added to ln e of a rising segment, taken off a falling one
  double relaxation_per_us;             // k_r: the relaxation energy is k_r tau (1 - exp(-t/tau)) e(before)
  double tau_us;
  LossRange range;
};

struct LossTemperature {
  double t_c;
  Steinmetz sine;                 // the grade's sine fit at this temperature: kW/m3 from kHz and mT
  std::vector<LossLevel> levels;  // by rising bias; the first is unbiased, measured over the widest flux range
};

struct MeasuredGrade {
  std::string name;
  std::string maker;
  double mu_i;                        // initial permeability
  std::optional<double> bsat_25c_mt;  // where a data sheet could be read
  std::optional<double> bsat_100c_mt;
  std::string source;
  std::vector<LossTemperature> temperatures;  // by rising temperature
};

struct MeasuredLossModel {
  double rate_ref_t_per_s;    // x = ln(r / rate_ref)
  double b_ref_t;             // y = ln(B / b_ref)
  double main_segment_swing;  // segments with at least this share of the swing are held to the measured rates
  std::vector<std::array<int, 2>> segment_terms;  // (p, q) of each x^p y^q, p + q <= 3
  std::vector<MeasuredGrade> grades;
};

// One straight piece of the flux over a period: its share of the period and
// its signed share of the peak-to-peak swing (+1 a whole rise, -1 a whole
// fall, 0 flat). The shares of a waveform add up to 1, the swings to 0.
struct FluxSegment {
  double share;
  double swing;
};

// The flyback's flux in discontinuous mode: a whole rise over d_on, a whole
// fall over d_dm, then flat for the rest of the period (none when
// d_on + d_dm = 1).
struct FlybackFlux {
  std::array<FluxSegment, 3> segments;
  std::size_t count;
};
FlybackFlux FlybackSegments(double d_on, double d_dm);

// The DC flux density of that waveform for a swing from 0: the mean of the
// triangle, swing (d_on + d_dm) / 2.
double FlybackDcFlux_t(double swing_t, double d_on, double d_dm);

// The DC field in the ferrite of a gapped core carrying the DC flux density
// b_dc: H = b_dc / (mu0 mu_r). The gap takes most of the ampere-turns, but the
// ferrite's own field follows from its flux through its own permeability.
double FerriteBiasField_a_per_m(double b_dc_t, double mu_r);

// The inputs a figure lies outside of (several may be set).
enum LossOutside : unsigned {
  kOutsideFrequency = 1u << 0,
  kOutsideFlux = 1u << 1,
  kOutsideBias = 1u << 2,
  kOutsideTemperature = 1u << 3,
  kOutsideRate = 1u << 4,
  kOutsideDuty = 1u << 5,
  kOutsideFlat = 1u << 6,
  kOutsideLossDensity = 1u << 7,
  kInvalidPoint = 1u << 8,  // not a waveform or operating point the model takes; pv is NaN
};

struct CoreLoss {
  double pv_kw_per_m3;
  const char* model;  // kMeasuredLossModelName
  bool in_range;      // outside == 0
  unsigned outside;   // LossOutside bits
};

inline constexpr const char* kMeasuredLossModelName = "measured composite waveform";
inline constexpr const char* kMeasuredSineModelName = "measured sine fit";

// The loss density of the grade for the waveform at f, AC peak flux b (half
// the swing), DC bias h and temperature t.
//
// Outside the measured range, conservatively:
// 1. In a level, a flux below or above its range is taken at the edge and
//    scaled by B^2 below (the Rayleigh region's least exponent, so the figure
//    does not fall faster than the loss does) and by the sine fit's beta
//    (at least 2) above; a frequency, or a rate of the main segments, below
//    the range keeps the energy per cycle (the loss of a ferrite never falls
//    slower than the frequency), above it scales by the sine fit's alpha (at
//    least 1).
// 2. A biased level whose flux range does not reach b keeps the ratio to the
//    unbiased level that it has at the edge of its range.
// 3. Beyond the outermost bias or temperature measured, ln Pv follows the
//    slope of the last two levels where that raises it, and stays at the
//    edge's figure where it would lower it.
// Duty, flat time and loss density outside the measured ones are only
// reported.
CoreLoss MeasuredCoreLoss(const MeasuredLossModel& model, const MeasuredGrade& grade,
                          std::span<const FluxSegment> segments, double f_hz, double b_t, double h_a_per_m, double t_c);

// The loss density under a sine of peak b: the grade's sine fits (outside
// their frequencies flagged), ln Pv linear in temperature between them and
// extended beyond as in 3., times the factor the bias h gives a symmetric
// triangle of the same peak (the sine rows were measured unbiased).
CoreLoss MeasuredSineLoss(const MeasuredLossModel& model, const MeasuredGrade& grade, double f_hz, double b_t,
                          double h_a_per_m, double t_c);

// The inputs the bits name, "frequency, DC bias"; empty for none.
std::string LossOutsideText(unsigned outside);

const MeasuredGrade* FindMeasuredGrade(const MeasuredLossModel& model, std::string_view name);

}  // namespace psr::magnetics
