// How GoogleTest prints an extended value in a failure: its sign and
// exponent field, then its significand, both in hexadecimal.
#pragma once

#include <cstdio>
#include <ostream>

#include "extended.hpp"

namespace psr {

inline void PrintTo(const Extended& x, std::ostream* out) {
  char text[32];
  std::snprintf(text, sizeof text, "%04X:%016llX", x.sign_exponent, static_cast<unsigned long long>(x.significand));
  *out << text;
}

}  // namespace psr
