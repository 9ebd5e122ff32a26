// The readable forms of every number text an answer holds, worked out in one
// call, so that the page shows an answer after one crossing into the
// module rather than one per number it shows.
#pragma once

#include <string>
#include <string_view>

#include "number_format.hpp"

namespace psr::app {

// {TEXT: [digits, prefixed digits, prefix], ...} for each string value of
// the JSON text (object keys aside) that is a number text in the format,
// each once: Readable's forms without and with an SI prefix. {} when the
// JSON text holds none or is no JSON.
std::string ReadableTextsJson(std::string_view json_text, NumberFormat format);

}  // namespace psr::app
