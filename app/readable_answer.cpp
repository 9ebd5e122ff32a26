#include "readable_answer.hpp"

#include <nlohmann/json.hpp>

#include "readable_number.hpp"

namespace psr::app {
namespace {

using Json = nlohmann::json;

void AddReadable(const Json& value, NumberFormat format, Json& out) {
  if (value.is_structured()) {
    for (const Json& item : value) AddReadable(item, format, out);
    return;
  }
  if (!value.is_string()) return;
  const std::string& text = value.get_ref<const std::string&>();
  if (out.contains(text)) return;
  const std::optional<ReadableNumber> plain = Readable(text, format, false);
  if (!plain) return;
  const std::optional<ReadableNumber> prefixed = Readable(text, format, true);
  out[text] = Json::array({plain->digits, prefixed->digits, prefixed->prefix});
}

}  // namespace

std::string ReadableTextsJson(std::string_view json_text, NumberFormat format) {
  const Json answer = Json::parse(json_text, nullptr, false);
  Json out = Json::object();
  if (!answer.is_discarded()) AddReadable(answer, format, out);
  return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace psr::app
