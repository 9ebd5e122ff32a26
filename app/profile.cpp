#include "profile.hpp"

#include "json_entries.hpp"

namespace psr::app {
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

Result<signoff::Parameters> ReadProfile(std::string_view text) {
  auto read = ReadJsonEntries(text, ProfileRules());
  if (Error* error = std::get_if<Error>(&read)) return std::move(*error);
  signoff::Parameters p;
  for (const JsonEntry& entry : std::get<std::vector<JsonEntry>>(read)) {
    if (std::optional<std::string> reason = p.Set(*signoff::FindParam(entry.name), entry.text, '.')) {
      return Error{"entry '" + entry.name + "': " + *reason};
    }
  }
  return p;
}

}  // namespace psr::app
