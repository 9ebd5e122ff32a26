#include "measured_loss_data.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "number_to_text.hpp"

namespace psr::app {
namespace {

using json = nlohmann::json;
using magnetics::LossLevel;
using magnetics::LossRange;
using magnetics::LossTemperature;
using magnetics::MeasuredGrade;
using magnetics::MeasuredLossModel;

// The most a law's cubic may hold: x^p y^q with p + q up to this.
constexpr int kMostSegmentDegree = 3;
// A data file writes its numbers with a point, as JSON does; its messages quote them so.
constexpr NumberFormat kFileFormat{};

// Where a fault of the root object is: the messages name inner entries by
// their path from it ("model", "grades[0] 'N27' temperatures[1]").
constexpr const char* kTheFile = "the file";

struct Fault {
  std::string where;
  std::string what;
};

// One JSON object of the file, read key by key: it must have exactly the
// keys it is opened with, and each read checks its value's kind and bounds.
class Entry {
 public:
  Entry(const json& value, std::string where, std::set<std::string> keys) : value_(value), where_(std::move(where)) {
    if (!value_.is_object()) throw Fault{where_, "is not an object"};
    for (const auto& [key, v] : value_.items()) {
      if (!keys.count(key)) throw Fault{where_, "has the unknown key '" + key.substr(0, 64) + "'"};
    }
    for (const std::string& key : keys) {
      if (!value_.contains(key)) throw Fault{where_, "has no '" + key + "'"};
    }
  }

  std::string Text(const char* key) const {
    const json& v = value_.at(key);
    if (!v.is_string()) throw Fault{where_, std::string(key) + " is not a text"};
    return v.get<std::string>();
  }
  double Number(const char* key) const { return Finite(value_.at(key), key); }
  // A number above low (at or above it when low_allowed).
  double Above(const char* key, double low, bool low_allowed = false) const {
    const double x = Number(key);
    if (!(x > low || (low_allowed && x == low))) {
      throw Fault{where_, std::string(key) + " is " + FloatToStr(x, kFileFormat) + ", not " +
                              (low_allowed ? "at least " : "above ") + FloatToStr(low, kFileFormat)};
    }
    return x;
  }
  std::optional<double> PositiveOrNull(const char* key) const {
    if (value_.at(key).is_null()) return std::nullopt;
    return Above(key, 0);
  }
  std::vector<double> Numbers(const char* key, std::size_t count) const {
    const json& v = value_.at(key);
    if (!v.is_array() || v.size() != count) {
      throw Fault{where_, std::string(key) + " is not an array of " + std::to_string(count) + " numbers"};
    }
    std::vector<double> out;
    for (const json& x : v) out.push_back(Finite(x, key));
    return out;
  }
  // Two numbers, the first below the second (or equal when allowed).
  std::array<double, 2> Span(const char* key, bool equal_allowed = false) const {
    const std::vector<double> v = Numbers(key, 2);
    if (!(v[0] < v[1] || (equal_allowed && v[0] == v[1]))) {
      throw Fault{where_, std::string(key) + " does not run from its low end to its high end"};
    }
    return {v[0], v[1]};
  }
  const json& Array(const char* key) const {
    const json& v = value_.at(key);
    if (!v.is_array() || v.empty()) throw Fault{where_, std::string(key) + " is not an array with entries"};
    return v;
  }
  Entry Object(const char* key, std::set<std::string> keys) const {
    return Entry(value_.at(key), where_ == kTheFile ? key : where_ + " " + key, std::move(keys));
  }
  const std::string& Where() const { return where_; }
  // Names the object in the messages after it: "grades[0] 'N27'".
  void Name(const std::string& name) { where_ += " '" + name + "'"; }

