#include "profile.hpp"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace psr::cli {

std::variant<signoff::Parameters, std::string> LoadProfile(const std::string& path) {
  const std::string where = "profile '" + path + "': ";
  std::ifstream file(path, std::ios::binary);
  if (!file) return where + "cannot be read";
  std::ostringstream content;
  content << file.rdbuf();
  const nlohmann::json profile = nlohmann::json::parse(content.str(), nullptr, /*allow_exceptions=*/false);
  if (profile.is_discarded()) return where + "not valid JSON";
  if (!profile.is_object()) return where + "not a JSON object of sign-off parameter names to number texts";

  signoff::Parameters p;
  for (const auto& [name, value] : profile.items()) {
    const std::optional<signoff::Param> param = signoff::FindParam(name);
    if (!param) return where + "unknown entry '" + name + "'; valid names: " + signoff::ParamNameList();
    if (!value.is_string()) {
      return where + "entry '" + name + "' is not a number text in quotes, as in \"" +
             std::string(signoff::Info(*param).default_text) + "\"";
    }
    if (std::optional<std::string> reason = p.Set(*param, value.get_ref<const std::string&>(), '.')) {
      return where + "entry '" + name + "': " + *reason;
    }
  }
  return p;
}

}  // namespace psr::cli
