/*
 * Translates command-line words into actions and prints the fields as JSON or as lines. ParseWord
 * only decides what a word means and changes no field; Apply passes the resulting actions to
 * RunWords, which carries them out. The JSON functions append to a caller's string, so an answer
 * can be built in one buffer.
 */
#include "words.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "decimal_separator.hpp"
#include "line_escape.hpp"
#include "operations.hpp"
#include "signoff_session.hpp"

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
  // Only the first '=' separates, so the text may contain more: "Vo=a=b" gives the name "Vo" and
  // the text "a=b".
  const std::size_t equals = word.find('=');
  if (equals != std::string_view::npos) {
    const std::string_view name = word.substr(0, equals);
    // Field names are tried before parameter names. A field's text is taken as it is, with no
    // check that it is a number.
    if (const std::optional<Field> field = FindField(name)) {
      return Action{SetText{*field, std::string(word.substr(equals + 1))}};
    }
    if (const std::optional<signoff::Param> param = signoff::FindParam(name)) {
      const std::string text(word.substr(equals + 1));
      // A trial run on a throwaway object: a bad value is reported with its word before any action
      // runs. The action keeps the text, not the parsed value.
      signoff::Parameters scratch;
      if (std::optional<std::string> reason = scratch.Set(*param, text, DecimalSeparator())) {
        return WordError{"bad value for the sign-off parameter " + std::string(name) + " in word '" +
                         std::string(word) + "': " + *reason};
      }
      return Action{SetParam{*param, text}};
    }
    return WordError{"unknown field '" + std::string(name) + "' in word '" + std::string(word) +
                     "'; valid fields: " + FieldNameList() + "; sign-off parameters: " + signoff::ParamNameList()};
  }
  // Commands must match exactly, case included; an empty word falls through to the error.
  if (word == "design") return Action{Command::Design};
  if (word == "verify") return Action{Command::Verify};
  if (word == "clear") return Action{Command::Clear};
  if (word == "check") return Action{Command::Check};
  if (word == "snap") return Action{Command::Snap};
  if (word == "tolerance") return Action{Command::Tolerance};
  return WordError{"unknown word '" + std::string(word) +
                   "'; valid words: design, verify, clear, or NAME=TEXT with NAME one of: " + FieldNameList() +
                   "; sign-off words: check, snap, tolerance, or name=TEXT with name one of: " +
                   signoff::ParamNameList()};
}

std::vector<StoppedChain> Apply(FieldSet& fields, const std::vector<Action>& actions) {
  return RunWords(fields, actions, {}).stopped;
}

// A text of printable ASCII without quote or backslash, as every number
// text is, stands in JSON as it is between quotes; any other text is escaped
// by the JSON library.
void AppendJsonString(std::string& out, std::string_view text) {
  unsigned escaped = 0;
  // The unsigned subtraction wraps for codes below 0x20, so one comparison catches both ends: 0x0A
  // becomes a huge number, and 0x7F gives 0x5F, just above the limit 0x5E.
  for (const unsigned char c : text) escaped |= static_cast<unsigned>(c - 0x20u > 0x7Eu - 0x20u) | (c == '"') | (c == '\\');
  if (escaped != 0) {
    // The replace handler matters: by default dump throws on invalid UTF-8.
    out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return;
  }
  const std::size_t at = out.size();
  // Room for the text and two quotes, so "90" adds 4 characters. The resize may move the buffer,
  // so text must not point into out.
  out.resize(at + text.size() + 2);
  char* quoted = out.data() + at;
  quoted[0] = '"';
  std::copy(text.begin(), text.end(), quoted + 1);
  quoted[text.size() + 1] = '"';
}

void AppendFieldsJson(std::string& out, const FieldSet& fields) {
  std::string scratch;
  out += '{';
  for (const FieldInfo& info : kFieldTable) {
    if (info.field != kFieldTable.front().field) out += ", ";
    out += '"';
    out += info.name;  // field names are plain ASCII identifiers
    out += "\": ";
    // Each view is used up before the next ViewText call, which lets one scratch string serve all
    // fields.
    AppendJsonString(out, fields.ViewText(info.field, scratch));
  }
  out += '}';
}

std::string FieldsAsJson(const FieldSet& fields) {
  std::string out;
  out.reserve(1024);
  AppendFieldsJson(out, fields);
  return out;
}

std::string FieldsAsLines(const FieldSet& fields) {
  std::string out;
  for (const FieldInfo& info : kFieldTable) {
    out += info.name;
    out += '=';
    out += EscapeForLine(fields.ReadText(info.field));
    out += '\n';
  }
  return out;
}

}  // namespace psr::cli
