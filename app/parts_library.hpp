// The parts library as a data file: the built-in one, compiled in so that
// the browser needs no file, and a user's own file of the same form, whose
// entries extend the built-in ones or override them by name.
//
// The form: one JSON object with the arrays "cores", "materials" and "wires"
// (and optional "about" and "licence" texts). Every entry has exactly its
// keys (a core may add family, amin_mm2, mas_shape and mas_bobbin); a broken,
// unknown, duplicate or absurd entry is an error that names the file and the
// entry. A file is refused whole above kMaxLibraryBytes or kMaxEntries, before
// it is parsed, so a hostile file costs bounded time and memory.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "parts.hpp"
#include "result.hpp"

namespace psr::app {

inline constexpr std::size_t kMaxLibraryBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kMaxEntries = 10000;  // per array
inline constexpr int kMaxNesting = 8;              // objects and arrays within one another

// Reads a library text, or says why not: "FILE: where: what", file naming
// it in the messages. Never throws.
Result<magnetics::PartsLibrary> ParsePartsLibrary(std::string_view text, std::string_view file);

// The user's entries over the base: an entry whose name the base holds
// replaces it in place, a new one is appended.
magnetics::PartsLibrary MergeParts(magnetics::PartsLibrary base, const magnetics::PartsLibrary& user);

// The built-in library, parsed once from the compiled-in text.
const magnetics::PartsLibrary& BuiltInPartsLibrary();
std::string_view BuiltInPartsLibraryText();

// The built-in library with the user's file over it.
Result<magnetics::PartsLibrary> LoadPartsLibrary(std::string_view user_text, std::string_view file);

}  // namespace psr::app
