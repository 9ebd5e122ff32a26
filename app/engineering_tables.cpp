#include "engineering_tables.hpp"

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace psr::app {
namespace {

using json = nlohmann::json;

struct Fault {
  std::string what;
};

// The object's keys are exactly these; returns it.
const json& Exactly(const json& object, const std::string& where, const std::set<std::string>& keys) {
  if (!object.is_object()) throw Fault{where + " is not an object"};
  for (const auto& [key, value] : object.items()) {
    if (!keys.count(key)) throw Fault{where + " has the unknown key '" + key + "'"};
  }
  for (const std::string& key : keys) {
    if (!object.contains(key)) throw Fault{where + " has no '" + key + "'"};
  }
  return object;
}

double Positive(const json& object, const std::string& where, const char* key) {
  const json& v = object.at(key);
  if (!v.is_number() || !std::isfinite(v.get<double>()) || !(v.get<double>() > 0)) {
    throw Fault{where + " " + key + " is not a positive number"};
  }
  return v.get<double>();
}

void Sourced(const json& row, const std::string& where) {
  if (!row.at("source").is_string() || row.at("source").get<std::string>().empty()) {
    throw Fault{where + " has no source"};
  }
}

// Each row of the array read by read, with its source, in rising order of
// the figure rising returns.
template <typename Row>
std::vector<Row> Rows(const json& root, const char* key, const std::set<std::string>& keys,
                      const std::function<Row(const json&, const std::string&)>& read,
                      const std::function<double(const Row&)>& rising) {
  const json& array = root.at(key);
  if (!array.is_array() || array.empty()) throw Fault{std::string(key) + " is not an array of rows"};
  std::vector<Row> rows;
  for (std::size_t k = 0; k < array.size(); ++k) {
    const std::string where = std::string(key) + "[" + std::to_string(k) + "]";
    Sourced(Exactly(array[k], where, keys), where);
    rows.push_back(read(array[k], where));
    if (rows.size() > 1 && !(rising(rows[rows.size() - 2]) < rising(rows.back()))) {
      throw Fault{where + " is not above the row before it"};
    }
  }
  return rows;
}

template <typename Table>
Result<Table> Parse(std::string_view text, const std::function<Table(const json&)>& read) {
  try {
    return read(json::parse(text));
  } catch (const Fault& fault) {
    return Error{fault.what};
  } catch (const json::exception& e) {
    return Error{std::string("not a table of the expected form (") + e.what() + ")"};
  }
}

magnetics::InsulationTables ReadInsulation(const json& root) {
  using T = magnetics::InsulationTables;
  Exactly(root, "the file",
          {"about", "licence", "pollution_degree", "creepage_basic", "mains_transient", "clearance_transient",
           "clearance_above_30khz", "electric_strength", "reinforced_tape_layers", "reinforced_tape_layers_source",
           "tiw_source"});
  T t;
  t.pollution_degree = root.at("pollution_degree").get<int>();
  t.reinforced_tape_layers = root.at("reinforced_tape_layers").get<int>();
  t.creepage = Rows<T::CreepageRow>(
      root, "creepage_basic", {"v_rms", "group_i_mm", "group_ii_mm", "group_iii_mm", "source"},
      [](const json& r, const std::string& w) {
        return T::CreepageRow{Positive(r, w, "v_rms"), Positive(r, w, "group_i_mm"), Positive(r, w, "group_ii_mm"),
                              Positive(r, w, "group_iii_mm")};
      },
      [](const T::CreepageRow& r) { return r.v_rms; });
  t.transients = Rows<T::TransientRow>(
      root, "mains_transient", {"mains_max_vrms", "transient_v", "source"},
      [](const json& r, const std::string& w) {
        return T::TransientRow{Positive(r, w, "mains_max_vrms"), Positive(r, w, "transient_v")};
      },
      [](const T::TransientRow& r) { return r.mains_max_vrms; });
  const auto clearance = [&](const char* key, const char* voltage) {
    return Rows<T::ClearanceRow>(
        root, key, {voltage, "basic_mm", "reinforced_mm", "source"},
        [voltage](const json& r, const std::string& w) {
          return T::ClearanceRow{Positive(r, w, voltage), Positive(r, w, "basic_mm"), Positive(r, w, "reinforced_mm")};
        },
        [](const T::ClearanceRow& r) { return r.voltage_v; });
  };
  t.clearance_transient = clearance("clearance_transient", "withstand_v");
  t.clearance_above_30khz = clearance("clearance_above_30khz", "peak_v");
  t.electric_strength = Rows<T::StrengthRow>(
      root, "electric_strength", {"mains_max_vrms", "basic_vrms", "reinforced_vrms", "seconds", "source"},
      [](const json& r, const std::string& w) {
        return T::StrengthRow{Positive(r, w, "mains_max_vrms"), Positive(r, w, "basic_vrms"),
                              Positive(r, w, "reinforced_vrms")};
      },
      [](const T::StrengthRow& r) { return r.mains_max_vrms; });
  return t;
}

signoff::StockRatings ReadStock(const json& root) {
  Exactly(root, "the file", {"about", "licence", "ratings"});
  struct Row {
    std::string kind;
    double rating_v;
  };
  signoff::StockRatings stock;
  const json& rows = root.at("ratings");
  if (!rows.is_array()) throw Fault{"ratings is not an array"};
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const std::string where = "ratings[" + std::to_string(k) + "]";
    Sourced(Exactly(rows[k], where, {"kind", "rating_v", "source"}), where);
    const std::string kind = rows[k].at("kind").get<std::string>();
    std::vector<double>* list = kind == "schottky"        ? &stock.schottky_v
                                : kind == "fast_recovery" ? &stock.fast_recovery_v
                                : kind == "switch"        ? &stock.switch_v
                                                          : nullptr;
    if (!list) throw Fault{where + " has the unknown kind '" + kind + "'"};
    const double rating = Positive(rows[k], where, "rating_v");
    if (!list->empty() && !(list->back() < rating)) throw Fault{where + " is not above its kind's row before it"};
    list->push_back(rating);
  }
  return stock;
}

// The parsed table, or an empty one (the built-in texts are checked by the
// tests; they cannot fail here).
template <typename Table>
Table OrEmpty(Result<Table> parsed) {
  return ErrorOf(parsed) ? Table{} : std::move(ValueOf(parsed));
}

}  // namespace

Result<magnetics::InsulationTables> ParseInsulationTables(std::string_view text) {
  return Parse<magnetics::InsulationTables>(text, ReadInsulation);
}

Result<signoff::StockRatings> ParseStockRatings(std::string_view text) {
  return Parse<signoff::StockRatings>(text, ReadStock);
}

const magnetics::InsulationTables& BuiltInInsulationTables() {
  static const magnetics::InsulationTables kTables = OrEmpty(ParseInsulationTables(BuiltInInsulationTablesText()));
  return kTables;
}

const signoff::StockRatings& BuiltInStockRatings() {
  static const signoff::StockRatings kStock = OrEmpty(ParseStockRatings(BuiltInStockRatingsText()));
  return kStock;
}

}  // namespace psr::app
