// explore's cost, each figure against a baseline of the same run: the
// default space of the default supply explored on 1 to N threads (the
// per-candidate time and the scaling), and one JSON Lines line of `design
// snap build check` with core= a candidate's core, for every candidate of
// that space (what explore would cost as so many lines). bench/explore.sh turns them into ratios.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "explore.hpp"
#include "json_line.hpp"
#include "number_to_text.hpp"
#include "parts_library.hpp"

namespace {

using namespace psr;

app::ExploreRequest DefaultRequest(unsigned threads) {
  app::ExploreRequest request;
  request.threads = threads;
  return request;
}

// Every candidate's own line, pruned ones included: Ae, Vor, f, core and
// grade set, then the four words.
std::vector<std::string> CandidateLines() {
  const NumberFormat format;
  const app::ExploreSpace space = ValueOf(app::SpaceOf({}, {}, app::BuiltInPartsLibrary(), format));
  std::vector<std::string> lines;
  for (std::size_t k = 1; k <= space.Count(); ++k) {
    const app::Candidate c = space.At(k);
    const std::vector<std::string> words = {"Ae=" + FloatToStr(c.core->ae_mm2, format),
                                            "Vor=" + FloatToStr(c.vor_v, format),
                                            "f=" + FloatToStr(c.f_khz, format),
                                            "core=" + c.core->name,
                                            "material=" + c.material->name,
                                            "design",
                                            "snap",
                                            "build",
                                            "check"};
    lines.push_back(nlohmann::json(words).dump());
  }
  return lines;
}

void BM_ExploreDefaults(benchmark::State& state) {
  const MemoryFieldSet fields;
  const app::ExploreRequest request = DefaultRequest(static_cast<unsigned>(state.range(0)));
  std::size_t candidates = 0;
  for (auto _ : state) {
    const Result<app::ExploreAnswer> answer = app::Explore(fields, request);
    candidates = ValueOf(answer).summary.candidates;
    benchmark::DoNotOptimize(answer);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(candidates));
}

void BM_OneLinePerCandidate(benchmark::State& state) {
  const std::vector<std::string> lines = CandidateLines();
  for (auto _ : state) {
    for (const std::string& line : lines) benchmark::DoNotOptimize(app::AnswerJsonLine(line, {}));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

void ThreadCounts(benchmark::internal::Benchmark* b) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned n = 1; n < cores; n *= 2) b->Arg(n);
  b->Arg(cores);
}

BENCHMARK(BM_OneLinePerCandidate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExploreDefaults)->Apply(ThreadCounts)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
