// Design files: a design's 46 field texts and its sign-off parameters as one
// JSON object, {"format": "psr-designer-design", "version": 1,
// "decimal_separator": ".", "fields": {NAME: TEXT, ...}, "params": {name:
// TEXT, ...}}. The separator is optional; a number text of the file is read
// with it and moved to the current one. psr-calc reads one with
// --design=FILE before its words and writes one with --save-design=FILE
// after them; the browser workbench saves and opens the same files.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "fields.hpp"
#include "parameters.hpp"
#include "words.hpp"

namespace psr::cli {

inline constexpr std::string_view kDesignFormat = "psr-designer-design";
inline constexpr int kDesignVersion = 1;

// What a design file holds, as the words that set it: every field of the
// file as NAME=TEXT in table order, then every parameter as name=TEXT in the
// file's order. Fields the file leaves out keep their texts.
struct DesignWords {
  std::vector<std::string> words;
  std::vector<std::string> entries;  // the file's entry of each word, e.g. "fields.Vo"
};

struct DesignFileError {
  std::string message;  // one line naming the file and the entry at fault
};

// The design in a file's text, its number texts with the current separator;
// file_name only names the file in messages.
std::variant<DesignWords, DesignFileError> ParseDesign(std::string_view text, std::string_view file_name);

// Reads and parses the file at path.
std::variant<DesignWords, DesignFileError> ReadDesignFile(const std::string& path);

// Reads the file at path and appends its words to actions as the command
// line's words would be; returns the error that names the file and the
// entry when the file or one of its words is bad.
std::optional<std::string> AddDesignActions(const std::string& path, std::vector<Action>& actions);

// The file's text for the fields and parameters: indented JSON with the
// current separator, fields in table order, parameters in the given order, a
// line break at the end.
std::string DesignAsJson(const FieldSet& fields, const std::vector<ParamText>& params);

// Writes the text to the file at path; an error names the file.
std::variant<std::monostate, DesignFileError> WriteDesignFile(const std::string& path, std::string_view text);

}  // namespace psr::cli
