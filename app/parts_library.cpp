#include "parts_library.hpp"

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

#include "library_bounds.hpp"
#include "measured_loss_data.hpp"
#include "number_to_text.hpp"
#include "strict_json.hpp"

namespace psr::app {

std::string_view BuiltInPartsLibraryText();  // defined in the generated source

namespace {

using magnetics::Core;
using magnetics::Material;
using magnetics::PartsLibrary;
using magnetics::Wire;
using magnetics::WireKind;
using json = nlohmann::json;

constexpr std::size_t kMaxNameBytes = 64;
// The largest figure any entry may hold: far above every part of this power
// range, low enough that no product of two figures overflows.
constexpr double kLargestFigure = 1e6;
// A library file writes its numbers with a point, as JSON does; its messages quote them so.
constexpr NumberFormat kFileFormat{};

// Why an entry may not take the name that its setting gives its own choice
// of a part ("auto", "first"): no build could name it.
std::string ReservedName(const std::string& name, const char* setting) {
  return "has the name '" + name + "', which the setting " + setting +
         " keeps for its own choice: no build could name it";
}

// An entry's fault, thrown inside the parser and caught at its top.
struct Fault {
  std::string where;
  std::string what;
};

// A key or name of the file as a message quotes it: its first bytes, with
// control characters shown as '?'.
std::string Escape(const std::string& text) {
  std::string out;
  for (const char c : text.substr(0, kMaxNameBytes)) out += (static_cast<unsigned char>(c) < 0x20 ? '?' : c);
  return out;
}

// A place in the file as the messages name it: "the file", "cores[3]",
// "materials[0] steinmetz".
std::string PlaceText(const JsonPlace& place) {
  if (place.empty()) return "the file";
  std::string where;
  for (const JsonStep& step : place) {
    if (const std::size_t* index = std::get_if<std::size_t>(&step)) {
      where += '[' + std::to_string(*index) + ']';
    } else {
      if (!where.empty()) where += ' ';
      where += Escape(std::get<std::string>(step));
    }
  }
  return where;
}

class EntryReader {
 public:
  // keys: those every entry has; optional: those it may have besides.
  EntryReader(const json& entry, std::string where, std::set<std::string> keys, std::set<std::string> optional = {})
      : entry_(entry), where_(std::move(where)), keys_(std::move(keys)) {
    if (!entry_.is_object()) throw Fault{where_, "is not an object"};
    for (const auto& [key, value] : entry_.items()) {
      if (!keys_.count(key) && !optional.count(key)) throw Fault{where_, "has the unknown key '" + Escape(key) + "'"};
    }
    for (const std::string& key : keys_) {
      if (!entry_.contains(key)) throw Fault{where_, "has no '" + key + "'"};
    }
  }

  std::string Name() {
    const std::string name = Label("name");
    where_ += " '" + name + "'";
    return name;
  }
  // A text that names something: not empty, at most 64 bytes, no control character.
  std::string Label(const char* key) const {
    const std::string text = String(key);
    if (text.empty()) throw Fault{where_, "has an empty " + std::string(key)};
    if (text.size() > kMaxNameBytes) throw Fault{where_, "has a " + std::string(key) + " longer than 64 bytes"};
    for (const char c : text) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
        throw Fault{where_, "has a control character in its " + std::string(key)};
      }
    }
    return text;
  }
  // A label, or nothing when the key is absent or null.
  std::optional<std::string> OptionalLabel(const char* key) const {
    if (!Has(key) || entry_.at(key).is_null()) return std::nullopt;
    if (!entry_.at(key).is_string()) throw Fault{where_, std::string(key) + " is not a text or null"};
    return Label(key);
  }
  bool Has(const char* key) const { return entry_.contains(key); }
  std::string String(const char* key) const {
    const json& v = entry_.at(key);
    if (!v.is_string()) throw Fault{where_, std::string(key) + " is not a text"};
    return v.get<std::string>();
  }
  // A figure > 0, finite and not absurdly large; library_bounds.hpp holds
  // what it must be besides.
  double Positive(const char* key, double at_most = kLargestFigure) const {
    const json& v = entry_.at(key);
    if (!v.is_number()) throw Fault{where_, std::string(key) + " is not a number"};
    const double x = v.get<double>();
    if (!std::isfinite(x)) throw Fault{where_, std::string(key) + " is not a finite number"};
    if (!(x > 0 && x <= at_most)) {
      throw Fault{where_, std::string(key) + " is " + FloatToStr(x, kFileFormat) + ", not in (0, " +
                              FloatToStr(at_most, kFileFormat) + "]"};
    }
    return x;
  }
  const json& At(const char* key) const { return entry_.at(key); }
  const std::string& Where() const { return where_; }

