// A JSON value as an indented text whose numbers are written as the
// calculator writes its figures, for the documents that other programs read
// as numbers (a MAS document): the same digits on every machine.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace psr::app {

// The value indented by two spaces a level, as nlohmann's dump(2) lays it
// out, with a double written by FloatToStr with '.' (at most fifteen
// significant digits, a valid JSON number) and a whole number by its
// digits; a line break at the end. Nothing when a double is not finite,
// which JSON has no text for.
std::optional<std::string> IndentedJson(const nlohmann::ordered_json& value);

}  // namespace psr::app
