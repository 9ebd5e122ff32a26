// The general number format, spelled out from its description rather than
// taken from the core: a reference that the fuzzers' properties and the x87
// cross-check lay their own digits out with.
#pragma once

#include <cstdint>
#include <string>

namespace psr::test {

// At most fifteen significant digits without trailing zeros; fixed notation
// from 0.0001 up to below 10^15, scientific ("d.dddE-n", no plus sign)
// otherwise. digits: the fifteen digits as an integer, 10^14 <= digits <=
// 10^15 (the upper end carries into the exponent); the value is
// d.ddd... * 10^exponent.
std::string GeneralFormat(bool negative, std::uint64_t digits, int exponent, char separator);

}  // namespace psr::test
