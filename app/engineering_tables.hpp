// The engineering tables the build's checks read, compiled in from their
// data files: the insulation rows of IEC 62368-1
// (data/insulation_iec62368.json) and the stock component ratings
// (data/stock_ratings.json). Each file's rows carry their sources, which the
// reader checks are there and leaves in the file.
#pragma once

#include <string>
#include <string_view>

#include "insulation.hpp"
#include "result.hpp"
#include "stock_ratings.hpp"

namespace psr::app {

// A table's text read, or the first fault found: a missing or unknown key,
// a row without its source, a figure not positive, rows out of order.
Result<magnetics::InsulationTables> ParseInsulationTables(std::string_view text);
Result<signoff::StockRatings> ParseStockRatings(std::string_view text);

// The built-in tables, parsed once (the tests hold that they parse).
const magnetics::InsulationTables& BuiltInInsulationTables();
const signoff::StockRatings& BuiltInStockRatings();
std::string_view BuiltInInsulationTablesText();
std::string_view BuiltInStockRatingsText();

}  // namespace psr::app
