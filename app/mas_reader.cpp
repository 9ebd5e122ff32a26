#include "mas_reader.hpp"

#include <cmath>
#include <variant>

#include <nlohmann/json.hpp>

#include "extended.hpp"
#include "line_escape.hpp"
#include "mas_magnetic.hpp"
#include "number_to_text.hpp"
#include "strict_json.hpp"
#include "text_to_number.hpp"
#include "winding.hpp"

namespace psr::app {
namespace {

using json = nlohmann::json;
using magnetics::PartsLibrary;
using magnetics::Wire;

// The paths of a document that the reader uses; the rest is read and dropped.
const std::vector<std::string> kKept = {
    "inputs.designRequirements.topology",
    "inputs.designRequirements.magnetizingInductance",
    "magnetic.core.functionalDescription",
    "magnetic.coil.functionalDescription",
};
// A text quoted in a message is cut after this many characters.
constexpr std::size_t kQuoted = 40;
// The topologies read as a flyback: the schema's, and the name MAS's own examples still write.
constexpr const char* kFlyback = "flybackConverter";
constexpr const char* kFlybackBefore = "Flyback";
// An IEC 60317 round enamelled wire's MAS name: "Round <conductor mm> - Grade <1, 2, 3>".
constexpr std::string_view kRoundPrefix = "Round ";
constexpr std::string_view kGradeInfix = " - Grade ";
constexpr double kMetresPerMm = 1e-3;

// Why the document is refused, thrown inside the reader and caught at its top.
struct Fault {
  std::string message;
};

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  quoted += EscapeForLine(text, kQuoted);
  quoted += '\'';
  return quoted;
}

// A value of the document where it was found, with its entry's name
// ("magnetic.coil.functionalDescription[1].wire"); absent when the document
// has none there.
class Node {
 public:
  Node(const json* value, std::string entry) : value_(value), entry_(std::move(entry)) {}

  bool Given() const { return value_ != nullptr; }
  const json& Value() const { return *value_; }
  // The member, absent when this is no object or has no such key.
  Node Member(const char* key) const {
    const bool has = value_ && value_->is_object() && value_->contains(key);
    return {has ? &value_->at(key) : nullptr, entry_.empty() ? key : entry_ + "." + key};
  }
  // The member, which the document must have.
  Node Required(const char* key) const {
    Object();
    Node member = Member(key);
    if (!member.Given()) throw Fault{"entry '" + member.entry_ + "' is missing"};
    return member;
  }
  [[noreturn]] void Refuse(const std::string& what) const { throw Fault{"entry '" + entry_ + "' " + what}; }
  // Refuses the text this holds, quoted: "entry 'NAME': 'TEXT' what".
  [[noreturn]] void RefuseText(const std::string& text, const std::string& what) const {
    throw Fault{"entry '" + entry_ + "': " + Quoted(text) + " " + what};
  }

  const json& Object() const {
    if (!value_->is_object()) Refuse("is not an object");
    return *value_;
  }
  std::vector<Node> Array() const {
    if (!value_->is_array()) Refuse("is not an array");
    std::vector<Node> elements;
    for (std::size_t k = 0; k < value_->size(); ++k) {
      elements.emplace_back(&value_->at(k), entry_ + "[" + std::to_string(k) + "]");
    }
    return elements;
  }
  std::string Text() const {
    if (!value_->is_string()) Refuse("is not a text");
    return value_->get<std::string>();
  }
  // A part named by a text, or by an object's "name".
  std::string Name() const {
    if (value_->is_object()) return Required("name").Text();
    if (!value_->is_string()) Refuse("is not a text or an object with a name");
    return Text();
  }
  // A number above 0 and at most at_most.
  double Positive(double at_most) const {
    if (!value_->is_number()) Refuse("is not a number");
    const double x = value_->get<double>();
    if (!(x > 0 && x <= at_most)) {
      Refuse("is " + FloatToStr(x, NumberFormat{}) + ", not in (0, " + FloatToStr(at_most, NumberFormat{}) + "]");
    }
    return x;
  }
  // A whole number from 1 to most, written as an integer or as a number without a fraction.
  int Whole(int most) const {
    const std::string rule = "is not a whole number from 1 to " + std::to_string(most);
    if (!value_->is_number()) Refuse(rule);
    if (value_->is_number_float()) {
      const double x = value_->get<double>();
      if (!(std::floor(x) == x && x >= 1 && x <= most)) Refuse(rule);
      return static_cast<int>(x);
    }
    if (value_->is_number_unsigned()) {
      const auto n = value_->get<unsigned long long>();
      if (!(n >= 1 && n <= static_cast<unsigned long long>(most))) Refuse(rule);
      return static_cast<int>(n);
    }
    const auto n = value_->get<long long>();
    if (!(n >= 1 && n <= most)) Refuse(rule);
    return static_cast<int>(n);
  }
  const std::string& Entry() const { return entry_; }

