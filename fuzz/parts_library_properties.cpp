#include "parts_library_properties.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <vector>

#include "answer_json.hpp"
#include "library_bounds.hpp"
#include "number_text_properties.hpp"
#include "parts_library.hpp"
#include "report_figures.hpp"
#include "session.hpp"
#include "words.hpp"

namespace psr::fuzz {
namespace {

using app::Action;
using magnetics::PartsLibrary;

constexpr std::string_view kFile = "parts library 'fuzz.json'";

std::string Failure(std::string_view input, const std::string& what) {
  return "input \"" + Printable(input) + "\": " + what;
}

bool OneCleanLine(const std::string& text) {
  return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// 1. and 2.
std::optional<std::string> CheckRead(std::string_view input, const Result<PartsLibrary>& read,
                                     std::size_t built_in_cores) {
  if (const Error* error = ErrorOf(read)) {
    if (!error->message.starts_with(std::string(kFile) + ": ") || !OneCleanLine(error->message)) {
      return Failure(input, "the refusal is \"" + Printable(error->message) + "\"");
    }
    return std::nullopt;
  }
  const PartsLibrary& library = ValueOf(read);
  if (library.cores.size() < built_in_cores) return Failure(input, "the built-in cores are gone");
  const app::LibraryFacts facts = app::FactsOf(library);
  for (std::size_t k = built_in_cores; k < library.cores.size(); ++k) {
    if (app::BrokenBy(library.cores[k], facts))
      return Failure(input, "core " + library.cores[k].name + " breaks a bound");
  }
  for (const auto& material : library.materials) {
    if (app::BrokenBy(material, facts)) return Failure(input, "material " + material.name + " breaks a bound");
  }
  for (const auto& wire : library.wires) {
    if (app::BrokenBy(wire, facts)) return Failure(input, "wire " + wire.name + " breaks a bound");
  }
  return std::nullopt;
}

// 3. One build with the core and material named, after the design and snap
// that start left, checked.
std::optional<std::string> CheckBuild(std::string_view input, const MemoryFieldSet& start,
                                      const app::ParameterSet& base, const std::string& core,
                                      const std::string& material) {
  std::vector<Action> actions;
  for (const std::string& word : {"core=" + core, "material=" + material, std::string("build"), std::string("check")}) {
    Result<Action> parsed = app::ParseWord(word, NumberFormat{});
    if (const Error* error = ErrorOf(parsed)) return Failure(input, "no word names a part: " + error->message);
    actions.push_back(std::move(ValueOf(parsed)));
  }
  MemoryFieldSet fields = start;
  const Result<app::Reports> reports = app::RunWords(fields, actions, base);
  if (const Error* error = ErrorOf(reports)) return Failure(input, "the build was refused: " + error->message);
  const nlohmann::json answer = nlohmann::json::parse(app::AnswerAsJson(fields, ValueOf(reports)), nullptr, false);
  if (answer.is_discarded()) return Failure(input, "the answer is no JSON");
  if (auto bad = test::BadReportFigure(answer, '.')) return Failure(input, "core " + core + ": " + *bad);
  const nlohmann::json& built = answer["build"];
  if (core != "auto" && built.contains("core") && built["core"]["name"] != core) {
    return Failure(input, "core " + core + " was asked for, " + built["core"]["name"].dump() + " built on");
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckPartsLibrary(std::string_view input) {
  try {
    const Result<PartsLibrary> read = app::LoadPartsLibrary(input, kFile);
    const std::size_t built_in_cores = app::BuiltInPartsLibrary().cores.size();
    if (auto failure = CheckRead(input, read, built_in_cores)) return failure;
    if (ErrorOf(read)) return std::nullopt;
    const PartsLibrary& library = ValueOf(read);

    // The default design, snapped, is what every build starts from.
    MemoryFieldSet start;
    app::ParameterSet base;
    base.library = &library;
    const Result<app::Reports> snapped =
        app::RunWords(start, {ValueOf(app::ParseWord("design", {})), ValueOf(app::ParseWord("snap", {}))}, base);
    if (const Error* error = ErrorOf(snapped)) return Failure(input, "design snap was refused: " + error->message);
    base.signoff = ValueOf(snapped).parameters;

    if (auto failure = CheckBuild(input, start, base, "auto", "first")) return failure;
    // The file's own parts: the cores past the built-in ones, and every
    // material whose name is not a built-in one's.
    for (std::size_t k = built_in_cores; k < library.cores.size(); ++k) {
      if (auto failure = CheckBuild(input, start, base, library.cores[k].name, "first")) return failure;
    }
    const std::size_t built_in_materials = app::BuiltInPartsLibrary().materials.size();
    for (std::size_t k = built_in_materials; k < library.materials.size(); ++k) {
      if (auto failure = CheckBuild(input, start, base, "auto", library.materials[k].name)) return failure;
    }
    return std::nullopt;
  } catch (const std::exception& e) {
    return Failure(input, std::string("threw: ") + e.what());
  } catch (...) {
    return Failure(input, "threw an exception of unknown type");
  }
}

}  // namespace psr::fuzz
