#include "core_trial.hpp"

#include <algorithm>
#include <cmath>

#include "checks.hpp"
#include "number_to_text.hpp"

namespace psr::app {
namespace {

using F = Field;
using magnetics::BuildCheck;
using magnetics::BuildVerdict;
using magnetics::Core;

double BuildViolationPct(const BuildCheck& c) {
  if (c.verdict == BuildVerdict::NotComputed) return HUGE_VAL;
  if (c.verdict != BuildVerdict::Fail) return 0;
  return c.limit != 0 ? (100 * std::fabs(c.value - c.limit)) / std::fabs(c.limit) : HUGE_VAL;
}

MemoryFieldSet CopyOf(const FieldSet& fields) {
  MemoryFieldSet copy(fields.Format());
  std::string scratch;
  for (const FieldInfo& info : kFieldTable) copy.WriteText(info.field, fields.ViewText(info.field, scratch));
  return copy;
}

// Every check of the trial that fails or is not computed, and its rank.
void Judge(Trial& t) {
  int safety = 0;
  int other = 0;
  double worst_pct = 0;
  for (const signoff::CheckResult& c : signoff::EvaluateChecks(t.fields, t.stop, t.parameters)) {
    if (c.verdict != signoff::Verdict::Fail && c.verdict != signoff::Verdict::NotComputed) continue;
    t.failed.emplace_back(signoff::CheckName(c.id));
    ++(signoff::IsSafetyCheck(c.id) ? safety : other);
    worst_pct = std::max(worst_pct, signoff::ViolationPct(c));
  }
  for (const BuildCheck& c : t.build.checks) {
    if (c.verdict == BuildVerdict::Pass) continue;
    t.failed.push_back(c.name);
    ++(c.safety ? safety : other);
    worst_pct = std::max(worst_pct, BuildViolationPct(c));
  }
  t.rank = {safety, other, worst_pct, t.core->ve_mm3, t.core->name};
}

}  // namespace

std::variant<Trial, Untried> TryCore(const FieldSet& fields, const signoff::Parameters& p,
                                     const magnetics::BuildParameters& b, const magnetics::BuildTables& tables,
                                     const Core& core, const magnetics::Material& material,
                                     std::optional<double> typed_ae) {
  const NumberFormat format = fields.Format();
  Trial t{&core, CopyOf(fields), p, {}, {}, {}, {}, {}, {}};
  t.fields.WriteText(F::Ae, FloatToStr(core.ae_mm2, format));
  if (const std::optional<ChainStop> stop = RunDesign(t.fields)) {
    return Untried{"the design on its Ae stops: " + DescribeStop("design", *stop, t.fields), true, UntriedAt::Design};
  }
  t.snap = signoff::RunSnap(t.fields, t.parameters);
  if (!t.snap.reason.empty()) return Untried{"snap on its Ae does not run: " + t.snap.reason, true, UntriedAt::Snap};
  t.stop = RunVerification(t.fields);
  Result<magnetics::DesignFigures> figures = DesignFiguresOf(t.fields, t.stop, t.parameters);
  if (const Error* error = ErrorOf(figures))
    return Untried{"its design cannot be built on: " + error->message, true, UntriedAt::Build};
  t.design = ValueOf(figures);
  t.design.ae_mm2 = typed_ae.value_or(core.ae_mm2);
  const Done holds = magnetics::CanHold(t.design, b, core, format);
  if (const Error* error = ErrorOf(holds)) return Untried{error->message, false, UntriedAt::Window};
  t.build = magnetics::BuildOn(t.design, b, tables, core, material, format);
  if (!t.build.reason.empty()) return Untried{"its build stops: " + t.build.reason, true, UntriedAt::Build};
  Judge(t);
  return t;
}

// What the supply says of every core's copper (CanHoldAtAll), or
// nothing when a figure it takes is not there: Vo Io at the lowest CC point
// the cc_point check keeps, the design frequency raised by the most that
// rounding the inductance to lp_digits can raise it, the flux limit.
std::optional<magnetics::SpecificationDemand> DemandOf(const FieldSet& fields, const signoff::Parameters& p) {
  const signoff::Readings in(fields, std::nullopt);
  const std::optional<double> limit_g = p.FluxLimit_G();
  for (const Field f : {F::Vo, F::Io, F::f, F::Kt}) {
    if (!in.Has(f)) return std::nullopt;
  }
  if (!limit_g || !(in(F::Kt) > 0) || !(in(F::f) > 0)) return std::nullopt;
  double rounding = 0.5;  // half a step of the last digit kept, over the least mantissa: 0.5 10^(1 - digits)
  for (int digit = 1; digit < static_cast<int>(p[signoff::Param::lp_digits]); ++digit) rounding = rounding / 10;
  return magnetics::SpecificationDemand{(in(F::Vo)*in(F::Io)) * (1 - p.Fraction(signoff::Param::cc_window_pct)),
                                        (in(F::f)*1000) / (1 - rounding), *limit_g / kGaussPerMillitesla, in(F::Kt)};
}

}  // namespace psr::app
