#include "files.hpp"

#include "atomic_file.hpp"
#include "bounded_file.hpp"
#include "profile.hpp"

namespace psr::cli {

app::Result<app::DesignWords> ReadDesignFile(const std::string& path, std::size_t max_bytes, NumberFormat format) {
  auto read = ReadBoundedFile(path, max_bytes);
  if (const app::Error* error = std::get_if<app::Error>(&read)) return app::DesignFileFault(path, error->message);
  return app::ParseDesign(std::get<std::string>(read), path, format);
}

std::optional<std::string> AddDesignActions(const std::string& path, std::size_t max_bytes, NumberFormat format,
                                            std::vector<app::Action>& actions) {
  auto read = ReadDesignFile(path, max_bytes, format);
  if (auto* error = std::get_if<app::Error>(&read)) return std::move(error->message);
  app::DesignWords& design = std::get<app::DesignWords>(read);
  actions.insert(actions.end(), std::make_move_iterator(design.actions.begin()),
                 std::make_move_iterator(design.actions.end()));
  return std::nullopt;
}

app::Result<std::monostate> WriteDesignFile(const std::string& path, std::string_view text) {
  if (std::optional<std::string> reason = ReplaceFile(path, text)) {
    return app::DesignFileFault(path, "cannot be written: " + *reason);
  }
  return std::monostate{};
}

app::Result<signoff::Parameters> LoadProfile(const std::string& path, std::size_t max_bytes) {
  const std::string where = "profile '" + path + "': ";
  auto read = ReadBoundedFile(path, max_bytes);
  if (const app::Error* error = std::get_if<app::Error>(&read)) return app::Error{where + error->message};
  auto profile = app::ReadProfile(std::get<std::string>(read));
  if (const app::Error* error = std::get_if<app::Error>(&profile)) return app::Error{where + error->message};
  return profile;
}

}  // namespace psr::cli
