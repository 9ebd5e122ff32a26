/*
 * Measures each column over all rows first, then pads the cells to those widths, so the whole
 * table must be at hand before the first line is built.
 */
#include "text_table.hpp"

#include <algorithm>

namespace psr::cli {

std::string Aligned(const Rows& rows) {
  std::vector<std::size_t> width;
  for (const auto& row : rows) {
    if (width.size() < row.size()) width.resize(row.size(), 0);
    for (std::size_t k = 0; k < row.size(); ++k) width[k] = std::max(width[k], row[k].size());
  }
  std::string out;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t k = 0; k < row.size(); ++k) {
      line += row[k];
      if (k + 1 < row.size()) line.append(width[k] - row[k].size() + 2, ' ');
    }
    // For a line of spaces alone, npos + 1 wraps to 0 and the line becomes empty.
    out += line.substr(0, line.find_last_not_of(' ') + 1);
    out += '\n';
  }
  return out;
}

}  // namespace psr::cli
