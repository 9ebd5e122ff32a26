// Number to text: general format with at most fifteen significant digits.
#pragma once

#include <string>

#include "extended.hpp"
#include "number_format.hpp"

namespace psr {

// The text of a value with the given decimal separator. An infinity is
// "INF" or "-INF", a NaN "NAN": texts that are not numbers.
std::string FormatDecimal(Extended x, char separator);

// FormatDecimal with the format's separator.
std::string FloatToStr(Extended x, NumberFormat format);
std::string FloatToStr(double x, NumberFormat format);

}  // namespace psr