 private:
  double Finite(const json& v, const char* key) const {
    if (!v.is_number()) throw Fault{where_, std::string(key) + " is not a number"};
    const double x = v.get<double>();
    if (!std::isfinite(x)) throw Fault{where_, std::string(key) + " is not a finite number"};
    return x;
  }
  const json& value_;
  std::string where_;
};

std::string Indexed(const std::string& where, const char* key, std::size_t k) {
  return (where.empty() ? "" : where + " ") + key + "[" + std::to_string(k) + "]";
}

LossRange ReadRange(const Entry& level) {
  const Entry r = level.Object("range", {"f_hz", "b_t", "rate_t_per_s", "duty", "flat_max_us", "pv_max_kw_per_m3"});
  const std::array<double, 2> f = r.Span("f_hz");
  const std::array<double, 2> b = r.Span("b_t");
  const std::array<double, 2> rate = r.Span("rate_t_per_s");
  const std::array<double, 2> duty = r.Span("duty", true);
  if (!(f[0] > 0 && b[0] > 0 && rate[0] > 0 && duty[0] > 0 && duty[1] <= 1)) {
    throw Fault{r.Where(), "holds a frequency, flux or rate not above 0, or a duty outside (0, 1]"};
  }
  return {f[0],
          f[1],
          b[0],
          b[1],
          rate[0],
          rate[1],
          duty[0],
          duty[1],
          r.Above("flat_max_us", 0, true),
          r.Above("pv_max_kw_per_m3", 0)};
}

LossLevel ReadLevel(const json& value, const std::string& where, std::size_t terms) {
  const Entry e(value, where, {"h_a_per_m", "rows", "segment", "direction", "relaxation_per_us", "tau_us", "range"});
  LossLevel level;
  const std::array<double, 2> band = e.Span("h_a_per_m", true);
  level.h_min_a_per_m = band[0];
  level.h_max_a_per_m = band[1];
  e.Above("rows", 0);
  level.segment = e.Numbers("segment", terms);
  const std::vector<double> d = e.Numbers("direction", 3);
  level.direction = {d[0], d[1], d[2]};
  level.relaxation_per_us = e.Above("relaxation_per_us", 0, true);
  level.tau_us = e.Above("tau_us", 0);
  level.range = ReadRange(e);
  return level;
}

LossTemperature ReadTemperature(const json& value, const std::string& where, std::size_t terms) {
  const Entry e(value, where, {"t_c", "sine_steinmetz", "levels"});
  LossTemperature temp;
  temp.t_c = e.Number("t_c");
  const Entry s = e.Object("sine_steinmetz", {"k", "alpha", "beta", "f_min_khz", "f_max_khz"});
  temp.sine = {s.Above("k", 0), s.Above("alpha", 0), s.Above("beta", 0), s.Above("f_min_khz", 0),
               s.Above("f_max_khz", 0)};
  const json& levels = e.Array("levels");
  for (std::size_t k = 0; k < levels.size(); ++k) {
    temp.levels.push_back(ReadLevel(levels[k], Indexed(e.Where(), "levels", k), terms));
    if (k > 0 && !(temp.levels[k - 1].h_max_a_per_m < temp.levels[k].h_min_a_per_m)) {
      throw Fault{Indexed(e.Where(), "levels", k), "does not lie above the bias band of the level before it"};
    }
  }
  return temp;
}

MeasuredGrade ReadGrade(const json& value, const std::string& where, std::size_t terms) {
  Entry e(value, where, {"name", "maker", "mu_i", "bsat_25c_mt", "bsat_100c_mt", "source", "temperatures"});
  MeasuredGrade g;
  g.name = e.Text("name");
  if (g.name.empty() || g.name.size() > 64) throw Fault{where, "has an empty name or one above 64 bytes"};
  e.Name(g.name);
  const std::string& named = e.Where();
  g.maker = e.Text("maker");
  g.mu_i = e.Above("mu_i", 1);
  g.bsat_25c_mt = e.PositiveOrNull("bsat_25c_mt");
  g.bsat_100c_mt = e.PositiveOrNull("bsat_100c_mt");
  g.source = e.Text("source");
  const json& temps = e.Array("temperatures");
  for (std::size_t k = 0; k < temps.size(); ++k) {
    g.temperatures.push_back(ReadTemperature(temps[k], Indexed(named, "temperatures", k), terms));
    if (k > 0 && !(g.temperatures[k - 1].t_c < g.temperatures[k].t_c)) {
      throw Fault{Indexed(named, "temperatures", k), "is not warmer than the temperature before it"};
    }
  }
  return g;
}

std::vector<std::array<int, 2>> ReadTerms(const Entry& model) {
  const json& terms = model.Array("segment_terms");
  std::vector<std::array<int, 2>> out;
  std::set<std::array<int, 2>> seen;
  for (const json& t : terms) {
    const bool pair = t.is_array() && t.size() == 2 && t[0].is_number_integer() && t[1].is_number_integer();
    const long long p = pair ? t[0].get<long long>() : -1;
    const long long q = pair ? t[1].get<long long>() : -1;
    if (p < 0 || q < 0 || p + q > kMostSegmentDegree) {
      throw Fault{model.Where(), "segment_terms holds a term that is not [p, q] with p + q from 0 to 3"};
    }
    const std::array<int, 2> term{static_cast<int>(p), static_cast<int>(q)};
    if (!seen.insert(term).second) throw Fault{model.Where(), "segment_terms repeats a term"};
    out.push_back(term);
  }
  return out;
}

}  // namespace

Result<MeasuredLossModel> ParseMeasuredLoss(std::string_view text, std::string_view file) {
  const std::string prefix = std::string(file) + ": ";
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) return Error{prefix + "not valid JSON"};
  try {
    const Entry e(root, kTheFile, {"about", "source", "model", "grades"});
    e.Text("about");
    const Entry source = e.Object("source", {"data_set", "repository", "path", "commit", "licence", "notice"});
    for (const char* key : {"data_set", "repository", "path", "commit", "licence", "notice"}) {
      if (source.Text(key).empty()) throw Fault{source.Where(), std::string(key) + " is empty"};
    }
    const Entry model = e.Object("model", {"rate_ref_t_per_s", "b_ref_t", "main_segment_swing", "segment_terms"});
    MeasuredLossModel m;
    m.rate_ref_t_per_s = model.Above("rate_ref_t_per_s", 0);
    m.b_ref_t = model.Above("b_ref_t", 0);
    m.main_segment_swing = model.Above("main_segment_swing", 0);
    if (m.main_segment_swing > 1) throw Fault{model.Where(), "main_segment_swing is above 1"};
    m.segment_terms = ReadTerms(model);
    const json& grades = e.Array("grades");
    std::set<std::string> names;
    for (std::size_t k = 0; k < grades.size(); ++k) {
      m.grades.push_back(ReadGrade(grades[k], Indexed("", "grades", k), m.segment_terms.size()));
      if (!names.insert(m.grades.back().name).second) {
        throw Fault{Indexed("", "grades", k) + " '" + m.grades.back().name + "'",
                    "repeats the name of an earlier grade"};
      }
    }
    return m;
  } catch (const Fault& fault) {
    return Error{prefix + fault.where + ": " + fault.what};
  } catch (const json::exception& x) {
    return Error{prefix + "not of the tables' form (" + x.what() + ")"};
  }
}

