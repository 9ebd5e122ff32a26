#include "design_file.hpp"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "decimal_separator.hpp"
#include "text_to_number.hpp"

namespace psr::cli {
namespace {

using Json = nlohmann::ordered_json;

// The separator the file's number texts were written with.
constexpr const char* kSeparatorEntry = "decimal_separator";

DesignFileError Fault(std::string_view file_name, const std::string& what) {
  return {"design file '" + std::string(file_name) + "': " + what};
}

// The entry's object of names to texts as words, each number text moved from
// the file's separator to the current one; fields also need a known name.
std::variant<std::monostate, DesignFileError> AddTexts(const Json& design, const char* entry, bool fields,
                                                        char file_separator, std::string_view file_name,
                                                        DesignWords& out) {
  const auto found = design.find(entry);
  if (found == design.end()) return std::monostate{};
  if (!found->is_object()) return Fault(file_name, std::string("entry '") + entry + "' is not an object of names to texts");
  for (const auto& [name, text] : found->items()) {
    const std::string place = std::string(entry) + "." + name;
    if (!text.is_string()) return Fault(file_name, "entry '" + place + "' is not a text (a JSON string)");
    if (fields && !FindField(name)) return Fault(file_name, "entry '" + place + "' names no field");
    out.words.push_back(name + "=" + WithSeparator(text.get_ref<const std::string&>(), file_separator, DecimalSeparator()));
    out.entries.push_back(place);
  }
  return std::monostate{};
}

}  // namespace

std::variant<DesignWords, DesignFileError> ParseDesign(std::string_view text, std::string_view file_name) {
  Json design;
  try {
    design = Json::parse(text);
  } catch (const Json::parse_error& error) {
    return Fault(file_name, "not valid JSON (at byte " + std::to_string(error.byte) + ")");
  }
  if (!design.is_object()) return Fault(file_name, "not a JSON object");
  for (const auto& [key, value] : design.items()) {
    if (key != "format" && key != "version" && key != kSeparatorEntry && key != "fields" && key != "params") {
      return Fault(file_name, "unknown entry '" + key + "'; valid entries: format, version, decimal_separator, fields, params");
    }
  }
  const auto format = design.find("format");
  if (format == design.end() || !format->is_string() || format->get_ref<const std::string&>() != kDesignFormat) {
    return Fault(file_name, "entry 'format' is not \"" + std::string(kDesignFormat) + "\"");
  }
  const auto version = design.find("version");
  if (version == design.end() || !version->is_number_integer() || *version != kDesignVersion) {
    return Fault(file_name, "entry 'version' is not " + std::to_string(kDesignVersion));
  }
  // Absent: the texts were written with the current separator, as before the entry existed.
  char file_separator = DecimalSeparator();
  if (const auto separator = design.find(kSeparatorEntry); separator != design.end()) {
    if (!separator->is_string() || !IsUnambiguousSeparator(separator->get_ref<const std::string&>())) {
      return Fault(file_name, std::string("entry '") + kSeparatorEntry +
                                  "' is not one ASCII character that is not a digit, a sign, an exponent letter, "
                                  "white space or a control character, as in \",\" or \".\"");
    }
    file_separator = separator->get_ref<const std::string&>()[0];
  }
  DesignWords words;
  for (const auto& [entry, fields] : {std::pair{"fields", true}, std::pair{"params", false}}) {
    auto added = AddTexts(design, entry, fields, file_separator, file_name, words);
    if (auto* error = std::get_if<DesignFileError>(&added)) return std::move(*error);
  }
  return words;
}

std::variant<DesignWords, DesignFileError> ReadDesignFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fault(path, std::string("cannot be read: ") + std::strerror(errno));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return Fault(path, "cannot be read");
  return ParseDesign(text.str(), path);
}

std::optional<std::string> AddDesignActions(const std::string& path, std::vector<Action>& actions) {
  auto read = ReadDesignFile(path);
  if (auto* error = std::get_if<DesignFileError>(&read)) return std::move(error->message);
  const DesignWords& design = std::get<DesignWords>(read);
  for (std::size_t i = 0; i < design.words.size(); ++i) {
    const std::string& word = design.words[i];
    std::variant<Action, WordError> parsed = ParseWord(word);
    if (auto* error = std::get_if<WordError>(&parsed)) {
      return Fault(path, "entry '" + design.entries[i] + "': " + error->message).message;
    }
    actions.push_back(std::move(std::get<Action>(parsed)));
  }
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
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (out) out.close();
  if (!out) return Fault(path, std::string("cannot be written: ") + std::strerror(errno));
  return std::monostate{};
}

}  // namespace psr::cli
