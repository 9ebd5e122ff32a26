// How tests and fuzzers show an extended value: its sign and exponent field,
// then its significand, both in hexadecimal, as in "3FFF:8000000000000000".
// GoogleTest prints it so in a failure.
#pragma once

#include <cstdio>
#include <ostream>
#include <string>

#include "extended.hpp"

namespace psr {

inline std::string ExtendedHex(const Extended& x) {
  char text[32];
  std::snprintf(text, sizeof text, "%04X:%016llX", x.sign_exponent, static_cast<unsigned long long>(x.significand));
  return text;
}

inline void PrintTo(const Extended& x, std::ostream* out) { *out << ExtendedHex(x); }

}  // namespace psr
