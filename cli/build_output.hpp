// The build in psr-calc's answer: the "build" object of the JSON answer, the
// plain section that reads as a winding specification, and the build's
// checks as rows of the check report.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "build.hpp"
#include "text_table.hpp"

namespace psr::cli {

// {"core": {...}, "material": {...}, "gap_mm": ..., "windings": [...], ...},
// every number a text; {"reason": "..."} when nothing could be built.
nlohmann::ordered_json BuildJson(const magnetics::BuildReport& r);

// The build's checks (fill, ku, temp_rise, efficiency) in the form of the
// check report's items, appended to checks; when nothing could be built,
// each is not computed with the reason.
void AppendBuildChecks(nlohmann::ordered_json& checks, const magnetics::BuildReport& r);
// The same as rows of the plain check table.
void AppendBuildCheckRows(Rows& rows, const magnetics::BuildReport& r);

// The plain section: core and gap, the maker's figures, the winding table
// in winding order, the fit, losses and temperature, clamp, output
// capacitor, efficiency and the board-side bill.
std::string BuildLines(const magnetics::BuildReport& r);

}  // namespace psr::cli
