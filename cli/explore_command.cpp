#include "explore_command.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "bounded_file.hpp"
#include "explore.hpp"
#include "number_to_text.hpp"
#include "text_table.hpp"

namespace psr::cli {
namespace {

constexpr double kMillisecondsPerSecond = 1000;

std::string AnswerOut(const Options& o, const app::ExploreAnswer& answer) {
  if (o.json) return app::AnswerText(answer);
  return Aligned(app::AnswerRows(answer)) + "\n" + app::SummarySentence(answer);
}

// The seconds since start, to the millisecond, in the format.
std::string SecondsSince(std::chrono::steady_clock::time_point start, NumberFormat format) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  return FloatToStr(static_cast<double>(ms.count()) / kMillisecondsPerSecond, format);
}

}  // namespace

Result<std::string> ExploreText(const Options& o, const app::ParameterSet& base,
                                const std::vector<app::Action>& actions) {
  const auto start = std::chrono::steady_clock::now();
  MemoryFieldSet fields(o.format);
  Result<app::Reports> run = app::RunWords(fields, actions, base);
  if (Error* error = ErrorOf(run)) return std::move(*error);
  const app::Reports& reports = ValueOf(run);
  app::ExploreRequest request;
  request.parameters = reports.parameters;
  request.build = reports.build_parameters;
  request.library = base.library;
  request.words = app::BaseWords(fields, reports);
  request.shard = {o.shard_k, o.shard_n};
  request.threads = o.threads ? *o.threads : std::max(1u, std::thread::hardware_concurrency());
  if (::isatty(STDERR_FILENO)) {
    request.progress = [](std::size_t done, std::size_t count) {
      std::cerr << "\rpsr-calc: explore " << done << " of " << count << " candidates" << std::flush;
      if (done == count) std::cerr << '\n';
    };
  }
  Result<app::ExploreAnswer> answer = app::Explore(fields, request);
  if (Error* error = ErrorOf(answer)) return std::move(*error);
  const app::ExploreSummary& s = ValueOf(answer).summary;
  std::cerr << "psr-calc: explored " << (s.explored.last + 1 - s.explored.first) << " candidates in "
            << SecondsSince(start, o.format) << " s on " << request.threads << " threads\n";
  return AnswerOut(o, ValueOf(answer));
}

Result<std::string> MergedFrontsText(const Options& o) {
  std::vector<app::ExploreAnswer> answers;
  for (const std::string& path : o.words) {
    Result<std::string> text = ReadBoundedFile(path, o.max_file_bytes);
    if (Error* error = ErrorOf(text)) return Error{"answer '" + path + "': " + error->message};
    Result<app::ExploreAnswer> read = app::ReadAnswer(ValueOf(text), o.format);
    if (Error* error = ErrorOf(read)) return Error{"answer '" + path + "': " + error->message};
    answers.push_back(std::move(ValueOf(read)));
  }
  Result<app::ExploreAnswer> merged = app::Merged(std::move(answers));
  if (Error* error = ErrorOf(merged)) return std::move(*error);
  return AnswerOut(o, ValueOf(merged));
}

}  // namespace psr::cli
