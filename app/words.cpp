#include "words.hpp"

namespace psr::app {
namespace {

std::string FieldNameList() {
  std::string list;
  for (const FieldInfo& info : kFieldTable) {
    if (!list.empty()) list += ' ';
    list += info.name;
  }
  return list;
}

}  // namespace

Result<Action> ParseWord(std::string_view word, NumberFormat format) {
  const std::size_t equals = word.find('=');
  if (equals != std::string_view::npos) {
    const std::string_view name = word.substr(0, equals);
    if (const std::optional<Field> field = FindField(name)) {
      return Action{SetText{*field, std::string(word.substr(equals + 1))}};
    }
    if (const std::optional<NamedSetting> named = FindSetting(name)) {
      std::string text(word.substr(equals + 1));
      Result<Value> value = ReadSetting(*named->setting, text, format);
      if (const Error* error = ErrorOf(value)) {
        return Error{"bad value for the " + std::string(named->Group()) + " parameter " + std::string(name) +
                     " in word '" + std::string(word) + "': " + error->message};
      }
      return Action{SetSetting{named->key, std::move(ValueOf(value)), std::move(text)}};
    }
    return Error{"unknown field '" + std::string(name) + "' in word '" + std::string(word) +
                 "'; valid fields: " + FieldNameList() + "; sign-off parameters: " + SettingNameList()};
  }
  if (word == "design") return Action{Command::Design};
  if (word == "verify") return Action{Command::Verify};
  if (word == "clear") return Action{Command::Clear};
  if (word == "check") return Action{Command::Check};
  if (word == "snap") return Action{Command::Snap};
  if (word == "tolerance") return Action{Command::Tolerance};
  if (word == "build") return Action{Command::Build};
  if (word == "core_loss") return Action{Command::CoreLoss};
  return Error{"unknown word '" + std::string(word) +
               "'; valid words: design, verify, clear, or NAME=TEXT with NAME one of: " + FieldNameList() +
               "; sign-off words: check, snap, tolerance, build, core_loss, or name=TEXT with name one of: " +
               SettingNameList()};
}

}  // namespace psr::app
