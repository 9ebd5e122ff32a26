// Reading a whole file that the user names, with a bound on its size: a
// device that never ends (/dev/zero) or a file far larger than any design
// is refused after the bound, not held in memory.
#pragma once

#include <cstddef>
#include <string>
#include <variant>

namespace psr::cli {

// The largest design file or profile that is read: far beyond any real one
// (some 2 KB), small enough that a hostile file cannot exhaust memory.
inline constexpr std::size_t kDefaultMaxFileBytes = std::size_t{16} * 1024 * 1024;

struct FileReadError {
  std::string reason;
};

// The file's bytes, or a one-line reason: the system's own ("cannot be
// read: Is a directory") or "larger than N bytes: not read (--max-file-bytes
// sets the limit)". At most max_bytes + 1 bytes are read.
std::variant<std::string, FileReadError> ReadBoundedFile(const std::string& path, std::size_t max_bytes);

}  // namespace psr::cli
