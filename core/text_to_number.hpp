// Text to number: the accepted syntax, read exactly into extended precision.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "extended.hpp"
#include "number_format.hpp"

namespace psr {

// The exponent's digits are taken while the running value is below this; the
// largest exponent that can be taken is therefore 4999, which keeps every
// scaling that a text asks for below kScaleLimit, where scaling gives up.
inline constexpr int kExponentDigitLimit = 500;

// The value of a UTF-8 text in the format, or nothing when the text is not
// a number. Time is linear in the text's length.
std::optional<Extended> ParseDecimal(std::string_view text, NumberFormat format);

// The text with the separator of from replaced by that of to when it is a
// number in from, or numbers in from between colons (a range's
// from:to:step, when neither separator is a colon); any other text as it
// is. Moves a number text between formats.
std::string WithSeparator(std::string_view text, NumberFormat from, NumberFormat to);

// Whether moving the text from the format from to to would change what it
// means: it is no number in from but would read as one in to ("3,000" from
// '.' to ','), or as numbers between colons. WithSeparator keeps such a text as it is, so it must not be
// moved at all.
bool ReadsOnlyWith(std::string_view text, NumberFormat from, NumberFormat to);

// ParseDecimal with the format's separator; throws EConvertError
// "'<text>' is not a valid floating point value" when the text is not a number.
Extended StrToFloat(std::string_view text, NumberFormat format);

}  // namespace psr
