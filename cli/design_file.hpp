// Design files: a design's 46 field texts and its sign-off parameters as one
// JSON object, {"format": "psr-designer-design", "version": 1,
// "decimal_separator": ".", "fields": {NAME: TEXT, ...}, "params": {name:
// TEXT, ...}}. The separator is optional; a number text of the file is read
// with it and moved to the current one, and a text that is no number with it
// but one with the current separator is refused, since moving it as it is
// would change its meaning ("3,000" saved under '.' would read as 3 under
// ','). psr-calc reads one with
// --design=FILE before its words and writes one with --save-design=FILE
// after them; the browser workbench saves and opens the same files.
#pragma once

#include <cstddef>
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
// file's order, each already checked as a word of the command line. Fields
// the file leaves out keep their texts.
struct DesignWords {
  std::vector<std::string> words;
  std::vector<std::string> entries;  // the file's entry of each word, e.g. "fields.Vo"
  std::vector<Action> actions;       // the words as actions
};

struct DesignFileError {
  std::string message;  // one line naming the file and the entry at fault
};

// The design in a file's text, its number texts with the current separator,
// or a one-line reason that names the entry at fault (without the file's
// name). The reader that psr-calc and the workbench share.
std::variant<DesignWords, std::string> ReadDesign(std::string_view text);

// ReadDesign with "design file 'NAME': " before a reason; file_name only
// names the file in messages.
std::variant<DesignWords, DesignFileError> ParseDesign(std::string_view text, std::string_view file_name);

// Reads and parses the file at path, refusing one above max_bytes.
std::variant<DesignWords, DesignFileError> ReadDesignFile(const std::string& path, std::size_t max_bytes);

// Reads the file at path and appends its actions to actions as the command
// line's words would be; returns the error that names the file and the
// entry when the file or one of its words is bad.
std::optional<std::string> AddDesignActions(const std::string& path, std::size_t max_bytes,
                                            std::vector<Action>& actions);

// The file's text for the fields and parameters: indented JSON with the
// current separator, fields in table order, parameters in the given order, a
// line break at the end.
std::string DesignAsJson(const FieldSet& fields, const std::vector<ParamText>& params);

// Replaces the file at path by one holding the text, all or nothing: the
// text goes to a new file beside it, which is flushed to the disk and then
// renamed over the old one. When path is a symbolic link, the file it points
// to is replaced and the link stays. The old file's permission bits are
// kept. On any failure the old file is untouched, the new one removed, and
// the error names the file and the system's reason.
std::variant<std::monostate, DesignFileError> WriteDesignFile(const std::string& path, std::string_view text);

}  // namespace psr::cli
