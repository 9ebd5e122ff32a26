// Text to number: the accepted syntax, read exactly into extended precision.
#pragma once

#include <optional>
#include <string_view>

#include "extended.hpp"

namespace psr {

// The exponent's digits are taken while the running value is below this; the
// largest exponent that can be taken is therefore 4999, which keeps every
// scaling that a text asks for below kScaleLimit, where scaling gives up.
inline constexpr int kExponentDigitLimit = 500;

// The value of a UTF-8 text with the given decimal separator, or nothing when
// the text is not a number. Time is linear in the text's length.
std::optional<Extended> ParseDecimal(std::string_view text, char separator);

// ParseDecimal with the process's current separator; throws EConvertError
// "'<text>' is not a valid floating point value" when the text is not a number.
Extended StrToFloat(std::string_view text);

}  // namespace psr
