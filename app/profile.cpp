#include "profile.hpp"

#include "json_entries.hpp"
#include "named_settings.hpp"

namespace psr::app {
namespace {

const JsonFileRules& ProfileRules() {
  static const JsonFileRules rules{
      [](std::string_view name) -> std::optional<EntryRule> {
        const std::optional<NamedSetting> named = FindSetting(name);
        if (!named) return std::nullopt;
        const std::string example = "in quotes, as in \"" + std::string(named->setting->default_text) + "\"";
        return EntryRule{EntryKind::Text,
                         named->IsBuild() ? "is not a text " + example : "is not a number text " + example};
      },
      "valid names: " + SettingNameList(),
      "not a JSON object of sign-off and build parameter names to texts",
  };
  return rules;
}

}  // namespace

Result<ParameterSet> ReadProfile(std::string_view text) {
  auto read = ReadJsonEntries(text, ProfileRules());
  if (Error* error = ErrorOf(read)) return std::move(*error);
  ParameterSet p;
  for (const JsonEntry& entry : ValueOf(read)) {
    const NamedSetting named = *FindSetting(entry.name);
    // One file serves everyone: its numbers are written with '.' whatever the locale.
    Result<Value> value = ReadSetting(*named.setting, entry.text, NumberFormat{});
    if (const Error* error = ErrorOf(value)) return Error{"entry '" + entry.name + "': " + error->message};
    SetValue(named.key, ValueOf(value), p.signoff, p.build);
    // The text is kept, so that a design saved from it reads back as the same value.
    p.given.push_back({named.key, std::move(ValueOf(value)), entry.text});
  }
  // A profile that keeps the build's defaults leaves a design file as it was.
  p.build_given = !(p.build == magnetics::BuildParameters{});
  return p;
}

}  // namespace psr::app