 private:
  const json* value_;
  std::string entry_;
};

// The entry of a place in the document: "magnetic.coil", "...[1]".
std::string PlaceText(const JsonPlace& place) {
  std::string entry;
  for (const JsonStep& step : place) {
    if (const std::size_t* index = std::get_if<std::size_t>(&step)) {
      entry += '[';
      entry += std::to_string(*index);
      entry += ']';
    } else {
      if (!entry.empty()) entry += '.';
      entry += std::get<std::string>(step);
    }
  }
  return entry;
}

void ReadRequirements(const Node& requirements, MasTransformer& t) {
  if (!requirements.Given()) return;
  const Node topology = requirements.Member("topology");
  if (topology.Given()) {
    const std::string name = topology.Text();
    if (name != kFlyback && name != kFlybackBefore) {
      topology.RefuseText(name, "is not a flyback: a PSR flyback's transformer is read, as " + std::string(kFlyback));
    }
  }
  const Node inductance = requirements.Member("magnetizingInductance");
  if (inductance.Given() && inductance.Object().contains("nominal")) {
    constexpr double kLargestInductance_h = 1e3;  // far beyond any flyback's primary
    t.lp_h = inductance.Member("nominal").Positive(kLargestInductance_h);
  }
}

// The centre leg's ground gap: a subtractive gap without coordinates, or
// at x = 0 (and z = 0), the centre of the centre leg.
bool OnTheCentreLeg(const Node& gap) {
  const Node at = gap.Member("coordinates");
  if (!at.Given()) return true;
  const std::vector<Node> xyz = at.Array();
  for (std::size_t k = 0; k < xyz.size(); ++k) {
    if (!xyz[k].Value().is_number()) xyz[k].Refuse("is not a number");
    if (k != 1 && xyz[k].Value().get<double>() != 0) return false;
  }
  return true;
}

void ReadCore(const Node& core, const PartsLibrary& lib, MasTransformer& t) {
  core.Object();
  const Node shape = core.Required("shape");
  const std::string name = shape.Name();
  for (const magnetics::Core& c : lib.cores) {
    if (c.mas_shape == name && !t.core) t.core = &c;
  }
  for (const magnetics::Core& c : lib.cores) {
    if (c.name == name && !t.core) t.core = &c;
  }
  if (!t.core) shape.RefuseText(name, "is no core of the parts library, by its MAS shape or its name");
  const Node stacks = core.Member("numberStacks");
  if (stacks.Given() && !(stacks.Value().is_number() && stacks.Value().get<double>() == 1)) {
    stacks.Refuse("is not 1: one core set is built");
  }
  const Node material = core.Member("material");
  if (material.Given()) {
    t.material_name = material.Name();
    for (const magnetics::Material& m : lib.materials) {
      if (m.name == t.material_name) t.material = &m;
    }
  }
  t.gap_mm = 0;
  const Node gapping = core.Member("gapping");
  if (!gapping.Given()) return;
  for (const Node& gap : gapping.Array()) {
    gap.Object();
    const std::string type = gap.Member("type").Given() ? gap.Member("type").Text() : "subtractive";
    if (type == "residual") continue;  // the mating faces, which the build leaves out
    if (type == "additive") gap.Refuse("is a spacer, a gap in every leg: only the centre leg's ground gap is built");
    if (type != "subtractive") gap.Member("type").Refuse("is not subtractive, residual or additive");
    if (!OnTheCentreLeg(gap)) gap.Refuse("is a gap in an outer leg: only the centre leg's ground gap is built");
    const double length_mm = gap.Required("length").Positive(t.core->le_mm * kMetresPerMm) / kMetresPerMm;
    t.gap_mm = t.gap_mm + length_mm;
  }
}

// The conductor of an IEC 60317 enamelled wire's MAS name of grade 1 or 2, mm.
std::optional<double> Grade1Or2Conductor_mm(std::string_view name) {
  const std::size_t infix = name.find(kGradeInfix);
  if (!name.starts_with(kRoundPrefix) || infix == std::string_view::npos) return std::nullopt;
  const std::string_view grade = name.substr(infix + kGradeInfix.size());
  if (grade != "1" && grade != "2") return std::nullopt;
  const std::optional<Extended> d =
      ParseDecimal(name.substr(kRoundPrefix.size(), infix - kRoundPrefix.size()), NumberFormat{});
  if (!d) return std::nullopt;
  unsigned flags = 0;
  return ExtToDouble(*d, flags);
}

const Wire* FindWire(const Node& wire, const PartsLibrary& lib) {
  const std::string name = wire.Name();
  for (const Wire& w : lib.wires) {
    if (w.mas_wire == name) return &w;
  }
  for (const Wire& w : lib.wires) {
    if (w.name == name) return &w;
  }
  if (const std::optional<double> d = Grade1Or2Conductor_mm(name)) {
    for (const Wire& w : lib.wires) {
      if (w.kind == magnetics::WireKind::Enamel && w.diameter_mm == *d) return &w;
    }
  }
  wire.RefuseText(name,
                  "is no wire of the parts library, by its MAS name, its name or an enamelled wire's IEC 60317 name");
}

void ReadWindings(const Node& coil, const PartsLibrary& lib, MasTransformer& t) {
  const std::vector<Node> windings = coil.Array();
  if (windings.empty()) coil.Refuse("has no winding: the first is the primary");
  if (windings.size() == 1) coil.Refuse("has the primary alone: a secondary must follow it");
  if (windings.size() > 3) {
    coil.Refuse("has " + std::to_string(windings.size()) +
                " windings: a PSR flyback's transformer has a primary, a secondary and an auxiliary winding");
  }
  for (const Node& w : windings) {
    w.Object();
    MasWinding read;
    read.name = w.Member("name").Given() ? w.Member("name").Text() : "";
    read.turns = w.Required("numberTurns").Whole(magnetics::kMostTurns);
    read.parallels = w.Required("numberParallels").Whole(magnetics::kMostStrands);
    const Node wire = w.Member("wire");
    read.wire = wire.Given() ? FindWire(wire, lib) : nullptr;
    t.windings.push_back(std::move(read));
  }
  const Node side = windings.front().Required("isolationSide");
  if (side.Text() != "primary") side.RefuseText(side.Text(), "is not primary: the first winding is the primary");
}

}  // namespace

