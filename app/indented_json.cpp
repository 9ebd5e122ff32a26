#include "indented_json.hpp"

#include <cmath>

#include "answer_json.hpp"
#include "number_to_text.hpp"

namespace psr::app {
namespace {

using Json = nlohmann::ordered_json;

// Appends the value at the indentation depth; false at a double that is not finite.
bool Write(std::string& out, const Json& value, int depth) {
  const std::string inner(static_cast<std::size_t>(2 * (depth + 1)), ' ');
  const std::string closing(static_cast<std::size_t>(2 * depth), ' ');
  switch (value.type()) {
    case Json::value_t::object: {
      if (value.empty()) {
        out += "{}";
        return true;
      }
      out += "{\n";
      bool first = true;
      for (const auto& [key, item] : value.items()) {
        if (!first) out += ",\n";
        first = false;
        out += inner;
        AppendJsonString(out, key);
        out += ": ";
        if (!Write(out, item, depth + 1)) return false;
      }
      out += "\n" + closing + "}";
      return true;
    }
    case Json::value_t::array: {
      if (value.empty()) {
        out += "[]";
        return true;
      }
      out += "[\n";
      for (std::size_t k = 0; k < value.size(); ++k) {
        if (k) out += ",\n";
        out += inner;
        if (!Write(out, value[k], depth + 1)) return false;
      }
      out += "\n" + closing + "]";
      return true;
    }
    case Json::value_t::string: AppendJsonString(out, value.get_ref<const std::string&>()); return true;
    case Json::value_t::boolean: out += value.get<bool>() ? "true" : "false"; return true;
    case Json::value_t::number_integer: out += std::to_string(value.get<long long>()); return true;
    case Json::value_t::number_unsigned: out += std::to_string(value.get<unsigned long long>()); return true;
    case Json::value_t::number_float: {
      const double x = value.get<double>();
      if (!std::isfinite(x)) return false;
      out += FloatToStr(x, NumberFormat{});
      return true;
    }
    case Json::value_t::null:
    case Json::value_t::binary:
    case Json::value_t::discarded: out += "null"; return true;
  }
  return true;
}

}  // namespace

std::optional<std::string> IndentedJson(const Json& value) {
  std::string out;
  if (!Write(out, value, 0)) return std::nullopt;
  out += '\n';
  return out;
}

}  // namespace psr::app
