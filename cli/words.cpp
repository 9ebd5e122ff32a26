#include "words.hpp"

#include <nlohmann/json.hpp>

#include "operations.hpp"

namespace psr::cli {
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

std::variant<Action, WordError> ParseWord(std::string_view word) {
  const std::size_t equals = word.find('=');
  if (equals != std::string_view::npos) {
    const std::string_view name = word.substr(0, equals);
    if (const std::optional<Field> field = FindField(name)) {
      return Action{SetText{*field, std::string(word.substr(equals + 1))}};
    }
    return WordError{"unknown field '" + std::string(name) + "' in word '" + std::string(word) +
                     "'; valid fields: " + FieldNameList()};
  }
  if (word == "design") return Action{Command::Design};
  if (word == "verify") return Action{Command::Verify};
  if (word == "clear") return Action{Command::Clear};
  return WordError{"unknown word '" + std::string(word) +
                   "'; valid words: design, verify, clear, or NAME=TEXT with NAME one of: " + FieldNameList()};
}

void Apply(FieldSet& fields, const std::vector<Action>& actions) {
  for (const Action& action : actions) {
    if (const SetText* set = std::get_if<SetText>(&action)) {
      fields.WriteText(set->field, set->text);
      continue;
    }
    switch (std::get<Command>(action)) {
      case Command::Design: RunDesign(fields); break;
      case Command::Verify: RunVerification(fields); break;
      case Command::Clear: Clear(fields); break;
    }
  }
}

std::string FieldsAsLines(const FieldSet& fields) {
  std::string out;
  for (const FieldInfo& info : kFieldTable) {
    out += info.name;
    out += '=';
    out += fields.ReadText(info.field);
    out += '\n';
  }
  return out;
}

std::string FieldsAsJson(const FieldSet& fields) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const FieldInfo& info : kFieldTable) object[std::string(info.name)] = fields.ReadText(info.field);
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace psr::cli
