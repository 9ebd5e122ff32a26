// The number text conversions as they were first built: every digit read
// through extended operations, scaling by the table powers with the
// arithmetic's general division, and the digits of a text found by rounding
// and dividing extended values one step at a time. Slow, plain, and checked
// against x87 hardware; the tests and the number-text fuzzer hold the fast
// conversions of the core to these, bit for bit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "extended.hpp"

namespace psr::reference {

Extended ScaleByPowerOfTen(Extended x, std::int64_t k, unsigned& flags);
std::optional<Extended> ParseDecimal(std::string_view text, char separator);
std::string FormatDecimal(Extended x, char separator);

}  // namespace psr::reference
