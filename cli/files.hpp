// The files psr-calc reads and writes for the application: design files,
// MAS documents, profiles and parts libraries read from disk with a bound
// on their size, and a design or a MAS document saved all or nothing. What they hold is read and written by
// app/.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "design_file.hpp"
#include "mas_reader.hpp"
#include "number_format.hpp"
#include "parts.hpp"
#include "result.hpp"
#include "session.hpp"
#include "words.hpp"

namespace psr::cli {

// Reads and parses the design file at path, refusing one above max_bytes.
psr::Result<app::DesignWords> ReadDesignFile(const std::string& path, std::size_t max_bytes, NumberFormat format);

// Reads the file at path and appends its actions to actions as the command
// line's words would be; or the error that names the file and the entry
// when the file or one of its words is bad.
Done AddDesignActions(const std::string& path, std::size_t max_bytes, NumberFormat format,
                      std::vector<app::Action>& actions);

// Replaces the file at path by one holding the text, all or nothing: the
// text goes to a new file beside it, which is flushed to the disk and then
// renamed over the old one. When path is a symbolic link, the file it points
// to is replaced and the link stays. The old file's permission bits are
// kept. On any failure the old file is untouched, the new one removed, and
// the error names the file and the system's reason.
psr::Result<std::monostate> WriteDesignFile(const std::string& path, std::string_view text);

// Reads the MAS document at path, refusing one above max_bytes, and appends
// the words that make its transformer the chosen design to actions (see
// app::MasWords: material is the build parameter in effect); or the error
// that names the file and the entry. Returns what was read.
psr::Result<app::MasTransformer> AddMasActions(const std::string& path, std::size_t max_bytes, NumberFormat format,
                                               const magnetics::PartsLibrary& library, const std::string& material,
                                               std::vector<app::Action>& actions);

// WriteDesignFile's replacement for a MAS document; a reason starts with
// "MAS file 'PATH': cannot be written: ".
psr::Result<std::monostate> WriteMasFile(const std::string& path, std::string_view text);

// ReadProfile on the file at path, refusing one above max_bytes; a reason
// starts with "profile 'PATH': ".
psr::Result<app::ParameterSet> LoadProfile(const std::string& path, std::size_t max_bytes = app::kDefaultMaxFileBytes);

// The built-in parts library with the file at path over it, refusing a file
// above max_bytes; a reason starts with "parts library 'PATH': " and names
// the entry at fault.
psr::Result<magnetics::PartsLibrary> LoadLibraryFile(const std::string& path, std::size_t max_bytes);

}  // namespace psr::cli
