// The one reader of the JSON files that psr-calc and the workbench open:
// design files and profiles. Both are one JSON object of named entries, each
// a text, a whole number or an object of names to texts. The text is read
// through nlohmann's SAX interface, entry by entry, and the first fault
// stops it: nothing but the entries' texts is ever held, no exception
// escapes, and every fault names the entry it was found in.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "result.hpp"

namespace psr::app {

enum class EntryKind {
  Text,        // a JSON string
  Whole,       // a JSON integer, written without fraction or exponent
  TextObject,  // an object of names to JSON strings
};

// What one entry must be: its kind, and what the message says after
// "entry 'NAME' " when the value is of another kind.
struct EntryRule {
  EntryKind kind;
  std::string wrong_kind;
};

struct JsonFileRules {
  // The rule of a named entry; nothing for a name the file may not hold.
  std::function<std::optional<EntryRule>(std::string_view name)> find;
  std::string valid_names;  // after "unknown entry 'NAME'; ", e.g. "valid entries: format, version"
  std::string not_object;   // the message when the file is not one JSON object
};

// One entry as the file holds it.
struct JsonEntry {
  std::string name;
  std::string text;                                          // Text and Whole: the text or the integer's digits
  std::vector<std::pair<std::string, std::string>> members;  // TextObject: names and texts in file order
};

// The entries in file order, or the error (without the file's name):
// "not valid JSON (at byte 12)", "entry 'fields.Vo': number out of range",
// "entry 'fields.Vo' appears twice", "unknown entry 'x'; valid ...", ... A
// NUL byte anywhere is not valid JSON, and neither is invalid UTF-8.
Result<std::vector<JsonEntry>> ReadJsonEntries(std::string_view text, const JsonFileRules& rules);

}  // namespace psr::app
