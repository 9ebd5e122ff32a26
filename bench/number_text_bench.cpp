// Our number text against the C library's on the same texts and values:
// StrToFloat beside strtod, FloatToStr beside snprintf("%.15g").
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "extended.hpp"
#include "number_to_text.hpp"
#include "text_to_number.hpp"

namespace {

// Texts as the fields hold them: typed inputs and written results.
const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t = {"90",   "264",  "5",   "2.4",    "85",  "45",    "0.1",  "73",
                                  "3000", "27",   "14",  "0.75",   "2",   "4.05",  "39",   "0.15",
                                  "116",  "8",    "22",  "1.4",    "1.1", "1E-5",  "1.5E300"};
    std::mt19937_64 random(20261215);  // fixed seed: the same texts in every run
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-6, 6);
    char buffer[64];
    for (int k = 0; k < 1000; ++k) {
      std::snprintf(buffer, sizeof buffer, "%.15g", mantissa(random) * std::pow(10.0, exponent(random)));
      t.emplace_back(buffer);
    }
    return t;
  }();
  return texts;
}

const std::vector<double>& Values() {
  static const std::vector<double> values = [] {
    std::vector<double> v;
    for (const std::string& text : Texts()) v.push_back(std::strtod(text.c_str(), nullptr) / 3.0);
    return v;
  }();
  return values;
}

void BM_StrToFloat(benchmark::State& state) {
  const auto& texts = Texts();
  for (auto _ : state) {
    for (const std::string& text : texts) {
      unsigned flags = 0;
      benchmark::DoNotOptimize(psr::ExtToDouble(*psr::ParseDecimal(text, '.'), flags));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}
BENCHMARK(BM_StrToFloat);

void BM_strtod(benchmark::State& state) {
  const auto& texts = Texts();
  for (auto _ : state) {
    for (const std::string& text : texts) benchmark::DoNotOptimize(std::strtod(text.c_str(), nullptr));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}
BENCHMARK(BM_strtod);

void BM_FloatToStr(benchmark::State& state) {
  const auto& values = Values();
  for (auto _ : state) {
    for (double value : values) benchmark::DoNotOptimize(psr::FormatDecimal(psr::ExtFromDouble(value), '.'));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}
BENCHMARK(BM_FloatToStr);

void BM_snprintf(benchmark::State& state) {
  const auto& values = Values();
  for (auto _ : state) {
    for (double value : values) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%.15g", value);
      // A std::string as FloatToStr returns, so that both sides do the same work.
      benchmark::DoNotOptimize(std::string(buffer));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}
BENCHMARK(BM_snprintf);

}  // namespace

BENCHMARK_MAIN();
