/*
 * Reads the file within max_bytes and hands its text to app::LoadPartsLibrary, along with the
 * quoted path that also heads a read error; failures return as the string, success as the library.
 */
#include "library_file.hpp"

#include "bounded_file.hpp"
#include "parts_library.hpp"

namespace psr::cli {

std::variant<magnetics::PartsLibrary, std::string> LoadLibraryFile(const std::string& path, std::size_t max_bytes) {
  const std::string file = "parts library '" + path + "'";
  auto read = ReadBoundedFile(path, max_bytes);
  if (const FileReadError* error = std::get_if<FileReadError>(&read)) return file + ": " + error->reason;
  app::PartsLibraryResult loaded = app::LoadPartsLibrary(std::get<std::string>(read), file);
  if (!loaded.library) return std::move(loaded.error);
  return std::move(*loaded.library);
}

}  // namespace psr::cli