 private:
  const json& entry_;
  std::string where_;
  std::set<std::string> keys_;
};

// What a library made from the MAS data set adds to a core, each optional:
// the family, the smallest cross-section (never above Ae, a mean of the
// path's sections) and the MAS names of the shape and of its coil former.
const std::set<std::string> kMasCoreKeys = {"family", "amin_mm2", "mas_shape", "mas_bobbin"};

void ReadMasFields(const EntryReader& r, Core& c) {
  if (r.Has("family")) c.family = r.Label("family");
  if (r.Has("amin_mm2")) c.amin_mm2 = r.Positive("amin_mm2");
  c.mas_shape = r.OptionalLabel("mas_shape");
  c.mas_bobbin = r.OptionalLabel("mas_bobbin");
}

Core ReadCore(const json& entry, const std::string& where) {
  EntryReader r(
      entry, where,
      {"name", "ae_mm2", "le_mm", "ve_mm3", "aw_mm2", "breadth_mm", "height_mm", "mlt_mm", "surface_cm2", "source"},
      kMasCoreKeys);
  Core c;
  c.name = r.Name();
  c.ae_mm2 = r.Positive("ae_mm2");
  c.le_mm = r.Positive("le_mm");
  c.ve_mm3 = r.Positive("ve_mm3");
  c.aw_mm2 = r.Positive("aw_mm2");
  c.breadth_mm = r.Positive("breadth_mm");
  c.height_mm = r.Positive("height_mm");
  c.mlt_mm = r.Positive("mlt_mm");
  c.surface_cm2 = r.Positive("surface_cm2");
  c.source = r.String("source");
  ReadMasFields(r, c);
  if (IsReservedCoreName(c.name)) throw Fault{r.Where(), ReservedName(c.name, "core")};
  // The library's wires are not all known yet: LoadPartsLibrary checks the fit of the thinnest.
  if (const LibraryBound* broken = BrokenBy(c, LibraryFacts{})) throw Fault{r.Where(), BrokenBound(*broken)};
  return c;
}

Material ReadMaterial(const json& entry, const std::string& where) {
  EntryReader r(entry, where, {"name", "mu_i", "bsat_100c_mt", "steinmetz", "source"});
  Material m;
  m.name = r.Name();
  m.mu_i = r.Positive("mu_i");
  // A grade whose saturation at 100 degC is not published holds null.
  if (!r.At("bsat_100c_mt").is_null()) m.bsat_100c_mt = r.Positive("bsat_100c_mt");
  m.source = r.String("source");
  EntryReader s(r.At("steinmetz"), r.Where() + " steinmetz", {"k", "alpha", "beta", "f_min_khz", "f_max_khz"});
  m.steinmetz = {s.Positive("k"), s.Positive("alpha"), s.Positive("beta"), s.Positive("f_min_khz"),
                 s.Positive("f_max_khz")};
  if (IsReservedMaterialName(m.name)) throw Fault{r.Where(), ReservedName(m.name, "material")};
  if (const LibraryBound* broken = BrokenBy(m, LibraryFacts{})) throw Fault{r.Where(), BrokenBound(*broken)};
  return m;
}

Wire ReadWire(const json& entry, const std::string& where) {
  EntryReader r(entry, where, {"name", "diameter_mm", "grade1_mm", "grade2_mm", "awg", "kind", "source"}, {"mas_wire"});
  Wire w;
  w.name = r.Name();
  w.diameter_mm = r.Positive("diameter_mm");
  w.grade1_mm = r.Positive("grade1_mm");
  w.grade2_mm = r.Positive("grade2_mm");
  const json& awg = r.At("awg");
  if (!awg.is_null()) {
    if (!awg.is_number_integer() || awg.get<long long>() < 0 || awg.get<long long>() > 56) {
      throw Fault{r.Where(), "awg is not null or a whole number from 0 to 56"};
    }
    w.awg = static_cast<int>(awg.get<long long>());
  }
  const std::string kind = r.String("kind");
  if (kind != "enamel" && kind != "tiw") throw Fault{r.Where(), "kind is not 'enamel' or 'tiw'"};
  w.kind = kind == "enamel" ? WireKind::Enamel : WireKind::TripleInsulated;
  w.source = r.String("source");
  w.mas_wire = r.OptionalLabel("mas_wire");
  if (const LibraryBound* broken = BrokenBy(w, LibraryFacts{})) throw Fault{r.Where(), BrokenBound(*broken)};
  return w;
}

