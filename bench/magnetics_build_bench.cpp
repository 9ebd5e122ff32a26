// The transformer build on one named core (the baseline of the ratios), on a
// measured grade against the same grade taken by its Steinmetz fit alone
// (the measured tables at both lines and the rounds of the core's
// temperature against one Steinmetz figure), on
// every core of the library one after another (what core=auto builds at
// most, after its designs and snaps, which the process benchmarks time), and
// the parsing of the built-in parts library that a process does once.
#include <benchmark/benchmark.h>

#include "build.hpp"
#include "engineering_tables.hpp"
#include "magnetics/design_fixture.hpp"
#include "parts_library.hpp"

namespace {

using namespace psr::magnetics;

void BM_BuildOneNamedCore(benchmark::State& state) {
  const DesignFigures d = DefaultDesign();
  BuildParameters p;
  p.core = "E25/13/7";
  for (auto _ : state) benchmark::DoNotOptimize(Build(d, p, Tables()));
}

void BM_BuildEveryCore(benchmark::State& state) {
  const DesignFigures d = DefaultDesign();
  const BuildTables tables = Tables();
  const Material& grade = tables.library.materials.front();
  for (auto _ : state) {
    for (const Core& core : tables.library.cores) {
      benchmark::DoNotOptimize(BuildOn(d, BuildParameters(), tables, core, grade, {}));
    }
  }
}

// N49 on the core of BM_BuildOneNamedCore, by its tables or by its sine fit.
void BuildOnN49(benchmark::State& state, bool measured) {
  const DesignFigures d = DefaultDesign();
  const BuildTables tables = Tables();
  Material grade = *FindMaterial(tables.library, "N49");
  if (!measured) grade.measured.reset();
  const Core& core = *FindCore(tables.library, "E25/13/7");
  for (auto _ : state) benchmark::DoNotOptimize(BuildOn(d, BuildParameters(), tables, core, grade, {}));
}
void BM_BuildMeasuredGrade(benchmark::State& state) { BuildOnN49(state, true); }
void BM_BuildMeasuredGradeBySteinmetz(benchmark::State& state) { BuildOnN49(state, false); }

void BM_ParseBuiltInLibrary(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(psr::app::ParsePartsLibrary(psr::app::BuiltInPartsLibraryText(), "built-in"));
  }
}

BENCHMARK(BM_BuildOneNamedCore);
BENCHMARK(BM_BuildMeasuredGrade);
BENCHMARK(BM_BuildMeasuredGradeBySteinmetz);
BENCHMARK(BM_BuildEveryCore);
BENCHMARK(BM_ParseBuiltInLibrary);

}  // namespace

BENCHMARK_MAIN();
