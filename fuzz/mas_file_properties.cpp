#include "mas_file_properties.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <exception>
#include <variant>
#include <vector>

#include "mas_document.hpp"
#include "mas_magnetic.hpp"
#include "mas_reader.hpp"
#include "number_text_properties.hpp"
#include "parts_library.hpp"
#include "session.hpp"
#include "word_sequence_properties.hpp"

namespace psr::fuzz {
namespace {

using app::MasTransformer;

std::string Failure(std::string_view input, const std::string& what) {
  return "input \"" + Printable(input) + "\": " + what;
}

// 3. The words on the default fields, the build, and its document read back.
std::optional<std::string> CheckTransformer(std::string_view input, const MasTransformer& t,
                                            const app::ParameterSet& base) {
  const auto words = app::MasWords(t, *base.library, base.build.material, NumberFormat{});
  if (ErrorOf(words)) return std::nullopt;  // no grade for the gap's zLp: a reason, no words
  std::vector<app::Action> actions;
  for (const std::string& word : ValueOf(words)) {
    Result<app::Action> action = app::ParseWord(word, NumberFormat{});
    if (const Error* error = ErrorOf(action))
      return Failure(input, "the word " + word + " is refused: " + error->message);
    actions.push_back(std::move(ValueOf(action)));
  }
  actions.push_back(app::Command::Build);
  MemoryFieldSet fields;
  const Result<app::Reports> run = app::RunWords(fields, actions, base);
  if (const Error* error = ErrorOf(run)) return Failure(input, "the build's words are refused: " + error->message);
  const app::Reports& reports = ValueOf(run);
  const Result<std::string> document = app::MasDocument(fields, reports);
  if (ErrorOf(document)) return std::nullopt;  // no transformer built, or none in DCM
  const Result<MasTransformer> back = app::ReadMas(ValueOf(document), *base.library);
  if (const Error* error = ErrorOf(back))
    return Failure(input, "the build's document does not read back: " + error->message);
  const MasTransformer& b = ValueOf(back);
  const magnetics::BuildReport& r = *reports.build;
  if (b.core != r.core) return Failure(input, "the document read back names another core");
  if (!(std::fabs(b.gap_mm - r.gap_mm) <= 1e-9 * r.gap_mm)) return Failure(input, "the document's gap reads otherwise");
  const std::vector<app::MasWindingOf> built = app::MasWindings(r);
  if (b.windings.size() != built.size()) return Failure(input, "the document's windings read otherwise");
  for (std::size_t k = 0; k < built.size(); ++k) {
    const app::MasWinding& w = b.windings[k];
    if (w.turns != built[k].turns || w.parallels != built[k].parallels || w.wire != built[k].wire) {
      return Failure(input, "the winding " + built[k].name + " reads otherwise");
    }
    // A wire the input gives is the one built, with its parallels.
    const bool given = k < t.windings.size() && t.windings[k].wire;
    if (given && (t.windings[k].wire != built[k].wire || t.windings[k].parallels != built[k].parallels)) {
      return Failure(input, "the winding " + built[k].name + " is not built of the wire the input gives");
    }
  }
  return std::nullopt;
}

std::optional<std::string> Check(std::string_view input) {
  app::ParameterSet base;
  base.library = &app::BuiltInPartsLibrary();
  try {
    const Result<MasTransformer> read = app::ReadMas(input, *base.library);
    if (const Error* error = ErrorOf(read)) {
      // 1. A reason on one line, in valid UTF-8.
      if (error->message.empty() || !IsValidUtf8(error->message) || error->message.find('\n') != std::string::npos) {
        return Failure(input, "the reason \"" + Printable(error->message) + "\" is empty, not UTF-8 or broken");
      }
      return std::nullopt;
    }
    // 2. Valid JSON and one object, by nlohmann's own parser.
    const nlohmann::json object = nlohmann::json::parse(input, nullptr, false);
    if (object.is_discarded() || !object.is_object())
      return Failure(input, "a text that is no JSON object was accepted");
    base.build.given_wires = app::MasGivenWires(ValueOf(read));
    return CheckTransformer(input, ValueOf(read), base);
  } catch (const std::exception& e) {
    return Failure(input, std::string("the reader threw: ") + e.what());
  }
}

}  // namespace

std::optional<std::string> CheckMasFile(std::string_view input) { return Check(input); }

}  // namespace psr::fuzz
