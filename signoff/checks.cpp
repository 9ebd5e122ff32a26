#include "checks.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "hints.hpp"
#include "operations.hpp"

namespace psr::signoff {
namespace {

using F = Field;

// Which side of its limit a check passes on; bulk passes on a positive
// radicand and has no limit to measure a violation against.
enum class Side : std::uint8_t { AtMost, AtLeast, MagnitudeAtMost, NoLimit };

struct CheckInfo {
  CheckId id;
  std::string_view name;
  std::string_view unit;
  bool safety;
  Side side;
};
constexpr std::array<CheckInfo, kCheckCount> kChecks = {{
    {CheckId::bulk, "bulk", "V", true, Side::NoLimit},
    {CheckId::dcm, "dcm", "s", false, Side::AtLeast},
    {CheckId::f_max, "f_max", "kHz", false, Side::AtMost},
    {CheckId::t_on_min, "t_on_min", "s", false, Side::AtLeast},
    {CheckId::t_dm_min, "t_dm_min", "s", false, Side::AtLeast},
    {CheckId::flux, "flux", "G", true, Side::AtMost},
    {CheckId::vds, "vds", "V", true, Side::AtMost},
    {CheckId::vod, "vod", "V", true, Side::AtMost},
    {CheckId::vccd, "vccd", "V", true, Side::AtMost},
    {CheckId::vdd_min, "vdd_min", "V", false, Side::AtLeast},
    {CheckId::vdd_max, "vdd_max", "V", true, Side::AtMost},
    {CheckId::cc_point, "cc_point", "%", false, Side::AtMost},
    {CheckId::vo, "vo", "%", false, Side::MagnitudeAtMost},
}};

// The figures of the checks, each worked out on demand from the fields and
// the parameters; a missing input throws NotComputed.
class Figures {
 public:
  Figures(const Readings& in, const Parameters& p) : in_(in), p_(p) {}

  double operator()(F f) const { return in_(f); }
  double operator[](Param q) const { return p_[q]; }
  double Fraction(Param q) const { return p_.Fraction(q); }

  BulkVoltage Bulk() const { return BulkAt(in_, p_); }
  double VBmax() const { return Bulk().vb_max_v; }
  double VBmin() const { return ValleyVoltage(Bulk()); }
  double L() const { return Inductance_H(in_); }
  double d() const { return OvershootDelay_s(p_); }
  // Peak current and constant-current point with the overshoot left at VB.
  double IpkAt(double vb) const { return PeakCurrentAt_A(in_, p_, vb); }
  double IoxAt(double vb) const {
    return Finite(in_(F::zn) * Fraction(Param::eta_x_pct) * IpkAt(vb) / (2 * in_(F::Kt)), "Iox(VB)");
  }
  // At the constant-current point, low line.
  double tDM() const { return Finite(L() * IpkAt(VBmin()) / (in_(F::zn) * (in_(F::Vo) + in_(F::Vf))), "tDM"); }
  double T() const { return in_(F::Kt) * tDM(); }
  double tON() const { return Finite(L() * IpkAt(VBmin()) / VBmin(), "tON"); }
  // At minimum load, high line.
  double IpkMin() const { return MinimumLoadPeak_A(in_, p_); }
  double Rup() const { return RupInUse(in_, p_); }

