// A user's parts library file (--library=FILE): read with a bound on its
// size and laid over the built-in library by name.
#pragma once

#include <cstddef>
#include <string>
#include <variant>

#include "parts.hpp"

namespace psr::cli {

// The built-in library with the file's entries over it, or a one-line reason
// that starts with "parts library 'PATH': " and names the entry at fault.
std::variant<magnetics::PartsLibrary, std::string> LoadLibraryFile(const std::string& path, std::size_t max_bytes);

}  // namespace psr::cli