const MeasuredLossModel& BuiltInMeasuredLoss() {
  static const MeasuredLossModel kBuiltIn = [] {
    Result<MeasuredLossModel> parsed = ParseMeasuredLoss(BuiltInMeasuredLossText(), "the built-in loss tables");
    // The built-in text is checked by the tests; it cannot fail here.
    MeasuredLossModel* m = std::get_if<MeasuredLossModel>(&parsed);
    return m ? std::move(*m) : MeasuredLossModel{};
  }();
  return kBuiltIn;
}

std::vector<magnetics::Material> MeasuredMaterials(const magnetics::MeasuredLossModel& model) {
  std::vector<magnetics::Material> materials;
  for (const magnetics::MeasuredGrade& g : model.grades) {
    if (g.temperatures.empty()) continue;
    materials.push_back({g.name, g.mu_i, g.bsat_100c_mt, g.temperatures.back().sine,
                         g.maker + " " + g.name + ": " + g.source +
                             "; core loss: the measured tables of data/measured_core_loss.json (MagNet, MIT License), "
                             "Steinmetz: their sine fit at " +
                             FloatToStr(g.temperatures.back().t_c, NumberFormat{}) + " degC",
                         magnetics::MeasuredLossTables{&model, &g}});
  }
  return materials;
}

}  // namespace psr::app
