// The words of the command line: NAME=TEXT sets a field's text; design,
// verify and clear run the operations of the window's three buttons; check,
// snap and tolerance run the sign-off, build the transformer, and name=TEXT
// sets one of their settings.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "fields.hpp"
#include "named_settings.hpp"
#include "result.hpp"
#include "settings.hpp"

namespace psr::app {

struct SetText {
  Field field;
  std::string text;
};
enum class Command { Design, Verify, Clear, Check, Snap, Tolerance, Build, CoreLoss };
// A setting: the value its text was read as when the word was, and the text.
struct SetSetting {
  SettingKey key;
  Value value;
  std::string text;
};
using Action = std::variant<SetText, Command, SetSetting>;
// A setting's name and text, as in the word name=TEXT.
using SettingText = std::pair<std::string, std::string>;

// One word as an action, its setting's text read once, here; or the error
// (naming the word and the valid choices) when it names no field and no
// command or sets a setting to a text that is no valid value in the format.
Result<Action> ParseWord(std::string_view word, NumberFormat format);

}  // namespace psr::app