 private:
  const Readings& in_;
  const Parameters& p_;
};

// A check's value against its limit.
struct Measured {
  double value;
  std::optional<double> limit;  // nothing: the rating is 0, not checked
  bool pass;
};
using Rule = std::function<Measured(const Figures&)>;

Measured AtMost(double value, double limit) { return {value, limit, value <= limit}; }
Measured AtLeast(double value, double limit) { return {value, limit, value >= limit}; }
// A limit given by a rating that may be 0 for "not checked".
Measured AtMostRating(double value, double rating, double limit) {
  if (rating == 0) return {value, std::nullopt, false};
  return AtMost(value, limit);
}

double Vccd(const Figures& x) {
  return x.VBmax() * x(F::zNf) / x(F::zNp) + (x(F::Vo) + x(F::Vocc) + x(F::Vf)) * x(F::zNf) / x(F::zNs) -
         x[Param::vf_aux_v];
}
double VddMin(const Figures& x) {
  return (x(F::Vo) * x[Param::cc_vo_min_pct] / 100 + x(F::Vf)) * x(F::zNf) / x(F::zNs) - x[Param::vf_aux_v];
}
double VddMax(const Figures& x) {
  return (x(F::Vo) + x(F::Vocc) + x(F::Vf)) * x(F::zNf) / x(F::zNs) - x[Param::vf_aux_v];
}

// In report order, one rule per check.
const std::array<Rule, kCheckCount> kRules = {{
    // bulk: handled apart, since its failure is a value of its own.
    nullptr,
    [](const Figures& x) { return AtLeast((x.T() - x.tON()) - x.tDM(), x[Param::t_idle_min_us] * 1e-6); },
    [](const Figures& x) { return AtMost(Finite(1 / (x.T() * 1000), "1 / T"), x[Param::f_max_khz]); },
    [](const Figures& x) {
      return AtLeast(Finite(x.L() * x.IpkMin() / x.VBmax(), "tON,min"), x[Param::t_on_min_us] * 1e-6);
    },
    [](const Figures& x) {
      return AtLeast(Finite(x.L() * x.IpkMin() / (x(F::zn) * (x(F::Vo) + x(F::Vf))), "tDM,min"),
                     x[Param::t_dm_min_us] * 1e-6);
    },
    [](const Figures& x) {
      const double ipk_hi = (x(F::Vthoc) * (1 + x.Fraction(Param::vthoc_tol_pct))) /
                            (x(F::zRs) * (1 - x.Fraction(Param::rs_tol_pct)));
      const double flux_g =
          (1e7 * (x(F::zLp) * (1 + x.Fraction(Param::lp_tol_pct)) * ipk_hi + 1000 * x.VBmax() * x.d())) /
          (x(F::zNp) * x(F::Ae));
      return AtMost(Finite(flux_g, "B"), x[Param::b_max_g]);
    },
    [](const Figures& x) {
      return AtMost(x.VBmax() + x[Param::clamp_ratio] * x(F::zVor),
                    x[Param::vds_rating_v] * x[Param::vds_derating_pct] / 100);
    },
    [](const Figures& x) {
      return AtMostRating(x(F::zVod), x[Param::vod_rating_v],
                          x[Param::vod_rating_v] * x[Param::diode_derating_pct] / 100);
    },
    [](const Figures& x) {
      return AtMostRating(Finite(Vccd(x), "the supply diode's reverse voltage"), x[Param::vccd_rating_v],
                          x[Param::vccd_rating_v] * x[Param::diode_derating_pct] / 100);
    },
    [](const Figures& x) { return AtLeast(Finite(VddMin(x), "Vdd at the lowest CC voltage"), x[Param::vdd_off_v]); },
    [](const Figures& x) {
      return AtMostRating(Finite(VddMax(x), "Vdd at full output"), x[Param::vdd_max_v], x[Param::vdd_max_v]);
    },
    [](const Figures& x) {
      const double io = x(F::Io);
      const double worst = std::max(std::fabs(x.IoxAt(x.VBmin()) - io), std::fabs(x.IoxAt(x.VBmax()) - io));
      return AtMost(Finite(worst / io * 100, "the CC error"), x[Param::cc_window_pct]);
    },
    [](const Figures& x) {
      const double vo = x(F::Vo);
      const double vo_out = x(F::Vref) * (1 + x.Rup() / x(F::zRdown)) * x(F::zNs) / x(F::zNf) - x(F::Vf);
      const double error_pct = Finite((vo_out - vo) / vo * 100, "the Vo error");
      return Measured{error_pct, x[Param::vo_window_pct], std::fabs(error_pct) <= x[Param::vo_window_pct]};
    },
}};

CheckResult Bulk(const Figures& x) {
  const BulkVoltage bulk = x.Bulk();
  if (!(bulk.valley_radicand_v2 > 0)) return {CheckId::bulk, Verdict::Fail, 0.0, 0.0, "", std::nullopt};
  return {CheckId::bulk, Verdict::Pass, ValleyVoltage(bulk), 0.0, "", std::nullopt};
}

// The parameter whose value 0 turns a check off.
std::optional<Param> RatingOf(CheckId id) {
  switch (id) {
    case CheckId::vod: return Param::vod_rating_v;
    case CheckId::vccd: return Param::vccd_rating_v;
    case CheckId::vdd_max: return Param::vdd_max_v;
    default: return std::nullopt;
  }
}

}  // namespace

std::string_view CheckName(CheckId id) { return kChecks[static_cast<int>(id)].name; }
std::string_view CheckUnit(CheckId id) { return kChecks[static_cast<int>(id)].unit; }
bool IsSafetyCheck(CheckId id) { return kChecks[static_cast<int>(id)].safety; }

std::string_view VerdictName(Verdict v) {
  switch (v) {
    case Verdict::Pass: return "pass";
    case Verdict::Fail: return "fail";
    case Verdict::NotComputed: return "not computed";
    case Verdict::NotChecked: return "not checked";
  }
  return "";
}

double ViolationPct(const CheckResult& r) {
  if (r.verdict == Verdict::NotComputed) return HUGE_VAL;
  if (r.verdict != Verdict::Fail || !r.value || !r.limit) return 0;
  const double value = *r.value;
  const double limit = *r.limit;
  switch (kChecks[static_cast<int>(r.id)].side) {
    case Side::AtMost: return 100 * (value - limit) / limit;
    case Side::AtLeast: return 100 * (limit - value) / limit;
    case Side::MagnitudeAtMost: return 100 * (std::fabs(value) - limit) / limit;
    case Side::NoLimit: return 0;
  }
  return 0;
}

CheckReport EvaluateChecks(const FieldSet& fields, const std::optional<ChainStop>& stop, const Parameters& p) {
  return EvaluateChecks(Readings(fields, stop), p);
}

CheckReport EvaluateChecks(const Readings& in, const Parameters& p) {
  const Figures x(in, p);
  CheckReport report;
  for (const CheckInfo& info : kChecks) {
    CheckResult& result = report[static_cast<int>(info.id)];
    try {
      if (info.id == CheckId::bulk) {
        result = Bulk(x);
      } else {
        const Measured m = kRules[static_cast<int>(info.id)](x);
        // A figure or a limit beyond the double range (an extreme input or
        // parameter) has no text: the check is not computed.
        Finite(m.value, "the value of", info.name);
        if (m.limit) Finite(*m.limit, "the limit of", info.name);
        result = {info.id, m.pass ? Verdict::Pass : Verdict::Fail, m.value, m.limit, "", std::nullopt};
        if (!m.limit) {
          result.verdict = Verdict::NotChecked;
          result.reason = std::string(Info(*RatingOf(info.id)).name) + " is 0";
        }
      }
    } catch (const NotComputed& missing) {
      result = {info.id, Verdict::NotComputed, std::nullopt, std::nullopt, missing.reason, std::nullopt};
      if (const std::optional<Param> rating = RatingOf(info.id); rating && p[*rating] == 0) {
        result.verdict = Verdict::NotChecked;
        result.reason = std::string(Info(*rating).name) + " is 0";
      }
    }
    result.hint = HintFor(result, in, p);
  }
  return report;
}

CheckReport RunCheck(FieldSet& fields, const Parameters& p) {
  const std::optional<ChainStop> stop = RunVerification(fields);
  return EvaluateChecks(fields, stop, p);
}

}  // namespace psr::signoff
