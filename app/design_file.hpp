// Design files: a design's 46 field texts and its sign-off parameters as one
// JSON object, {"format": "psr-designer-design", "version": 1,
// "decimal_separator": ".", "fields": {NAME: TEXT, ...}, "params": {name:
// TEXT, ...}}. The separator is optional; a number text of the file is read
// with it and moved to the current one, and a text that is no number with it
// but one with the current separator is refused, since moving it as it is
// would change its meaning ("3,000" saved under '.' would read as 3 under
// ','). Read from and written to texts here: psr-calc reads one with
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
#include "result.hpp"
#include "words.hpp"

namespace psr::app {

inline constexpr std::string_view kDesignFormat = "psr-designer-design";
inline constexpr int kDesignVersion = 1;

// The largest design file or profile that is read: far beyond any real one
// (some 2 KB), small enough that a hostile file cannot exhaust memory.
inline constexpr std::size_t kDefaultMaxFileBytes = std::size_t{16} * 1024 * 1024;
// The most that --max-file-bytes may raise it to (256 MiB): a file is held
// whole while it is read, so no bound may reach the memory of the machine.
inline constexpr std::size_t kMaxFileBytesCeiling = std::size_t{256} * 1024 * 1024;

// What a design file holds, as the words that set it: every field of the
// file as NAME=TEXT in table order, then every parameter as name=TEXT in the
// file's order, each already checked as a word of the command line. Fields
// the file leaves out keep their texts.
struct DesignWords {
  std::vector<std::string> words;
  std::vector<std::string> entries;  // the file's entry of each word, e.g. "fields.Vo"
  std::vector<Action> actions;       // the words as actions
};

// The design in a file's text, its number texts moved to the reader's
// format, or a one-line reason that names the entry at fault (without the
// file's name). The reader that psr-calc and the workbench share.
Result<DesignWords> ReadDesign(std::string_view text, NumberFormat format);

// The error for a reason about the file named file_name: "design file
// 'NAME': " and the reason.
Error DesignFileFault(std::string_view file_name, const std::string& reason);

// ReadDesign with "design file 'NAME': " before a reason; file_name only
// names the file in messages.
Result<DesignWords> ParseDesign(std::string_view text, std::string_view file_name, NumberFormat format);

// The file's text for the fields and parameters: indented JSON in the field
// set's format, fields in table order, parameters in the given order, a
// line break at the end.
std::string DesignAsJson(const FieldSet& fields, const std::vector<SettingText>& params);

}  // namespace psr::app
