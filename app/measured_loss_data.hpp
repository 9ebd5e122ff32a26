// The measured core-loss tables as a data file: data/measured_core_loss.json,
// written by tools/measured_core_loss.py from the MagNet measurements and
// compiled in, so that the browser needs no file.
//
// The form: one JSON object with "about", "source" (the data set, its
// repository, path, commit, licence and notice), "model" (the references of
// the law and its terms) and "grades", each grade with its published figures
// and, for each measured temperature, its sine Steinmetz fit and its bias
// levels. Every object has exactly its keys; a missing, unknown, misplaced or
// absurd entry is an error that names the file and the entry.
#pragma once

#include <string_view>
#include <vector>

#include "measured_loss.hpp"
#include "result.hpp"

namespace psr::app {

// Reads a tables text; file names it in the messages ("FILE: where: what").
// Never throws.
Result<magnetics::MeasuredLossModel> ParseMeasuredLoss(std::string_view text, std::string_view file);

// The built-in tables, parsed once from the compiled-in text.
const magnetics::MeasuredLossModel& BuiltInMeasuredLoss();
std::string_view BuiltInMeasuredLossText();

// The model's grades as materials of the parts library, each named by its
// grade and pointing at its tables (which must outlive them), with the
// grade's mu_i and Bsat, and its sine fit at the hottest temperature
// measured as its Steinmetz figure.
std::vector<magnetics::Material> MeasuredMaterials(const magnetics::MeasuredLossModel& model);

}  // namespace psr::app