Result<MasTransformer> ReadMas(std::string_view text, const PartsLibrary& library) {
  if (JsonNesting(text) > kMasMaxNesting) return Error{"nests objects and arrays more than 64 deep"};
  std::variant<json, JsonFault> read = ReadStrictJson(text, {&kKept, kMasMostValues});
  if (const JsonFault* fault = std::get_if<JsonFault>(&read)) {
    if (fault->kind == JsonFault::Kind::Syntax) {
      const std::string at = "at byte " + std::to_string(fault->byte);
      return Error{fault->overflow ? "a number beyond the double range " + at : "not valid JSON (" + at + ")"};
    }
    const std::string what = fault->kind == JsonFault::Kind::RepeatedKey
                                 ? "repeats the key " + Quoted(fault->key)
                                 : "holds more than " + std::to_string(kMasMostValues) + " values";
    return Error{fault->place.empty() ? "the document " + what : "entry '" + PlaceText(fault->place) + "' " + what};
  }
  const json& root = std::get<json>(read);
  if (!root.is_object()) return Error{"not a JSON object"};
  try {
    const Node document(&root, "");
    MasTransformer t{nullptr, nullptr, "", 0, std::nullopt, {}};
    ReadRequirements(document.Member("inputs").Member("designRequirements"), t);
    const Node magnetic = document.Required("magnetic");
    ReadCore(magnetic.Required("core").Required("functionalDescription"), library, t);
    ReadWindings(magnetic.Required("coil").Required("functionalDescription"), library, t);
    return t;
  } catch (const Fault& fault) {
    return Error{fault.message};
  }
}

