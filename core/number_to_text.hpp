// Number to text: general format with at most fifteen significant digits.
#pragma once

#include <string>

#include "extended.hpp"

namespace psr {

// The text of a value with the given decimal separator. An infinity is
// "INF" or "-INF", a NaN "NAN": texts that are not numbers.
std::string FormatDecimal(Extended x, char separator);

// FormatDecimal with the process's current separator.
std::string FloatToStr(Extended x);
std::string FloatToStr(double x);

}  // namespace psr