template <typename Part>
void ReadArray(const json& root, const char* key, std::vector<Part>& out,
               const std::function<Part(const json&, const std::string&)>& read) {
  if (!root.contains(key)) return;
  const json& array = root.at(key);
  if (!array.is_array()) throw Fault{key, "is not an array"};
  if (array.size() > kMaxEntries) throw Fault{key, "has more than 10000 entries"};
  std::set<std::string> names;
  for (std::size_t k = 0; k < array.size(); ++k) {
    Part part = read(array[k], std::string(key) + "[" + std::to_string(k) + "]");
    if (!names.insert(part.name).second) {
      throw Fault{std::string(key) + "[" + std::to_string(k) + "] '" + part.name + "'",
                  "repeats a name of an earlier entry"};
    }
    out.push_back(std::move(part));
  }
}

template <typename Part>
void Overlay(std::vector<Part>& base, const std::vector<Part>& user) {
  for (const Part& part : user) {
    auto same = std::find_if(base.begin(), base.end(), [&](const Part& b) { return b.name == part.name; });
    if (same != base.end())
      *same = part;
    else
      base.push_back(part);
  }
}

}  // namespace

Result<PartsLibrary> ParsePartsLibrary(std::string_view text, std::string_view file) {
  const std::string prefix = std::string(file) + ": ";
  if (text.size() > kMaxLibraryBytes) return Error{prefix + "is larger than 4 MiB"};
  if (JsonNesting(text) > kMaxNesting) return Error{prefix + "nests objects and arrays more than 8 deep"};
  try {
    std::variant<json, JsonFault> read = ReadStrictJson(text);
    if (const JsonFault* fault = std::get_if<JsonFault>(&read)) {
      if (fault->kind == JsonFault::Kind::Syntax) return Error{prefix + "not valid JSON (" + fault->syntax + ")"};
      throw Fault{PlaceText(fault->place), "repeats the key '" + Escape(fault->key) + "'"};
    }
    const json& root = std::get<json>(read);
    if (!root.is_object()) throw Fault{"the file", "is not a JSON object"};
    for (const auto& [key, value] : root.items()) {
      if (key != "cores" && key != "materials" && key != "wires" && key != "about" && key != "licence") {
        throw Fault{"the file", "has the unknown key '" + Escape(key) + "'"};
      }
    }
    // The notice of the data a library is made from, which stays with the file.
    if (root.contains("licence") && !root.at("licence").is_string()) throw Fault{"licence", "is not a text"};
    PartsLibrary lib;
    ReadArray<Core>(root, "cores", lib.cores, ReadCore);
    ReadArray<Material>(root, "materials", lib.materials, ReadMaterial);
    ReadArray<Wire>(root, "wires", lib.wires, ReadWire);
    return lib;
  } catch (const Fault& fault) {
    return Error{prefix + fault.where + ": " + fault.what};
  } catch (const json::exception& e) {
    return Error{prefix + "not valid JSON (" + e.what() + ")"};
  } catch (const std::exception& e) {
    return Error{prefix + e.what()};
  }
}

PartsLibrary MergeParts(PartsLibrary base, const PartsLibrary& user) {
  Overlay(base.cores, user.cores);
  Overlay(base.materials, user.materials);
  Overlay(base.wires, user.wires);
  return base;
}

const PartsLibrary& BuiltInPartsLibrary() {
  static const PartsLibrary kBuiltIn = [] {
    Result<PartsLibrary> parsed = ParsePartsLibrary(BuiltInPartsLibraryText(), "the built-in parts library");
    // The built-in text is checked by the tests; it cannot fail here.
    if (ErrorOf(parsed)) return PartsLibrary{};
    // The measured grades follow the file's, which stay first.
    PartsLibrary lib = std::move(ValueOf(parsed));
    for (Material& m : MeasuredMaterials(BuiltInMeasuredLoss())) lib.materials.push_back(std::move(m));
    return lib;
  }();
  return kBuiltIn;
}

Result<PartsLibrary> LoadPartsLibrary(std::string_view user_text, std::string_view file) {
  Result<PartsLibrary> user = ParsePartsLibrary(user_text, file);
  if (ErrorOf(user)) return user;
  PartsLibrary merged = MergeParts(BuiltInPartsLibrary(), ValueOf(user));
  // The bounds that read the whole library, on the user's cores.
  const LibraryFacts facts = FactsOf(merged);
  const std::vector<magnetics::Core>& cores = ValueOf(user).cores;
  for (std::size_t k = 0; k < cores.size(); ++k) {
    if (const LibraryBound* broken = BrokenBy(cores[k], facts)) {
      return Error{std::string(file) + ": cores[" + std::to_string(k) + "] '" + cores[k].name +
                   "': " + BrokenBound(*broken)};
    }
  }
  return merged;
}

}  // namespace psr::app
