// The workbench's one way into the calculator, the application library alone:
// a Workbench object that answers a JSON array of words in the page's one
// shape (the JSON Lines answer's members and the periods the plots draw)
// with the built-in parts library or a user's file over it, and the MAS
// document of a build; the number rules
// under a decimal separator; the page's tables (the fields with their
// captions, the settings, the units); and psr-calc's own reader and writer
// of design files.
// The page holds its separator and passes it with every call that reads or
// writes a number text.
#include <emscripten/bind.h>

#include <nlohmann/json.hpp>

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "dependents.hpp"
#include "design_file.hpp"
#include "extended.hpp"
#include "fields.hpp"
#include "json_line.hpp"
#include "named_settings.hpp"
#include "number_format.hpp"
#include "page_tables.hpp"
#include "parts_library.hpp"
#include "readable_answer.hpp"
#include "session.hpp"
#include "text_to_number.hpp"
#include "words.hpp"

namespace {

// The format of a separator text from the page: its one character, else '.'.
psr::NumberFormat FormatOf(const std::string& separator) { return {separator.size() == 1 ? separator[0] : '.'}; }

// The value of a number text with the separator; NaN when the text is not a
// number (or lies beyond the double range).
double ReadNumber(const std::string& text, const std::string& separator) {
  const std::optional<psr::Extended> value = psr::ParseDecimal(text, FormatOf(separator));
  unsigned flags = 0;
  const double x = value ? psr::ExtToDouble(*value, flags) : std::numeric_limits<double>::quiet_NaN();
  return flags & psr::kExtOverflow ? std::numeric_limits<double>::quiet_NaN() : x;
}

// A text written with the separator from, as the separator to writes it
// when it is a number; any other text as it is.
std::string WithSeparator(const std::string& text, const std::string& from, const std::string& to) {
  return from.size() == 1 ? psr::WithSeparator(text, psr::NumberFormat{from[0]}, FormatOf(to)) : text;
}

// Whether moving the text from the separator from to the separator to would
// change its meaning (no number with from, one with to).
bool ChangesMeaning(const std::string& text, const std::string& from, const std::string& to) {
  return from.size() == 1 && psr::ReadsOnlyWith(text, psr::NumberFormat{from[0]}, FormatOf(to));
}

// A design file's bytes read by psr-calc's reader: {"fields": {NAME: TEXT,
// ...}, "params": {name: TEXT, ...}, "build": {name: TEXT, ...}} with the
// entries the file holds (its sign-off and its build parameters apart, as
// the reader found them), their texts under the separator, or {"error":
// "why"} naming the entry at fault.
std::string ReadDesign(const std::string& bytes, const std::string& separator) {
  const auto read = psr::app::ReadDesign(bytes, FormatOf(separator));
  if (const psr::Error* error = ErrorOf(read)) return nlohmann::json{{"error", error->message}}.dump();
  nlohmann::ordered_json design = {{"fields", nlohmann::ordered_json::object()},
                                   {"params", nlohmann::ordered_json::object()},
                                   {"build", nlohmann::ordered_json::object()}};
  for (const psr::app::Action& action : ValueOf(read).actions) {
    if (const auto* text = std::get_if<psr::app::SetText>(&action)) {
      design["fields"][std::string(psr::Name(text->field))] = text->text;
    } else if (const auto* set = std::get_if<psr::app::SetSetting>(&action)) {
      const psr::app::NamedSetting& named = psr::app::SettingOf(set->key);
      design[named.IsBuild() ? "build" : "params"][std::string(named.setting->name)] = set->text;
    }
  }
  return design.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A design {"fields": {NAME: TEXT, ...}, "params": {name: TEXT, ...}} as
// psr-calc's --save-design writes its file under the separator; fields it
// leaves out have their defaults.
std::string WriteDesign(const std::string& design_json, const std::string& separator) {
  const nlohmann::ordered_json design = nlohmann::ordered_json::parse(design_json);
  psr::MemoryFieldSet fields(FormatOf(separator));
  for (const auto& [name, text] : design.at("fields").items()) {
    if (const std::optional<psr::Field> field = psr::FindField(name)) fields.WriteText(*field, text.get<std::string>());
  }
  std::vector<psr::app::SettingText> params;
  for (const auto& [name, text] : design.at("params").items()) params.emplace_back(name, text.get<std::string>());
  return psr::app::DesignAsJson(fields, params);
}

// The largest design file psr-calc reads by default, in bytes.
double MaxFileBytes() { return static_cast<double>(psr::app::kDefaultMaxFileBytes); }

// Why psr-calc would refuse the word under the separator, or "" when it takes it.
std::string WordError(const std::string& word, const std::string& separator) {
  auto parsed = psr::app::ParseWord(word, FormatOf(separator));
  const auto* error = ErrorOf(parsed);
  return error ? error->message : "";
}

// The page's tables, in its units; see page_tables.hpp.
std::string Fields() { return psr::app::FieldTableJson(); }
std::string Settings() { return psr::app::SettingTableJson(); }
std::string Units() { return psr::app::UnitTableJson(); }
std::string CandidateParts() { return psr::app::CandidatePartsJson(); }

// The results {fields, reports} that read the field, directly or through
// another result; see dependents.hpp.
std::string Dependents(const std::string& name) { return psr::app::DependentsJson(name); }

// A library's choices: {"cores": [name, ...], "materials": [...]}, in library order.
std::string PartNamesOf(const psr::magnetics::PartsLibrary& library) {
  nlohmann::json cores = nlohmann::json::array();
  for (const auto& core : library.cores) cores.push_back(core.name);
  nlohmann::json materials = nlohmann::json::array();
  for (const auto& material : library.materials) materials.push_back(material.name);
  return nlohmann::json{{"cores", cores}, {"materials", materials}}.dump();
}

// The readable forms of every number text among the JSON text's values:
// {TEXT: [digits, prefixed digits, prefix], ...}; see readable_answer.hpp.
std::string ReadableTexts(const std::string& json_text, const std::string& separator) {
  return psr::app::ReadableTextsJson(json_text, FormatOf(separator));
}

// What the page's answers are computed with: the built-in parts library
// until a user's file is read over it. The page holds one for as long as it
// is open.
class Workbench {
 public:
  // The answer in the page's one shape: {"fields", the reports asked for,
  // "stopped" when a calculation stopped} or {"error"}.
  std::string Answer(const std::string& words_json, const std::string& separator) const {
    psr::app::ParameterSet base;
    base.library = library_ ? &*library_ : nullptr;
    return psr::app::PageAnswer(words_json, FormatOf(separator), base);
  }

  // The page's "Save as MAS": {"mas": TEXT} of the words' build, or {"error"}.
  std::string Mas(const std::string& words_json, const std::string& separator) const {
    psr::app::ParameterSet base;
    base.library = library_ ? &*library_ : nullptr;
    return psr::app::PageMas(words_json, FormatOf(separator), base);
  }

  // The library's choices, in the form of PartNamesOf.
  std::string PartNames() const { return PartNamesOf(library_ ? *library_ : psr::app::BuiltInPartsLibrary()); }

  // A user's parts library file over the built-in library, as psr-calc's
  // --library reads it: "" once it is read, else why not, after file (the
  // file's name in messages).
  std::string ReadLibrary(const std::string& bytes, const std::string& file) {
    psr::Result<psr::magnetics::PartsLibrary> loaded = psr::app::LoadPartsLibrary(bytes, file);
    if (const psr::Error* error = ErrorOf(loaded)) return error->message;
    library_ = std::move(ValueOf(loaded));
    return "";
  }

 private:
  std::optional<psr::magnetics::PartsLibrary> library_;
};

}  // namespace

EMSCRIPTEN_BINDINGS(psr_workbench) {
  emscripten::class_<Workbench>("Workbench")
      .constructor<>()
      .function("answer", &Workbench::Answer)
      .function("mas", &Workbench::Mas)
      .function("partNames", &Workbench::PartNames)
      .function("readLibrary", &Workbench::ReadLibrary);
  emscripten::function("readNumber", &ReadNumber);
  emscripten::function("withSeparator", &WithSeparator);
  emscripten::function("fields", &Fields);
  emscripten::function("settings", &Settings);
  emscripten::function("units", &Units);
  emscripten::function("changesMeaning", &ChangesMeaning);
  emscripten::function("readDesign", &ReadDesign);
  emscripten::function("writeDesign", &WriteDesign);
  emscripten::function("maxFileBytes", &MaxFileBytes);
  emscripten::function("wordError", &WordError);
  emscripten::function("candidateParts", &CandidateParts);
  emscripten::function("readableTexts", &ReadableTexts);
  emscripten::function("dependents", &Dependents);
}
