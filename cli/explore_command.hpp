// psr-calc's explore and --merge-fronts: the answer's text, JSON Lines with
// --json, else the front as a table and the summary; the time taken and,
// on a terminal, the progress go to standard error.
#pragma once

#include <string>
#include <vector>

#include "options.hpp"
#include "result.hpp"
#include "session.hpp"
#include "words.hpp"

namespace psr::cli {

// explore after the words, from the parameters; or the usage error.
Result<std::string> ExploreText(const Options& o, const app::ParameterSet& base,
                                const std::vector<app::Action>& actions);

// The answers in the files of the words merged into one; or the usage error.
Result<std::string> MergedFrontsText(const Options& o);

}  // namespace psr::cli
