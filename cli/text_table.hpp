// Rows of texts as a table of left-aligned columns, the form of every plain
// section of psr-calc's answer.
#pragma once

#include <string>
#include <vector>

namespace psr::cli {

using Rows = std::vector<std::vector<std::string>>;

// Left-aligned columns two spaces apart; the last column is not padded and
// no line ends in spaces.
std::string Aligned(const Rows& rows);

}  // namespace psr::cli
