#include "files.hpp"

#include "parts_library.hpp"

#include "atomic_file.hpp"
#include "bounded_file.hpp"
#include "profile.hpp"

namespace psr::cli {

psr::Result<app::DesignWords> ReadDesignFile(const std::string& path, std::size_t max_bytes, NumberFormat format) {
  auto read = ReadBoundedFile(path, max_bytes);
  if (const psr::Error* error = ErrorOf(read)) return app::DesignFileFault(path, error->message);
  return app::ParseDesign(std::get<std::string>(read), path, format);
}

Done AddDesignActions(const std::string& path, std::size_t max_bytes, NumberFormat format,
                      std::vector<app::Action>& actions) {
  auto read = ReadDesignFile(path, max_bytes, format);
  if (Error* error = ErrorOf(read)) return std::move(*error);
  app::DesignWords& design = std::get<app::DesignWords>(read);
  actions.insert(actions.end(), std::make_move_iterator(design.actions.begin()),
                 std::make_move_iterator(design.actions.end()));
  return Done();
}

psr::Result<app::MasTransformer> AddMasActions(const std::string& path, std::size_t max_bytes, NumberFormat format,
                                               const magnetics::PartsLibrary& library, const std::string& material,
                                               std::vector<app::Action>& actions) {
  auto read = ReadBoundedFile(path, max_bytes);
  if (const psr::Error* error = ErrorOf(read)) return app::MasFileFault(path, error->message);
  Result<app::MasTransformer> mas = app::ParseMas(std::get<std::string>(read), path, library);
  if (ErrorOf(mas)) return mas;
  Result<std::vector<std::string>> words = app::MasWords(ValueOf(mas), library, material, format);
  if (const Error* error = ErrorOf(words)) return app::MasFileFault(path, error->message);
  for (const std::string& word : ValueOf(words)) {
    Result<app::Action> action = app::ParseWord(word, format);
    if (const Error* error = ErrorOf(action)) return app::MasFileFault(path, error->message);
    actions.push_back(std::move(ValueOf(action)));
  }
  return mas;
}

psr::Result<std::monostate> WriteDesignFile(const std::string& path, std::string_view text) {
  const Done replaced = ReplaceFile(path, text);
  if (const Error* error = ErrorOf(replaced)) return app::DesignFileFault(path, "cannot be written: " + error->message);
  return std::monostate{};
}

psr::Result<std::monostate> WriteMasFile(const std::string& path, std::string_view text) {
  const Done replaced = ReplaceFile(path, text);
  if (const Error* error = ErrorOf(replaced))
    return Error{"MAS file '" + path + "': cannot be written: " + error->message};
  return std::monostate{};
}

psr::Result<app::ParameterSet> LoadProfile(const std::string& path, std::size_t max_bytes) {
  const std::string where = "profile '" + path + "': ";
  auto read = ReadBoundedFile(path, max_bytes);
  if (const psr::Error* error = ErrorOf(read)) return psr::Error{where + error->message};
  auto profile = app::ReadProfile(std::get<std::string>(read));
  if (const psr::Error* error = ErrorOf(profile)) return psr::Error{where + error->message};
  return profile;
}

psr::Result<magnetics::PartsLibrary> LoadLibraryFile(const std::string& path, std::size_t max_bytes) {
  const std::string file = "parts library '" + path + "'";
  auto read = ReadBoundedFile(path, max_bytes);
  if (const psr::Error* error = ErrorOf(read)) return psr::Error{file + ": " + error->message};
  return app::LoadPartsLibrary(std::get<std::string>(read), file);
}

}  // namespace psr::cli
