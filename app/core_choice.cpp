#include "core_choice.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <variant>

#include "build_hints.hpp"
#include "chain_stop.hpp"
#include "checks.hpp"
#include "number_to_text.hpp"
#include "winding_fit.hpp"

namespace psr::app {
namespace {

using F = Field;
using magnetics::BuildCheck;
using magnetics::BuildReport;
using magnetics::BuildVerdict;
using magnetics::Core;

// The snap ranking's order of a core whose checks fail: failed safety
// checks, other failed checks, the worst violation of a limit in percent,
// then the smaller core.
using Rank = std::tuple<int, int, double, double, std::string>;

double BuildViolationPct(const BuildCheck& c) {
  if (c.verdict == BuildVerdict::NotComputed) return HUGE_VAL;
  if (c.verdict != BuildVerdict::Fail) return 0;
  return c.limit != 0 ? (100 * std::fabs(c.value - c.limit)) / std::fabs(c.limit) : HUGE_VAL;
}

// One core tried to the end: its fields after design and snap on its Ae,
// the parameters with the Rup snap fitted, the build and what fails.
struct Trial {
  const Core* core = nullptr;
  MemoryFieldSet fields;
  signoff::Parameters parameters;
  signoff::SnapReport snap;
  std::optional<ChainStop> stop;
  magnetics::DesignFigures design{};
  BuildReport build;
  std::vector<std::string> failed;
  Rank rank;
};

MemoryFieldSet CopyOf(const FieldSet& fields) {
  MemoryFieldSet copy(fields.Format());
  std::string scratch;
  for (const FieldInfo& info : kFieldTable) copy.WriteText(info.field, fields.ViewText(info.field, scratch));
  return copy;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return list;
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

// Why a core was not tried to the end: its window cannot hold the windings
// (as expected of a small core), or its design, snap or build stopped on it.
struct Untried {
  std::string why;
  bool stopped;
};

// The design, snap, verification and build on the core, or why not.
std::variant<Trial, Untried> TryCore(const FieldSet& fields, const signoff::Parameters& p,
                                     const magnetics::BuildParameters& b, const magnetics::BuildTables& tables,
                                     const Core& core, const magnetics::Material& material,
                                     std::optional<double> typed_ae) {
  const NumberFormat format = fields.Format();
  Trial t{&core, CopyOf(fields), p, {}, {}, {}, {}, {}, {}};
  t.fields.WriteText(F::Ae, FloatToStr(core.ae_mm2, format));
  if (const std::optional<ChainStop> stop = RunDesign(t.fields)) {
    return Untried{"the design on its Ae stops: " + DescribeStop("design", *stop, t.fields), true};
  }
  t.snap = signoff::RunSnap(t.fields, t.parameters);
  if (!t.snap.reason.empty()) return Untried{"snap on its Ae does not run: " + t.snap.reason, true};
  t.stop = RunVerification(t.fields);
  Result<magnetics::DesignFigures> figures = DesignFiguresOf(t.fields, t.stop, t.parameters);
  if (const Error* error = ErrorOf(figures)) return Untried{"its design cannot be built on: " + error->message, true};
  t.design = ValueOf(figures);
  t.design.ae_mm2 = typed_ae.value_or(core.ae_mm2);
  const Done holds = magnetics::CanHold(t.design, b, core, format);
  if (const Error* error = ErrorOf(holds)) return Untried{error->message, false};
  t.build = magnetics::BuildOn(t.design, b, tables, core, material, format);
  if (!t.build.reason.empty()) return Untried{"its build stops: " + t.build.reason, true};
  Judge(t);
  return t;
}

// What the specification says of every core's copper (CanHoldAtAll), or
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

// Puts the trial's verification panel into the fields (the rest as it was).
void TakeVerification(FieldSet& fields, const Trial& t) {
  for (const FieldInfo& info : kFieldTable) {
    if (info.panel == Panel::Verification) fields.WriteText(info.field, t.fields.Text(info.field));
  }
}

}  // namespace

BuildRun ChooseCore(FieldSet& fields, signoff::Parameters& p, const magnetics::BuildParameters& b,
                    const magnetics::BuildTables& tables) {
  BuildRun run;
  const NumberFormat format = fields.Format();
  const magnetics::Material* material = magnetics::FindMaterial(tables.library, b.material);
  if (!material) {
    run.report.reason = "material '" + b.material + "' is not in the parts library";
    return run;
  }
  std::vector<const Core*> cores;
  for (const Core& c : tables.library.cores) cores.push_back(&c);
  std::sort(cores.begin(), cores.end(), [](const Core* a, const Core* c) {
    return a->ve_mm3 != c->ve_mm3 ? a->ve_mm3 < c->ve_mm3 : a->name < c->name;
  });
  if (cores.empty()) {
    run.report.reason = "the parts library holds no core";
    return run;
  }

  // 1. The cores in order of volume, up to the first on which everything
  //    passes and the others of its volume. Of those that fail, the best by
  //    the ranking is kept whole; each core passed over is kept with why
  //    (and its rank, when it was built), in the order tried.
  struct PassedOver {
    const Core* core;
    std::string why;
    std::optional<Rank> rank;
  };
  const std::optional<double> typed_ae = TypedAe(fields);
  const std::optional<magnetics::SpecificationDemand> demand = DemandOf(fields, p);
  std::optional<Trial> chosen;
  std::optional<Trial> best_failing;
  std::vector<PassedOver> passed_over;
  std::vector<std::string> stopped_notes;
  for (const Core* core : cores) {
    if (chosen && core->ve_mm3 > chosen->core->ve_mm3) break;
    // The area product first, before a design is made on the core.
    if (demand) {
      const Done holds = magnetics::CanHoldAtAll(*demand, b, *core, format);
      if (const Error* error = ErrorOf(holds)) {
        passed_over.push_back({core, error->message, std::nullopt});
        continue;
      }
    }
    std::variant<Trial, Untried> tried = TryCore(fields, p, b, tables, *core, *material, typed_ae);
    if (const Untried* not_tried = std::get_if<Untried>(&tried)) {
      if (not_tried->stopped) stopped_notes.push_back("core " + core->name + ": " + not_tried->why);
      passed_over.push_back({core, not_tried->why, std::nullopt});
      continue;
    }
    Trial& t = std::get<Trial>(tried);
    if (!t.failed.empty()) {
      passed_over.push_back({core, "fails " + Joined(t.failed), t.rank});
      if (!best_failing || t.rank < best_failing->rank) best_failing = std::move(t);
      continue;
    }
    if (chosen && !(t.build.input_power_w < chosen->build.input_power_w)) {
      passed_over.push_back({core, "passes every check, with a higher estimated loss than " + chosen->core->name, {}});
      continue;
    }
    if (chosen) {
      passed_over.push_back(
          {chosen->core, "passes every check, with a higher estimated loss than " + core->name, std::nullopt});
    }
    chosen = std::move(t);
  }
  if (!chosen && !best_failing) {
    run.report.reason = "no core of the parts library can take the design: " + passed_over.back().core->name + ": " +
                        passed_over.back().why;
    return run;
  }

  // 2. The core taken, and the cores nearest it that were not: with a
  //    passing core, the smaller ones tried before it, the nearest first;
  //    without, the next best failing ones by the ranking, then the cores
  //    not built, the largest first.
  Trial& taken = chosen ? *chosen : *best_failing;
  std::vector<PassedOver> nearest;
  if (chosen) {
    nearest.assign(passed_over.rbegin(), passed_over.rend());
  } else {
    for (const PassedOver& v : passed_over) {
      if (v.rank && v.core != taken.core) nearest.push_back(v);
    }
    const auto by_rank = [](const PassedOver& a, const PassedOver& c) { return *a.rank < *c.rank; };
    std::sort(nearest.begin(), nearest.end(), by_rank);
    for (auto v = passed_over.rbegin(); v != passed_over.rend(); ++v) {
      if (!v->rank) nearest.push_back(*v);
    }
  }
  std::vector<magnetics::CoreVerdict> listed;
  for (std::size_t k = 0; k < nearest.size() && k < kCoresListed; ++k) {
    listed.push_back({nearest[k].core->name, nearest[k].why});
  }

  // 3. Its design into the fields, its report with the hints and ratings.
  TakeVerification(fields, taken);
  const magnetics::Core& core = *taken.core;
  p = taken.parameters;
  BuildReport report = std::move(taken.build);
  report.chosen_by_auto = true;
  report.auto_found_passing = chosen.has_value();
  report.not_chosen = std::move(listed);
  magnetics::AddHints(report, taken.design, b, tables, format);
  AddRatings(report, taken.fields, taken.stop, p);
  std::vector<std::string> notes;
  const std::string area = FloatToStr(core.ae_mm2, format) + " mm2 (the field Ae " +
                           (typed_ae ? FloatToStr(*typed_ae, format) : fields.ReadText(F::Ae)) +
                           " mm2 is the design's starting point)";
  if (chosen) {
    notes.push_back("core=auto: " + core.name + ", the smallest core on which every check passes, designed on its Ae " +
                    area);
  } else {
    notes.push_back("core=auto: no core of the parts library passes every check; " + core.name +
                    ", the best by the snap ranking, designed on its Ae " + area + ", fails " + Joined(taken.failed) +
                    "; its hints hold with core=" + core.name);
  }
  notes.insert(notes.end(), stopped_notes.begin(), stopped_notes.end());
  notes.insert(notes.end(), report.notes.begin(), report.notes.end());
  report.notes = std::move(notes);
  run.report = std::move(report);
  run.snap = std::move(taken.snap);
  return run;
}

}  // namespace psr::app
