#include "checks.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "hints.hpp"
#include "operations.hpp"
#include "table_rows.hpp"

namespace psr::signoff {
namespace {

using F = Field;

// Which side of its limit a check passes on; bulk passes on a positive
// radicand and has no limit to measure a violation against.
enum class Side : std::uint8_t { AtMost, AtLeast, MagnitudeAtMost, NoLimit };

// The figures of the checks, each worked out on demand from the fields and
// the parameters; a missing input throws NotComputed.
class Figures {
 public:
  Figures(const Readings& in, const Parameters& p) : in_(in), p_(p) {}

  double operator()(F f) const { return in_(f); }
  double operator[](Param q) const { return p_[q]; }
  double Fraction(Param q) const { return p_.Fraction(q); }
  bool IsAuto(Param q) const { return p_.IsAuto(q); }
  std::optional<double> FluxLimit_G() const { return p_.FluxLimit_G(); }
  const StockRatings* Stock() const { return p_.Autos().stock; }

  // Worked out once: the checks ask for it again and again.
  BulkVoltage Bulk() const {
    if (!bulk_) {
      try {
        bulk_ = BulkAt(in_, p_);
      } catch (const NotComputed& missing) {
        bulk_ = missing;
      }
    }
    if (const NotComputed* missing = std::get_if<NotComputed>(&*bulk_)) throw *missing;
    return std::get<BulkVoltage>(*bulk_);
  }
  double VBmax() const { return Bulk().vb_max_v; }
  double VBmin() const { return ValleyVoltage(Bulk()); }
  double L() const { return Inductance_H(in_); }
  double d() const { return OvershootDelay_s(p_); }
  // Peak current and constant-current point with the overshoot left at VB.
  double IpkAt(double vb) const { return PeakCurrentAt_A(in_, p_, vb); }
  double IoxAt(double vb) const { return CcPointAt_A(in_, p_, vb); }
  double VoOut() const { return RegulatedVo_V(in_, p_); }
  // At the constant-current point, low line. Each input is read in the
  // order of its formula: of two missing inputs, the first is named.
  double tDM() const {
    const double l = L();
    const double ipk = IpkAt(VBmin());
    const double zn = in_(F::zn);
    const double vo = in_(F::Vo);
    return Finite(DemagnetisationTime_s(l, ipk, zn, vo, in_(F::Vf)), "tDM");
  }
  double T() const {
    const double kt = in_(F::Kt);
    return Period_s(kt, tDM());
  }
  double tON() const {
    const double l = L();
    const double ipk = IpkAt(VBmin());
    return Finite(OnTime_s(l, ipk, VBmin()), "tON");
  }
  // At minimum load, high line.
  double IpkMin() const { return MinimumLoadPeak_A(in_, p_); }

