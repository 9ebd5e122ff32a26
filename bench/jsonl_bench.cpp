// Cases per second answered by the JSON Lines mode, in process: a case sets
// a few field texts, then runs the design and the verification.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "json_line.hpp"

namespace {

std::vector<std::string> TypicalCases() {
  std::mt19937_64 random(42);  // fixed seed
  std::uniform_int_distribution<int> vor(60, 100), turns(80, 140), bm(2000, 3400);
  std::vector<std::string> cases;
  for (int k = 0; k < 1000; ++k) {
    cases.push_back("[\"Vor=" + std::to_string(vor(random)) + "\",\"Bm=" + std::to_string(bm(random)) +
                    "\",\"zNp=" + std::to_string(turns(random)) + "\",\"Io=2." + std::to_string(k % 10) +
                    "\",\"design\",\"verify\"]");
  }
  return cases;
}

void BM_AnswerJsonLine(benchmark::State& state) {
  const std::vector<std::string> cases = TypicalCases();
  for (auto _ : state) {
    for (const std::string& line : cases) benchmark::DoNotOptimize(psr::app::AnswerJsonLine(line, {}));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(cases.size()));
}
BENCHMARK(BM_AnswerJsonLine);

}  // namespace

BENCHMARK_MAIN();
