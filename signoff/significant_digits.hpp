// Numbers rounded to a count of significant digits on the digits of their
// number text, as an engineer rounds a value to order a part: the text a
// reader sees is what is rounded, not the binary value behind it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace psr::signoff {

enum class Rounding : std::uint8_t { HalfAwayFromZero, TowardPositive };

// The text of a number rounded to the given significant digits on the
// digits of its text, as digits and a power of ten ("14E-1"); nothing when
// the text is not one that FloatToStr writes with the separator.
std::optional<std::string> RoundSignificant(std::string_view text, int digits, char separator,
                                            Rounding rounding = Rounding::HalfAwayFromZero);

// x rounded to the given significant digits on its FloatToStr text; nothing
// unless x is a positive number.
std::optional<double> RoundedToDigits(double x, int digits, Rounding rounding);

}  // namespace psr::signoff