 private:
  const Readings& in_;
  const Parameters& p_;
  mutable std::optional<std::variant<BulkVoltage, NotComputed>> bulk_;
};

// A check's value against its limit, and the stock rating auto took.
struct Measured {
  double value;
  double limit;
  bool pass;
  std::optional<RatingChoice> stock = std::nullopt;
};

// A limit that a setting holding auto stands for and that is not known (no
// saturation figure, no stock ratings): the check is not checked, its value
// given when it was worked out.
struct UnknownLimit {
  std::optional<double> value;
  std::string reason;
};
// How a check's figure is worked out; throws NotComputed when an input is missing.
using Measure = Measured (*)(const Figures&);

constexpr Measured AtMost(double value, double limit) { return {value, limit, value <= limit}; }
constexpr Measured AtLeast(double value, double limit) { return {value, limit, value >= limit}; }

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

Measured Bulk(const Figures& x) {
  const BulkVoltage bulk = x.Bulk();
  // A failed bulk has a value of its own and no limit to measure it against.
  if (!(bulk.valley_radicand_v2 > 0)) return {0.0, 0.0, false};
  return {ValleyVoltage(bulk), 0.0, true};
}

Measured Flux(const Figures& x) {
  const double ipk_hi =
      (x(F::Vthoc) * (1 + x.Fraction(Param::vthoc_tol_pct))) / (x(F::zRs) * (1 - x.Fraction(Param::rs_tol_pct)));
  const double lp_hi_mh = x(F::zLp) * (1 + x.Fraction(Param::lp_tol_pct));
  const double vb = x.VBmax();
  const double np_ae = x(F::zNp) * x(F::Ae);
  const double flux_g = Finite(PeakFlux_G(lp_hi_mh, ipk_hi, vb, x.d(), np_ae), "B");
  const std::optional<double> limit = x.FluxLimit_G();
  if (!limit) throw UnknownLimit{flux_g, "b_max_g is auto and the grade has no Bsat figure"};
  return AtMost(flux_g, *limit);
}

constexpr RatedPart kSwitch{Param::vds_rating_v, Param::vds_derating_pct, kSwitchKinds};
constexpr RatedPart kOutputDiode{Param::vod_rating_v, Param::diode_derating_pct, kOutputDiodeKinds};
constexpr RatedPart kSupplyDiode{Param::vccd_rating_v, Param::diode_derating_pct, kSupplyDiodeKinds};

// The stress against its part's rating with the derating: the number set,
// or for auto the lowest stock rating that holds it (the highest of the
// kinds when none does, so that the check fails against it).
Measured Rated(const Figures& x, const RatedPart& part, double stress_v) {
  const double derating_pct = x[part.derating];
  if (!x.IsAuto(part.rating)) return AtMost(stress_v, x[part.rating] * derating_pct / 100);
  const std::string name(Info(part.rating).name);
  const StockRatings* stock = x.Stock();
  if (!stock) throw UnknownLimit{stress_v, name + " is auto and there are no stock ratings to choose from"};
  if (const std::optional<RatingChoice> chosen = ChooseRating(*stock, part.kinds, stress_v, derating_pct)) {
    Measured m = AtMost(stress_v, chosen->rating_v * derating_pct / 100);
    m.stock = chosen;
    return m;
  }
  const std::optional<RatingChoice> highest = HighestRating(*stock, part.kinds);
  if (!highest) throw UnknownLimit{stress_v, name + " is auto and the stock list has no rating of this part"};
  return AtMost(stress_v, highest->rating_v * derating_pct / 100);
}

// The switch voltage at the clamp, at high line.
Measured SwitchVoltage(const Figures& x) {
  const double vb = x.VBmax();
  return Rated(x, kSwitch, ClampVoltage_V(vb, x[Param::clamp_ratio], x(F::zVor)));
}

// At minimum load: the on-time at high line, the demagnetisation time.
Measured OnTimeAtMinimumLoad(const Figures& x) {
  const double l = x.L();
  const double ipk = x.IpkMin();
  return AtLeast(Finite(OnTime_s(l, ipk, x.VBmax()), "tON,min"), x[Param::t_on_min_us] * 1e-6);
}

Measured DemagnetisationAtMinimumLoad(const Figures& x) {
  const double l = x.L();
  const double ipk = x.IpkMin();
  const double zn = x(F::zn);
  const double vo = x(F::Vo);
  return AtLeast(Finite(DemagnetisationTime_s(l, ipk, zn, vo, x(F::Vf)), "tDM,min"), x[Param::t_dm_min_us] * 1e-6);
}

Measured CcPoint(const Figures& x) {
  const double io = x(F::Io);
  const double worst = std::max(std::fabs(x.IoxAt(x.VBmin()) - io), std::fabs(x.IoxAt(x.VBmax()) - io));
  return AtMost(Finite(worst / io * 100, "the CC error"), x[Param::cc_window_pct]);
}

Measured Vo(const Figures& x) {
  const double vo = x(F::Vo);
  const double vo_out = x.VoOut();
  const double error_pct = Finite((vo_out - vo) / vo * 100, "the Vo error");
  return {error_pct, x[Param::vo_window_pct], std::fabs(error_pct) <= x[Param::vo_window_pct]};
}

// One row per check: its name and unit, whether its failure breaks the
// supply, the side of the limit it passes on, the parameter whose value 0
// turns it off (a rating that may be unknown), the part whose rating it
// holds its figure to, and how it is measured.
struct CheckRow {
  CheckId id;
  std::string_view name;
  std::string_view unit;
  bool safety;
  Side side;
  std::optional<Param> rating;
  std::optional<RatedPart> part;
  Measure measure;
};

constexpr std::array<CheckRow, kCheckCount> kCheckTable = {{
    {CheckId::bulk, "bulk", "V", true, Side::NoLimit, std::nullopt, std::nullopt, Bulk},
    {CheckId::dcm, "dcm", "s", false, Side::AtLeast, std::nullopt, std::nullopt,
     [](const Figures& x) { return AtLeast((x.T() - x.tON()) - x.tDM(), x[Param::t_idle_min_us] * 1e-6); }},
    {CheckId::f_max, "f_max", "kHz", false, Side::AtMost, std::nullopt, std::nullopt,
     [](const Figures& x) { return AtMost(Finite(1 / (x.T() * 1000), "1 / T"), x[Param::f_max_khz]); }},
    {CheckId::t_on_min, "t_on_min", "s", false, Side::AtLeast, std::nullopt, std::nullopt, OnTimeAtMinimumLoad},
    {CheckId::t_dm_min, "t_dm_min", "s", false, Side::AtLeast, std::nullopt, std::nullopt,
     DemagnetisationAtMinimumLoad},
    {CheckId::flux, "flux", "G", true, Side::AtMost, std::nullopt, std::nullopt, Flux},
    {CheckId::vds, "vds", "V", true, Side::AtMost, std::nullopt, kSwitch, SwitchVoltage},
    {CheckId::vod, "vod", "V", true, Side::AtMost, Param::vod_rating_v, kOutputDiode,
     [](const Figures& x) { return Rated(x, kOutputDiode, x(F::zVod)); }},
    {CheckId::vccd, "vccd", "V", true, Side::AtMost, Param::vccd_rating_v, kSupplyDiode,
     [](const Figures& x) { return Rated(x, kSupplyDiode, Finite(Vccd(x), "the supply diode's reverse voltage")); }},
    {CheckId::vdd_min, "vdd_min", "V", false, Side::AtLeast, std::nullopt, std::nullopt,
     [](const Figures& x) { return AtLeast(Finite(VddMin(x), "Vdd at the lowest CC voltage"), x[Param::vdd_off_v]); }},
    {CheckId::vdd_max, "vdd_max", "V", true, Side::AtMost, Param::vdd_max_v, std::nullopt,
     [](const Figures& x) { return AtMost(Finite(VddMax(x), "Vdd at full output"), x[Param::vdd_max_v]); }},
    {CheckId::cc_point, "cc_point", "%", false, Side::AtMost, std::nullopt, std::nullopt, CcPoint},
    {CheckId::vo, "vo", "%", false, Side::MagnitudeAtMost, std::nullopt, std::nullopt, Vo},
}};
static_assert(table_rows::InKeyOrder(kCheckTable, &CheckRow::id), "one row per check, in the order of enum CheckId");
static_assert(table_rows::UniqueNames(kCheckTable, &CheckRow::name), "each check has a name of its own");
static_assert(static_cast<int>(CheckId::vo) + 1 == kCheckCount, "kCheckCount counts the checks of enum CheckId");
constexpr bool RatingsAcceptZero() {
  for (const CheckRow& row : kCheckTable) {
    if (row.rating && Info(*row.rating).rule != Rule::NonNegative) return false;
  }
  return true;
}
static_assert(RatingsAcceptZero(), "a check's rating is a parameter that may be 0, for not checked");

const CheckRow& Row(CheckId id) { return kCheckTable[static_cast<int>(id)]; }

// The check worked out and judged. A figure or a limit beyond the double
// range (an extreme input or parameter) has no text: the check is not
// computed. A check whose rating is 0 is not checked, whether or not its
// figure could be worked out.
CheckResult Evaluate(const CheckRow& row, const Figures& x, const Parameters& p) {
  const bool unrated = row.rating && !p.IsAuto(*row.rating) && p[*row.rating] == 0;
  const auto not_checked = [&](std::optional<double> value, std::string reason) {
    return CheckResult{row.id, Verdict::NotChecked, value, std::nullopt, std::move(reason), std::nullopt, std::nullopt};
  };
  const auto zero_reason = [&] { return std::string(Info(*row.rating).name) + " is 0"; };
  try {
    const Measured m = row.measure(x);
    Finite(m.value, "the value of", row.name);
    if (unrated) return not_checked(m.value, zero_reason());
    Finite(m.limit, "the limit of", row.name);
    return {row.id, m.pass ? Verdict::Pass : Verdict::Fail, m.value, m.limit, "", std::nullopt, m.stock};
  } catch (const NotComputed& missing) {
    if (unrated) return not_checked(std::nullopt, zero_reason());
    return {row.id, Verdict::NotComputed, std::nullopt, std::nullopt, missing.reason, std::nullopt, std::nullopt};
  } catch (const UnknownLimit& unknown) {
    return not_checked(unknown.value, unknown.reason);
  }
}

CheckResult EvaluateWithHint(const CheckRow& row, const Figures& x, const Readings& in, const Parameters& p) {
  CheckResult result = Evaluate(row, x, p);
  result.hint = HintFor(result, in, p);
  return result;
}

}  // namespace

std::string_view CheckName(CheckId id) { return Row(id).name; }
std::string_view CheckUnit(CheckId id) { return Row(id).unit; }
bool IsSafetyCheck(CheckId id) { return Row(id).safety; }
std::optional<Param> CheckRating(CheckId id) { return Row(id).rating; }
std::optional<RatedPart> CheckPart(CheckId id) { return Row(id).part; }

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
  switch (Row(r.id).side) {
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
  for (const CheckRow& row : kCheckTable) report[static_cast<int>(row.id)] = EvaluateWithHint(row, x, in, p);
  return report;
}

CheckResult EvaluateCheck(CheckId id, const Readings& in, const Parameters& p) {
  return EvaluateWithHint(Row(id), Figures(in, p), in, p);
}

CheckReport RunCheck(FieldSet& fields, const Parameters& p) {
  const std::optional<ChainStop> stop = RunVerification(fields);
  return EvaluateChecks(fields, stop, p);
}

}  // namespace psr::signoff
