#include "explore.hpp"

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "answer_json.hpp"
#include "build_hints.hpp"
#include "build_json.hpp"
#include "build_session.hpp"
#include "checks.hpp"
#include "core_trial.hpp"
#include "engineering_tables.hpp"
#include "named_settings.hpp"
#include "number_to_text.hpp"
#include "parts_library.hpp"
#include "tolerance.hpp"

namespace psr::app {
namespace {

using F = Field;
using Json = nlohmann::ordered_json;
using magnetics::BuildParam;
using signoff::Param;

constexpr double kSeedCount = 9'007'199'254'740'993.0;  // the seeds 0 ... 2^53 that mc_seed takes
constexpr std::size_t kProgressSteps = 100;             // progress is told at each hundredth of the candidates

// What every candidate reads besides its own choices.
struct Setup {
  MemoryFieldSet fields;  // only ever copied: its numbers' cache is not shared
  const ExploreRequest& request;
  const magnetics::PartsLibrary& library;
  magnetics::BuildTables tables;
};

// A candidate tried: pruned (with the position of its reason), or its trial.
struct Tried {
  std::optional<std::size_t> pruned;
  std::optional<Trial> trial;
  magnetics::BuildParameters build;
};

std::size_t PrunedAt(UntriedAt at) {
  switch (at) {
    case UntriedAt::Design: return 1;
    case UntriedAt::Snap: return 2;
    case UntriedAt::Window: return 3;
    case UntriedAt::Build: return 4;
  }
  return 4;
}

// 1. The supply at the candidate's Vor and f, on the core's Ae.
// 2. The area product on the supply alone, before any design.
// 3. The trial core=auto makes on the core, with the grade's flux limit.
Tried TryCandidate(const Setup& s, const Candidate& c) {
  const NumberFormat format = s.fields.Format();
  MemoryFieldSet fields = s.fields;
  fields.WriteText(F::Vor, FloatToStr(c.vor_v, format));
  fields.WriteText(F::f, FloatToStr(c.f_khz, format));
  fields.WriteText(F::Ae, FloatToStr(c.core->ae_mm2, format));
  Tried tried{std::nullopt, std::nullopt, s.request.build};
  tried.build.core = c.core->name;
  tried.build.material = c.material->name;
  signoff::Parameters p = s.request.parameters;
  p.SetAutos(AutosFor(tried.build, s.library));
  if (const std::optional<magnetics::SpecificationDemand> demand = DemandOf(fields, p)) {
    if (ErrorOf(magnetics::CanHoldAtAll(*demand, tried.build, *c.core, format))) {
      tried.pruned = 0;
      return tried;
    }
  }
  std::variant<Trial, Untried> trial = TryCore(fields, p, tried.build, s.tables, *c.core, *c.material, TypedAe(fields));
  if (const Untried* untried = std::get_if<Untried>(&trial)) {
    tried.pruned = PrunedAt(untried->at);
  } else {
    tried.trial = std::move(std::get<Trial>(trial));
  }
  return tried;
}

double LossMw(const magnetics::BuildReport& r) {
  double sum = 0;
  for (const magnetics::LossTerm& term : r.losses) sum += term.mw;
  return sum;
}

Standing StandingOf(const Candidate& c, const Trial& t, NumberFormat format) {
  Standing s;
  s.number = c.number;
  s.passes = t.failed.empty();
  s.volume_mm3 = AsWritten(c.core->ve_mm3, format);
  s.loss_mw = AsWritten(LossMw(t.build), format);
  s.temp_rise_c = AsWritten(t.build.temp_rise_c, format);
  s.failed_safety = std::get<0>(t.rank);
  s.failed_other = std::get<1>(t.rank);
  s.worst_pct = AsWritten(std::get<2>(t.rank), format);
  return s;
}

// The candidate's seed: mc_seed moved on by its number, within mc_seed's range.
double SeedOf(const signoff::Parameters& p, std::size_t number) {
  const double seed = p[Param::mc_seed] + static_cast<double>(number);
  return seed < kSeedCount ? seed : seed - kSeedCount;
}

// The failed checks' hints, the sign-off's then the build's, as words say them.
Json HintsOf(Trial& t, const magnetics::BuildParameters& b, const magnetics::BuildTables& tables, NumberFormat format) {
  Json hints = Json::array();
  for (const signoff::CheckResult& c : signoff::EvaluateChecks(t.fields, t.stop, t.parameters)) {
    if (c.verdict != signoff::Verdict::Fail || !c.hint) continue;
    hints.push_back(std::string(c.hint->change) + " " + std::string(c.hint->relation) + " " +
                    FloatToStr(c.hint->value, format));
  }
  magnetics::AddHints(t.build, t.design, b, tables, format);
  for (const magnetics::BuildCheck& c : t.build.checks) {
    if (c.verdict == magnetics::BuildVerdict::Pass || !c.hint) continue;
    hints.push_back(c.hint->change + " " + c.hint->relation + " " + HintValueText(c.hint->value, format));
  }
  return hints;
}

// The candidate's line: its figures, and the words that reproduce it.
std::string LineOf(const Setup& s, const Candidate& c, Tried& tried, const Standing& standing) {
  const NumberFormat format = s.fields.Format();
  Trial& t = *tried.trial;
  std::vector<std::string> words = s.request.words;
  for (const auto& [name, text] : {std::pair<std::string, std::string>{"Ae", FloatToStr(c.core->ae_mm2, format)},
                                   {"Vor", FloatToStr(c.vor_v, format)},
                                   {"f", FloatToStr(c.f_khz, format)},
                                   {"core", c.core->name},
                                   {"material", c.material->name}}) {
    words.push_back(name + "=" + text);
  }
  Json line = {{"candidate", std::to_string(c.number)},
               {"core", c.core->name},
               {"material", c.material->name},
               {"vor_v", FloatToStr(c.vor_v, format)},
               {"f_khz", FloatToStr(c.f_khz, format)},
               {"passes", standing.passes ? "yes" : "no"},
               {"volume_mm3", WrittenText(c.core->ve_mm3, format)}};
  if (standing.passes) {
    signoff::Parameters p = t.parameters;
    const double seed = SeedOf(p, c.number);
    p.Set(Param::mc_seed, Value{seed});
    const signoff::ToleranceReport tolerance = signoff::RunTolerance(t.fields, p);
    line["loss_mw"] = WrittenText(LossMw(t.build), format);
    line["temp_rise_c"] = WrittenText(t.build.temp_rise_c, format);
    line["efficiency_est_pct"] = WrittenText(t.build.efficiency_est_pct, format);
    line["yield_pct"] = tolerance.reason.empty() ? WrittenText(tolerance.yield_pct, format) : "";
    words.push_back("mc_seed=" + WriteSetting(signoff::Info(Param::mc_seed), Value{seed}, format));
  } else {
    line["failed_safety"] = std::to_string(standing.failed_safety);
    line["failed_other"] = std::to_string(standing.failed_other);
    line["worst_violation_pct"] = WrittenText(std::get<2>(t.rank), format);
    Json fails = Json::array();
    for (const std::string& name : t.failed) fails.push_back(name);
    line["fails"] = std::move(fails);
    line["hints"] = HintsOf(t, tried.build, s.tables, format);
  }
  for (const Field f : {F::zNp, F::zNs, F::zNf, F::zLp, F::zRs}) {
    line[std::string(kFieldTable[static_cast<std::size_t>(f)].name)] = std::string(t.fields.Text(f));
  }
  line["gap_mm"] = WrittenText(t.build.gap_mm, format);
  for (const char* word : {"design", "snap", "build", "check"}) words.emplace_back(word);
  if (standing.passes) words.emplace_back("tolerance");
  line["words"] = words;
  return JsonLine(line);
}

// Runs work(i) for i in [0, count) on up to threads threads, each i once.
template <typename Work>
void ForEach(std::size_t count, unsigned threads, Work work) {
  std::atomic<std::size_t> next{0};
  const auto worker = [&] {
    for (std::size_t i = next++; i < count; i = next++) work(i);
  };
  std::vector<std::thread> pool;
  for (unsigned k = 1; k < threads && k < count; ++k) pool.emplace_back(worker);
  worker();
  for (std::thread& thread : pool) thread.join();
}

}  // namespace

std::vector<std::string> BaseWords(const FieldSet& fields, const Reports& reports) {
  std::vector<std::string> words;
  std::string scratch;
  for (const FieldInfo& info : kFieldTable) {
    if (info.panel != Panel::Input) continue;
    const std::string_view text = fields.ViewText(info.field, scratch);
    if (text != info.default_text) words.push_back(std::string(info.name) + "=" + std::string(text));
  }
  const std::vector<SettingText> settings = ParameterTexts(reports, fields.Format());
  for (std::size_t k = 0; k < settings.size(); ++k) {
    const NamedSetting& named = kSettings[k];
    const auto* build = std::get_if<BuildParam>(&named.key);
    const bool own = build && (*build == BuildParam::core || *build == BuildParam::material ||
                               *build == BuildParam::explore_cores || *build == BuildParam::explore_materials ||
                               *build == BuildParam::explore_vor_v || *build == BuildParam::explore_f_khz);
    const auto* signoff = std::get_if<Param>(&named.key);
    const bool fitted = signoff && (*signoff == Param::mc_seed || *signoff == Param::rup_kohm);
    if (own || fitted || settings[k].second == named.setting->default_text) continue;
    words.push_back(settings[k].first + "=" + settings[k].second);
  }
  return words;
}

Result<ExploreAnswer> Explore(const FieldSet& fields, const ExploreRequest& request) {
  const magnetics::PartsLibrary& library = request.library ? *request.library : BuiltInPartsLibrary();
  const NumberFormat format = fields.Format();
  Result<ExploreSpace> read = SpaceOf(request.build, request.parameters, library, format);
  if (Error* error = ErrorOf(read)) return std::move(*error);
  const ExploreSpace& space = ValueOf(read);
  const Shard shard = request.shard;
  if (shard.n < 1 || shard.k < 1 || shard.k > shard.n) return Error{"a shard is K/N with 1 <= K <= N"};
  if (shard.n > space.Count()) {
    return Error{"the space holds " + std::to_string(space.Count()) + " candidates, fewer than " +
                 std::to_string(shard.n) + " shards"};
  }
  MemoryFieldSet copy(format);
  std::string scratch;
  for (const FieldInfo& info : kFieldTable) copy.WriteText(info.field, fields.ViewText(info.field, scratch));
  const Setup setup{copy, request, library, {library, BuiltInInsulationTables()}};

  // 1. Every candidate of the shard into its own slot: pruned, or its standing.
  ExploreAnswer answer;
  ExploreSummary& summary = answer.summary;
  summary.candidates = space.Count();
  summary.explored = ShardOf(space.Count(), shard.k, shard.n);
  const std::size_t count = summary.explored.last + 1 - summary.explored.first;
  std::vector<std::optional<std::size_t>> pruned(count);
  std::vector<Standing> standings(count);
  std::atomic<std::size_t> done{0};
  std::mutex told;
  ForEach(count, request.threads, [&](std::size_t i) {
    const Candidate c = space.At(summary.explored.first + i);
    const Tried tried = TryCandidate(setup, c);
    pruned[i] = tried.pruned;
    if (tried.trial) standings[i] = StandingOf(c, *tried.trial, format);
    const std::size_t now = ++done;
    if (request.progress && (now * kProgressSteps) / count != ((now - 1) * kProgressSteps) / count) {
      const std::lock_guard<std::mutex> lock(told);
      request.progress(now, count);
    }
  });

  // 2. The counts, and the front (or the best failing) among the built.
  std::vector<Standing> built;
  for (std::size_t i = 0; i < count; ++i) {
    if (pruned[i]) {
      ++summary.pruned[*pruned[i]];
      continue;
    }
    built.push_back(standings[i]);
    if (standings[i].passes) ++summary.passed;
  }
  summary.built = built.size();
  const std::vector<std::size_t> chosen = Chosen(built);

  // 3. The chosen tried again, with their tolerance or hints, each into its line.
  answer.lines.resize(chosen.size());
  ForEach(chosen.size(), request.threads, [&](std::size_t i) {
    const Standing& standing = built[chosen[i]];
    const Candidate c = space.At(standing.number);
    Tried tried = TryCandidate(setup, c);
    answer.lines[i] = {standing, LineOf(setup, c, tried, standing)};
  });
  return answer;
}

}  // namespace psr::app
