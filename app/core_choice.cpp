#include "core_choice.hpp"

#include <algorithm>
#include <variant>

#include "build_hints.hpp"
#include "core_trial.hpp"
#include "number_to_text.hpp"

namespace psr::app {
namespace {

using F = Field;
using magnetics::BuildReport;
using magnetics::Core;

std::string Joined(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return list;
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