Error MasFileFault(std::string_view file_name, const std::string& reason) {
  return {"MAS file '" + std::string(file_name) + "': " + reason};
}

Result<MasTransformer> ParseMas(std::string_view text, std::string_view file_name, const PartsLibrary& library) {
  Result<MasTransformer> read = ReadMas(text, library);
  if (const Error* error = ErrorOf(read)) return MasFileFault(file_name, error->message);
  return read;
}

Result<std::vector<std::string>> MasWords(const MasTransformer& t, const PartsLibrary& library,
                                          const std::string& material, NumberFormat format) {
  const magnetics::Material* grade = t.material ? t.material : magnetics::FindMaterial(library, material);
  if (!t.lp_h && !grade) {
    return Error{"zLp from the gap needs a grade, and material '" + material + "' is not in the parts library"};
  }
  const double np = t.windings.front().turns;
  const double lp_h = t.lp_h ? *t.lp_h : magnetics::InductanceWithGap_h(*t.core, *grade, np, t.gap_mm);
  std::vector<std::string> words = {"zNp=" + std::to_string(t.windings[0].turns),
                                    "zNs=" + std::to_string(t.windings[1].turns)};
  if (t.windings.size() > 2) words.push_back("zNf=" + std::to_string(t.windings[2].turns));
  words.push_back("zLp=" + FloatToStr(lp_h * 1000, format));
  words.push_back("Ae=" + FloatToStr(t.core->ae_mm2, format));
  words.push_back("core=" + t.core->name);
  if (t.material) words.push_back("material=" + t.material->name);
  if (const magnetics::Wire* secondary = t.windings[1].wire) {
    const bool tiw = secondary->kind == magnetics::WireKind::TripleInsulated;
    words.push_back(std::string("secondary_wire=") + (tiw ? "tiw" : "enamel"));
  }
  return words;
}

magnetics::GivenWires MasGivenWires(const MasTransformer& t) {
  const auto given = [&t](std::size_t k) -> std::optional<magnetics::GivenWire> {
    if (k >= t.windings.size() || !t.windings[k].wire) return std::nullopt;
    return magnetics::GivenWire{t.windings[k].wire, t.windings[k].parallels};
  };
  return {given(0), given(1), given(2)};
}

std::vector<std::string> MasDifferences(const MasTransformer& t, const magnetics::BuildReport& r, NumberFormat format) {
  std::vector<std::string> notes;
  if (!r.reason.empty()) return notes;
  if (!t.material && !t.material_name.empty()) {
    notes.push_back("the grade " + Quoted(t.material_name) + " is not in the parts library; the build's grade " +
                    Quoted(r.material->name) + " is used");
  }
  // Within what the zLp text and the gap's iteration leave.
  constexpr double kSameGapShare = 1e-6;
  if (std::fabs(r.gap_mm - t.gap_mm) > kSameGapShare * t.gap_mm) {
    notes.push_back("the gap is " + FloatToStr(t.gap_mm, format) + " mm in the file, " + FloatToStr(r.gap_mm, format) +
                    " mm in the build, for zLp " +
                    (t.lp_h ? "from the file's magnetizing inductance" : "from the gap"));
  }
  return notes;
}

}  // namespace psr::app
