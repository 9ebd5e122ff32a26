/*
 * Turns a JSON object of parameter names and number texts into a Parameters object, or into a text
 * saying why it could not. LoadProfile reads the file within its size limit and hands the text to
 * ReadProfile, which parses it under ProfileRules and sets the entries one by one over the
 * defaults. The first failure ends the work, so a caller gets no partly filled result.
 */
#include "profile.hpp"

#include "json_entries.hpp"

namespace psr::cli {
namespace {

const JsonFileRules& ProfileRules() {
  static const JsonFileRules rules{
      [](std::string_view name) -> std::optional<EntryRule> {
        const std::optional<signoff::Param> param = signoff::FindParam(name);
        if (!param) return std::nullopt;
        return EntryRule{EntryKind::Text, "is not a number text in quotes, as in \"" +
                                              std::string(signoff::Info(*param).default_text) + "\""};
      },
      "valid names: " + signoff::ParamNameList(),
      "not a JSON object of sign-off parameter names to number texts",
  };
  return rules;
}

}  // namespace

std::variant<signoff::Parameters, std::string> ReadProfile(std::string_view text) {
  auto read = ReadJsonEntries(text, ProfileRules());
  if (std::string* reason = std::get_if<std::string>(&read)) return std::move(*reason);
  signoff::Parameters p;
  for (const JsonEntry& entry : std::get<std::vector<JsonEntry>>(read)) {
    // The dereference relies on ReadJsonEntries having refused each name for which ProfileRules
    // returns no rule.
    if (std::optional<std::string> reason = p.Set(*signoff::FindParam(entry.name), entry.text, '.')) {
      return "entry '" + entry.name + "': " + *reason;
    }
  }
  return p;
}

std::variant<signoff::Parameters, std::string> LoadProfile(const std::string& path, std::size_t max_bytes) {
  const std::string where = "profile '" + path + "': ";
  auto read = ReadBoundedFile(path, max_bytes);
  if (const FileReadError* error = std::get_if<FileReadError>(&read)) return where + error->reason;
  auto profile = ReadProfile(std::get<std::string>(read));
  if (std::string* reason = std::get_if<std::string>(&profile)) return where + *reason;
  return profile;
}

}  // namespace psr::cli
