#include "design_file.hpp"

#include <nlohmann/json.hpp>

#include "atomic_file.hpp"
#include "bounded_file.hpp"
#include "decimal_separator.hpp"
#include "json_entries.hpp"
#include "line_escape.hpp"
#include "text_to_number.hpp"

namespace psr::cli {
namespace {

using Json = nlohmann::ordered_json;

// The separator the file's number texts were written with.
constexpr const char* kSeparatorEntry = "decimal_separator";
constexpr const char* kSeparatorRule =
    "is not one ASCII character that is not a digit, a sign, an exponent letter, white space or a control "
    "character, as in \",\" or \".\"";
// A text quoted in a message is cut after this many characters.
constexpr std::size_t kQuotedCharacters = 40;

DesignFileError Fault(std::string_view file_name, const std::string& what) {
  return {"design file '" + std::string(file_name) + "': " + what};
}

const JsonFileRules& DesignRules() {
  static const JsonFileRules rules{
      [](std::string_view name) -> std::optional<EntryRule> {
        if (name == "format") return EntryRule{EntryKind::Text, "is not \"" + std::string(kDesignFormat) + "\""};
        if (name == "version") return EntryRule{EntryKind::Whole, "is not " + std::to_string(kDesignVersion)};
        if (name == kSeparatorEntry) return EntryRule{EntryKind::Text, kSeparatorRule};
        if (name == "fields" || name == "params") {
          return EntryRule{EntryKind::TextObject, "is not an object of names to texts"};
        }
        return std::nullopt;
      },
      "valid entries: format, version, decimal_separator, fields, params",
      "not a JSON object",
  };
  return rules;
}

const JsonEntry* Find(const std::vector<JsonEntry>& entries, std::string_view name) {
  for (const JsonEntry& entry : entries) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// Why the text cannot move from the file's separator to the current one:
// it is no number with the file's but would read as one with the current.
std::optional<std::string> SeparatorConflict(const std::string& text, char file_separator, const std::string& place) {
  const char current = DecimalSeparator();
  if (!ReadsOnlyWith(text, file_separator, current)) return std::nullopt;
  const std::string file(1, file_separator);
  return "entry '" + place + "': '" + EscapeForLine(text, kQuotedCharacters) +
         "' is no number with the file's decimal separator '" + file + "' but would read as one with '" +
         std::string(1, current) + "', which changes its meaning; open the file with the separator '" + file +
         "' (--decimal-separator=" + file + ")";
}

}  // namespace

std::variant<DesignWords, std::string> ReadDesign(std::string_view text) {
  auto read = ReadJsonEntries(text, DesignRules());
  if (std::string* reason = std::get_if<std::string>(&read)) return std::move(*reason);
  const std::vector<JsonEntry>& entries = std::get<std::vector<JsonEntry>>(read);
  const JsonEntry* format = Find(entries, "format");
  if (!format || format->text != kDesignFormat) return "entry 'format' is not \"" + std::string(kDesignFormat) + "\"";
  const JsonEntry* version = Find(entries, "version");
  if (!version || version->text != std::to_string(kDesignVersion)) {
    return "entry 'version' is not " + std::to_string(kDesignVersion);
  }
  // Absent: the texts were written with the current separator, as before the entry existed.
  char file_separator = DecimalSeparator();
  if (const JsonEntry* separator = Find(entries, kSeparatorEntry)) {
    if (!IsUnambiguousSeparator(separator->text)) {
      return std::string("entry '") + kSeparatorEntry + "' " + kSeparatorRule;
    }
    file_separator = separator->text[0];
  }
  DesignWords design;
  for (const char* name : {"fields", "params"}) {
    const JsonEntry* object = Find(entries, name);
    if (!object) continue;
    for (const auto& [member, member_text] : object->members) {
      const std::string place = std::string(name) + "." + member;
      if (object->name == "fields" && !FindField(member)) return "entry '" + place + "' names no field";
      if (auto conflict = SeparatorConflict(member_text, file_separator, place)) return std::move(*conflict);
      const std::string word = member + "=" + WithSeparator(member_text, file_separator, DecimalSeparator());
      std::variant<Action, WordError> parsed = ParseWord(word);
      if (auto* error = std::get_if<WordError>(&parsed)) return "entry '" + place + "': " + error->message;
      design.words.push_back(word);
      design.entries.push_back(place);
      design.actions.push_back(std::move(std::get<Action>(parsed)));
    }
  }
  return design;
}

std::variant<DesignWords, DesignFileError> ParseDesign(std::string_view text, std::string_view file_name) {
  auto read = ReadDesign(text);
  if (std::string* reason = std::get_if<std::string>(&read)) return Fault(file_name, *reason);
  return std::move(std::get<DesignWords>(read));
}

std::variant<DesignWords, DesignFileError> ReadDesignFile(const std::string& path, std::size_t max_bytes) {
  auto read = ReadBoundedFile(path, max_bytes);
  if (const FileReadError* error = std::get_if<FileReadError>(&read)) return Fault(path, error->reason);
  return ParseDesign(std::get<std::string>(read), path);
}

std::optional<std::string> AddDesignActions(const std::string& path, std::size_t max_bytes,
                                            std::vector<Action>& actions) {
  auto read = ReadDesignFile(path, max_bytes);
  if (auto* error = std::get_if<DesignFileError>(&read)) return std::move(error->message);
  DesignWords& design = std::get<DesignWords>(read);
  actions.insert(actions.end(), std::make_move_iterator(design.actions.begin()),
                 std::make_move_iterator(design.actions.end()));
  return std::nullopt;
}

std::string DesignAsJson(const FieldSet& fields, const std::vector<ParamText>& params) {
  Json texts = Json::object();
  for (const FieldInfo& info : kFieldTable) texts[std::string(info.name)] = fields.ReadText(info.field);
  Json param_texts = Json::object();
  for (const auto& [name, text] : params) param_texts[name] = text;
  const Json design = {{"format", kDesignFormat},
                       {"version", kDesignVersion},
                       {kSeparatorEntry, std::string(1, DecimalSeparator())},
                       {"fields", texts},
                       {"params", param_texts}};
  return design.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::variant<std::monostate, DesignFileError> WriteDesignFile(const std::string& path, std::string_view text) {
  if (std::optional<std::string> reason = ReplaceFile(path, text)) return Fault(path, "cannot be written: " + *reason);
  return std::monostate{};
}

}  // namespace psr::cli
