// The words of the command line: NAME=TEXT sets a field's text; design,
// verify and clear run the operations of the window's three buttons; check,
// snap and tolerance run the sign-off, and name=TEXT sets one of its
// parameters.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "chain_stop.hpp"
#include "fields.hpp"
#include "parameters.hpp"

namespace psr::cli {

struct SetText {
  Field field;
  std::string text;
};
enum class Command { Design, Verify, Clear, Check, Snap, Tolerance };
// A sign-off parameter; its text was found valid when the word was read.
struct SetParam {
  signoff::Param param;
  std::string text;
};
using Action = std::variant<SetText, Command, SetParam>;
// A parameter's name and text, as in the word name=TEXT.
using ParamText = std::pair<std::string, std::string>;

struct WordError {
  std::string message;  // one line naming the word and the valid choices
};

// One word as an action, or an error when it names no field and no command.
std::variant<Action, WordError> ParseWord(std::string_view word);

// Applies the actions left to right, the sign-off words with the default
// parameters; returns the design and verification runs that stopped, in order.
std::vector<StoppedChain> Apply(FieldSet& fields, const std::vector<Action>& actions);

// The 46 fields as "NAME=TEXT" lines, in table order, each text escaped to
// stay on its line (EscapeForLine).
std::string FieldsAsLines(const FieldSet& fields);
// Appends the text as a JSON string, quotes included. Invalid UTF-8 is
// shown as U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);

// The 46 fields as one JSON object of NAME to TEXT, in table order, without
// a line break: {"ACVmin": "90", "ACVmax": "264", ...}.
std::string FieldsAsJson(const FieldSet& fields);
// The same object appended to out, the texts copied from where they are.
void AppendFieldsJson(std::string& out, const FieldSet& fields);

}  // namespace psr::cli
