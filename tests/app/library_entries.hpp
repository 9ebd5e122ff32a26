// One entry of each kind for the parts library's tests, each within every
// bound, and the helpers that break them one figure at a time.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "parts_library.hpp"

namespace psr::app {

inline const std::string kCore =
    R"({"name": "X20", "ae_mm2": 30, "le_mm": 40, "ve_mm3": 1200, "aw_mm2": 40, "breadth_mm": 10, "height_mm": 3,)"
    R"( "mlt_mm": 35, "surface_cm2": 12, "source": "test"})";
inline const std::string kMaterial =
    R"({"name": "M", "mu_i": 2000, "bsat_100c_mt": 380, "steinmetz": {"k": 1e-6, "alpha": 1.3, "beta": 2.5,)"
    R"( "f_min_khz": 20, "f_max_khz": 200}, "source": "test"})";
inline const std::string kWire =
    R"({"name": "W", "diameter_mm": 0.2, "grade1_mm": 0.226, "grade2_mm": 0.239, "awg": 32, "kind": "enamel", "source": "t"})";

// The message of a refused library, "" for one that is read.
inline std::string Message(const Result<magnetics::PartsLibrary>& r) { return ErrorOf(r) ? ErrorOf(r)->message : ""; }

// The text with its first from replaced by to (which must be there).
inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

}  // namespace psr::app
