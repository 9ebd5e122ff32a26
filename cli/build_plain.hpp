// The build in psr-calc's plain answer: a section that reads as a winding
// specification, and the build's checks as rows of the check table.
#pragma once

#include <string>

#include "build.hpp"
#include "core_loss_answer.hpp"
#include "number_format.hpp"
#include "text_table.hpp"

namespace psr::cli {

// The build's checks as rows of the plain check table.
void AppendBuildCheckRows(Rows& rows, const magnetics::BuildReport& r, NumberFormat format);

// The plain section: core and gap, the maker's figures, the winding table
// in winding order, the fit, losses and temperature, clamp, output
// capacitor, efficiency and the board-side bill.
std::string BuildLines(const magnetics::BuildReport& r, NumberFormat format);

// The core_loss word's line: the grade, the loss density, the model and
// whether the point lies inside the measured range.
std::string CoreLossLine(const app::CoreLossAnswer& a, NumberFormat format);

}  // namespace psr::cli
