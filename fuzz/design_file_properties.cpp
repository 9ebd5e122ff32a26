#include "design_file_properties.hpp"

#include <nlohmann/json.hpp>

#include <exception>
#include <variant>

#include "design_file.hpp"
#include "number_text_properties.hpp"
#include "profile.hpp"
#include "session.hpp"
#include "word_sequence_properties.hpp"

namespace psr::fuzz {
namespace {

std::string Failure(std::string_view input, const std::string& what) {
  return "input \"" + Printable(input) + "\": " + what;
}

// A reason is shown as it is by the page and escaped onto one line by
// psr-calc: it must say something, in valid UTF-8. It may quote a name with
// a line break from the file.
std::optional<std::string> Reason(std::string_view input, const std::string& reason) {
  if (reason.empty() || !IsValidUtf8(reason))
    return Failure(input, "the reason \"" + Printable(reason) + "\" is empty or not UTF-8");
  return std::nullopt;
}

// 2. Valid JSON and one object, by nlohmann's own parser.
std::optional<std::string> IsJsonObject(std::string_view input, std::string_view text) {
  const nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
  if (object.is_discarded() || !object.is_object()) return Failure(input, "a text that is no JSON object was accepted");
  return std::nullopt;
}

// The file psr-calc saves after the design's words on the default fields.
std::string Saved(const std::vector<app::Action>& actions, NumberFormat format) {
  MemoryFieldSet fields(format);
  // A design file's words are settings and texts alone, far within a line's bounds.
  const app::Reports reports = ValueOf(app::RunWords(fields, actions, {}));
  return app::DesignAsJson(fields, app::ParameterTexts(reports, format));
}

// 3. A design read, saved, read and saved again.
std::optional<std::string> CheckDesign(std::string_view input, std::string_view text, NumberFormat format) {
  auto read = app::ReadDesign(text, format);
  if (const psr::Error* error = ErrorOf(read)) return Reason(input, error->message);
  if (auto failure = IsJsonObject(input, text)) return failure;
  const app::DesignWords& design = std::get<app::DesignWords>(read);
  if (design.words.size() != design.entries.size() || design.words.size() != design.actions.size()) {
    return Failure(input, "the words, entries and actions do not match");
  }
  const std::string saved = Saved(design.actions, format);
  auto again = app::ReadDesign(saved, format);
  if (const psr::Error* error = ErrorOf(again)) {
    return Failure(input, "the saved design does not read back: " + error->message);
  }
  const std::string resaved = Saved(std::get<app::DesignWords>(again).actions, format);
  if (resaved != saved) return Failure(input, "saved again, the design changes: \"" + Printable(resaved) + "\"");
  return std::nullopt;
}

// 4. A profile's parameters.
std::optional<std::string> CheckProfile(std::string_view input, std::string_view text) {
  auto read = app::ReadProfile(text);
  if (const psr::Error* error = ErrorOf(read)) return Reason(input, error->message);
  if (auto failure = IsJsonObject(input, text)) return failure;
  const app::ParameterSet& set = std::get<app::ParameterSet>(read);
  const signoff::Parameters& p = set.signoff;
  for (const signoff::ParamInfo& info : signoff::kParamTable) {
    const std::string name(info.setting.name);
    signoff::Parameters check;
    // A number keeps to its rule; a word (auto) reads back as itself.
    const Done kept =
        p.IsAuto(info.key) ? check.Set(info.key, p.Text(info.key, {}), {}) : check.SetValue(info.key, p[info.key], {});
    if (ErrorOf(kept)) return Failure(input, name + " breaks its rule");
    if (KindOf(info.setting.rule) == RuleKind::Whole) {
      signoff::Parameters back;
      if (ErrorOf(back.Set(info.key, p.Text(info.key, {}), {})) || back[info.key] != p[info.key]) {
        return Failure(input, name + " written as " + p.Text(info.key, {}) + " reads otherwise");
      }
    }
  }
  // Each build parameter written as its text reads back to the same value.
  for (const magnetics::BuildParamInfo& info : magnetics::kBuildParamTable) {
    magnetics::BuildParameters back = set.build;
    if (ErrorOf(back.Set(info.key, set.build.Text(info.key, {}), {})) || !(back == set.build)) {
      return Failure(
          input, std::string(info.setting.name) + " written as " + set.build.Text(info.key, {}) + " reads otherwise");
    }
  }
  return std::nullopt;
}

std::optional<std::string> Check(std::string_view input) {
  const unsigned first = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
  const std::string_view text = input.empty() ? input : input.substr(1);
  const NumberFormat format{first & 1 ? ',' : '.'};
  try {
    return first & 2 ? CheckProfile(input, text) : CheckDesign(input, text, format);
  } catch (const std::exception& e) {
    return Failure(input, std::string("the reader threw: ") + e.what());
  }
}

}  // namespace

std::optional<std::string> CheckDesignFile(std::string_view input) { return Check(input); }

}  // namespace psr::fuzz
