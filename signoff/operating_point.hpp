// What the checks and the tolerance analysis share: the fields as numbers,
// with the reason when one is missing, and the supply's operating point
// (the bulk voltage at high line and in the valley at low line, the
// current-sense overshoot, the feedback resistor in use).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "fields.hpp"
#include "operations.hpp"
#include "parameters.hpp"

namespace psr::signoff {

// Thrown while a figure is worked out when something it needs is missing;
// the figure is then reported as not computed, with this reason.
struct NotComputed {
  std::string reason;
};

// x, or NotComputed when x is an infinity or NaN (a zero divisor or an overflow).
double Finite(double x, std::string_view what);
// The same, naming "<what> <whose>"; the name is put together only when x is
// not finite, so a check on the hot path allocates nothing.
double Finite(double x, std::string_view what, std::string_view whose);

// The numbers of the 46 fields after a verification run. A field whose text
// is not a number, and a verification result that the run did not reach,
// is missing.
class Readings {
 public:
  Readings(const FieldSet& fields, const std::optional<ChainStop>& verification_stop);
  // The value, or NotComputed naming the field.
  double operator()(Field f) const;
  bool Has(Field f) const { return values_[static_cast<int>(f)].has_value(); }

 private:
  std::array<std::optional<double>, kFieldCount> values_;
  std::array<std::string, kFieldCount> missing_;
};

// The upper divider resistor in use, kOhm: the one fitted (rup_kohm), or
// zRup when none is.
double RupInUse(const Readings& in, const Parameters& p);

// The bulk voltage: its peak at the highest and the lowest mains voltage,
// and the radicand of its valley at the lowest; with the input power that
// drains the capacitor between two charges.
struct BulkVoltage {
  double vb_max_v;
  double vb_peak_low_v;
  double valley_radicand_v2;
  double p_in_w;
};
BulkVoltage BulkAt(const Readings& in, const Parameters& p);
// The peak of the highest mains voltage, VBmax = sqrt(2) ACVmax.
double HighLinePeak_V(const Readings& in);
// The valley voltage VBmin, or NotComputed when the radicand is not positive.
double ValleyVoltage(const BulkVoltage& bulk);

// The current-sense overshoot time that line compensation leaves, in s.
double OvershootDelay_s(const Parameters& p);

// The chosen inductance zLp in H.
double Inductance_H(const Readings& in);
// The peak current at the bulk voltage vb: zIpeak and the overshoot left, A.
double PeakCurrentAt_A(const Readings& in, const Parameters& p, double vb);
// The peak current at minimum load: ipk_min_pct of zIpeak, A.
double MinimumLoadPeak_A(const Readings& in, const Parameters& p);

}  // namespace psr::signoff
