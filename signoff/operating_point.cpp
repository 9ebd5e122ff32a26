#include "operating_point.hpp"

#include <cmath>

#include "errors.hpp"

namespace psr::signoff {

double Finite(double x, std::string_view what) {
  if (!std::isfinite(x)) throw NotComputed{std::string(what) + " is not finite (a zero divisor or an overflow)"};
  return x;
}

double Finite(double x, std::string_view what, std::string_view whose) {
  if (!std::isfinite(x)) Finite(x, std::string(what) + " " + std::string(whose));
  return x;
}

Readings::Readings(const FieldSet& fields, const std::optional<ChainStop>& verification_stop) {
  for (const FieldInfo& info : kFieldTable) {
    const int k = static_cast<int>(info.field);
    // The verification writes zRup ... zVod in this order; a stopped run
    // leaves the step that failed and every later one from an earlier run.
    if (verification_stop && info.field >= verification_stop->step && info.field >= Field::zRup) {
      missing_[k] = "the verification stopped at " + std::string(Name(verification_stop->step));
      continue;
    }
    try {
      values_[k] = fields.ReadNumber(info.field);
    } catch (const EConvertError&) {
      missing_[k] = "'" + std::string(info.name) + "' is not a number";
    } catch (const EOverflow&) {
      missing_[k] = "'" + std::string(info.name) + "' lies beyond the double range";
    }
  }
}

double Readings::operator()(Field f) const {
  const int k = static_cast<int>(f);
  if (!values_[k]) throw NotComputed{missing_[k]};
  return *values_[k];
}

double RupInUse(const Readings& in, const Parameters& p) {
  const double fitted_kohm = p[Param::rup_kohm];
  return fitted_kohm > 0 ? fitted_kohm : in(Field::zRup);
}

double HighLinePeak_V(const Readings& in) { return Finite(std::sqrt(2.0) * in(Field::ACVmax), "VBmax"); }

BulkVoltage BulkAt(const Readings& in, const Parameters& p) {
  const double vb_max = HighLinePeak_V(in);
  const double vb_pk = Finite(std::sqrt(2.0) * in(Field::ACVmin), "VBpk");
  const double p_in = Finite((in(Field::Vo) * in(Field::Io)) / (in(Field::efficiency) / 100), "Pin");
  const double cbulk_uf = p[Param::cbulk_uf];
  const double c = cbulk_uf == 0 ? 2e-6 * p_in : cbulk_uf * 1e-6;
  const double radicand =
      vb_pk * vb_pk - (2 * p_in * (1 / (2 * p[Param::line_hz]) - p[Param::t_conduction_ms] * 0.001)) / c;
  return {vb_max, vb_pk, Finite(radicand, "the valley voltage's radicand"), p_in};
}

double ValleyVoltage(const BulkVoltage& bulk) {
  if (!(bulk.valley_radicand_v2 > 0)) {
    throw NotComputed{"bulk fails: the bulk capacitor has no valley voltage (its radicand is not positive)"};
  }
  return std::sqrt(bulk.valley_radicand_v2);
}

double OvershootDelay_s(const Parameters& p) {
  return p[Param::t_delay_ns] * 1e-9 * (1 - p[Param::line_comp_pct] / 100);
}

double Inductance_H(const Readings& in) { return in(Field::zLp) * 0.001; }

double PeakCurrentAt_A(const Readings& in, const Parameters& p, double vb) {
  return Finite(in(Field::zIpeak) + vb * OvershootDelay_s(p) / Inductance_H(in), "Ipk(VB)");
}

double MinimumLoadPeak_A(const Readings& in, const Parameters& p) {
  return in(Field::zIpeak) * p[Param::ipk_min_pct] / 100;
}

}  // namespace psr::signoff
