// The parts library's reader: the built-in file, a user's file over it, and
// broken, unknown, duplicate, absurd and hostile files, each refused with a
// message that names the file and the entry, in bounded time.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "library_entries.hpp"
#include "parts_library.hpp"

namespace psr::app {
namespace {

using magnetics::PartsLibrary;

TEST(PartsLibrary, TheBuiltInLibraryReadsWhole) {
  const Result<PartsLibrary> r = ParsePartsLibrary(BuiltInPartsLibraryText(), "built-in");
  ASSERT_EQ(ErrorOf(r), nullptr) << Message(r);
  EXPECT_GE(ValueOf(r).cores.size(), 15u);
  EXPECT_GE(ValueOf(r).materials.size(), 2u);
  EXPECT_EQ(BuiltInPartsLibrary().cores.size(), ValueOf(r).cores.size());
  for (const auto& core : ValueOf(r).cores) EXPECT_FALSE(core.source.empty()) << core.name;
  for (const auto& m : ValueOf(r).materials) EXPECT_FALSE(m.source.empty()) << m.name;
  for (const auto& w : ValueOf(r).wires) EXPECT_FALSE(w.source.empty()) << w.name;
}

// The built-in library, made from the MAS data set, read as a user's file:
// every core with its family, smallest section and MAS names, every wire
// with its MAS name.
TEST(PartsLibrary, TheLibraryFromMasReadsWithItsFields) {
  std::ifstream in(PSR_BUILT_IN_PARTS_LIBRARY);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const Result<PartsLibrary> r = ParsePartsLibrary(text, "generated");
  ASSERT_EQ(ErrorOf(r), nullptr) << Message(r);
  ASSERT_GE(ValueOf(r).cores.size(), 60u);
  for (const auto& core : ValueOf(r).cores) {
    EXPECT_FALSE(core.family.empty()) << core.name;
    ASSERT_TRUE(core.amin_mm2.has_value()) << core.name;
    EXPECT_LE(*core.amin_mm2, core.ae_mm2) << core.name;
    EXPECT_TRUE(core.mas_shape.has_value()) << core.name;
  }
  for (const auto& wire : ValueOf(r).wires) EXPECT_TRUE(wire.mas_wire.has_value()) << wire.name;
  // Read over the built-in library, the file overrides each of its own rows by name and adds none.
  const Result<PartsLibrary> merged = LoadPartsLibrary(text, "generated");
  ASSERT_EQ(ErrorOf(merged), nullptr) << Message(merged);
  EXPECT_EQ(ValueOf(merged).cores.size(), BuiltInPartsLibrary().cores.size());
  EXPECT_EQ(ValueOf(merged).wires.size(), BuiltInPartsLibrary().wires.size());
}

TEST(PartsLibrary, AUserFileExtendsAndOverridesByName) {
  const std::string user =
      R"({"cores": [)" + kCore + "," + Replace(kCore, R"("X20", "ae_mm2": 30)", R"("RM6", "ae_mm2": 30)") + "]}";
  const Result<PartsLibrary> r = LoadPartsLibrary(user, "mine.json");
  ASSERT_EQ(ErrorOf(r), nullptr) << Message(r);
  const auto& builtin = BuiltInPartsLibrary().cores;
  ASSERT_EQ(ValueOf(r).cores.size(), builtin.size() + 1);
  EXPECT_EQ(ValueOf(r).cores.back().name, "X20");
  for (std::size_t k = 0; k < builtin.size(); ++k) {
    EXPECT_EQ(ValueOf(r).cores[k].name, builtin[k].name);
    EXPECT_EQ(ValueOf(r).cores[k].ae_mm2, builtin[k].name == "RM6" ? 30 : builtin[k].ae_mm2);
  }
  EXPECT_EQ(ValueOf(r).wires.size(), BuiltInPartsLibrary().wires.size());
}

// A core may say its family, its smallest cross-section and its MAS shape
// and former; a file of the form without them reads as before.
TEST(PartsLibrary, ACoresFamilyAminAndMasNamesAreReadWhereGiven) {
  const std::string with = Replace(kCore, R"("source": "test")",
                                   R"("source": "test", "family": "E", "amin_mm2": 27.5, "mas_shape": "E 20/10/6",)"
                                   R"( "mas_bobbin": null)");
  const Result<PartsLibrary> r = ParsePartsLibrary(
      R"({"licence": "l", "cores": [)" + with + "," + Replace(kCore, R"("X20")", R"("X21")") + "]}", "f.json");
  ASSERT_EQ(ErrorOf(r), nullptr) << Message(r);
  const magnetics::Core& given = ValueOf(r).cores[0];
  EXPECT_EQ(given.family, "E");
  EXPECT_EQ(given.amin_mm2, 27.5);
  EXPECT_EQ(given.mas_shape, "E 20/10/6");
  EXPECT_FALSE(given.mas_bobbin.has_value());
  const magnetics::Core& plain = ValueOf(r).cores[1];
  EXPECT_EQ(plain.family, "");
  EXPECT_FALSE(plain.amin_mm2.has_value());
  EXPECT_FALSE(plain.mas_shape.has_value());
}

TEST(PartsLibrary, BadFilesAreRefusedNamingTheFileAndTheEntry) {
  const struct {
    const char* what;
    std::string text;
    std::string error;
  } cases[] = {
      {"not JSON", "{", "f.json: not valid JSON"},
      {"not an object", "[]", "f.json: the file: is not a JSON object"},
      {"unknown top key", R"({"coers": []})", "f.json: the file: has the unknown key 'coers'"},
      {"not an array", R"({"cores": {}})", "f.json: cores: is not an array"},
      {"zero area", R"({"cores": [)" + Replace(kCore, R"("ae_mm2": 30)", R"("ae_mm2": 0)") + "]}",
       "f.json: cores[0] 'X20': ae_mm2 is 0, not in (0, 1000000]"},
      {"negative wire", R"({"wires": [)" + Replace(kWire, R"("diameter_mm": 0.2)", R"("diameter_mm": -0.2)") + "]}",
       "f.json: wires[0] 'W': diameter_mm is -0.2, not in (0, 1000000]"},
      {"overflowing figure", R"({"cores": [)" + Replace(kCore, R"("le_mm": 40)", R"("le_mm": 1e999)") + "]}",
       "f.json: not valid JSON ([json.exception.out_of_range.406] number overflow parsing '1e999')"},
      {"text for a number", R"({"cores": [)" + Replace(kCore, R"("le_mm": 40)", R"("le_mm": "40")") + "]}",
       "f.json: cores[0] 'X20': le_mm is not a number"},
      {"missing key", R"({"cores": [)" + Replace(kCore, R"("mlt_mm": 35, )", "") + "]}",
       "f.json: cores[0]: has no 'mlt_mm'"},
      {"unknown key", R"({"cores": [)" + Replace(kCore, R"("mlt_mm": 35,)", R"("mlt_mm": 35, "colour": 1,)") + "]}",
       "f.json: cores[0]: has the unknown key 'colour'"},
      {"family not a text",
       R"({"cores": [)" + Replace(kCore, R"("mlt_mm": 35,)", R"("mlt_mm": 35, "family": 1,)") + "]}",
       "f.json: cores[0] 'X20': family is not a text"},
      {"long MAS name",
       R"({"cores": [)" +
           Replace(kCore, R"("mlt_mm": 35,)", R"("mlt_mm": 35, "mas_shape": ")" + std::string(65, 'x') + R"(",)") +
           "]}",
       "f.json: cores[0] 'X20': has a mas_shape longer than 64 bytes"},
      {"duplicate", R"({"cores": [)" + kCore + "," + kCore + "]}",
       "f.json: cores[1] 'X20': repeats a name of an earlier entry"},
      {"long name", R"({"cores": [)" + Replace(kCore, R"("X20")", "\"" + std::string(65, 'x') + "\"") + "]}",
       "f.json: cores[0]: has a name longer than 64 bytes"},
      {"empty name", R"({"cores": [)" + Replace(kCore, R"("X20")", R"("")") + "]}",
       "f.json: cores[0]: has an empty name"},
      {"volume unlike area x length",
       R"({"cores": [)" + Replace(kCore, R"("ve_mm3": 1200)", R"("ve_mm3": 2000)") + "]}",
       "f.json: cores[0] 'X20': ve_mm3 must lie within 5 % of ae_mm2 x le_mm"},
      {"bobbin larger than window", R"({"cores": [)" + Replace(kCore, R"("height_mm": 3)", R"("height_mm": 5)") + "]}",
       "f.json: cores[0] 'X20': breadth_mm x height_mm must not exceed aw_mm2"},
      {"steinmetz range", R"({"materials": [)" + Replace(kMaterial, R"("f_max_khz": 200)", R"("f_max_khz": 10)") + "]}",
       "f.json: materials[0] 'M': steinmetz f_min_khz must be below f_max_khz"},
      {"steinmetz exponent", R"({"materials": [)" + Replace(kMaterial, R"("beta": 2.5)", R"("beta": 9)") + "]}",
       "f.json: materials[0] 'M': steinmetz beta must lie from 1 to 5"},
      {"wire grades", R"({"wires": [)" + Replace(kWire, R"("grade1_mm": 0.226)", R"("grade1_mm": 0.1)") + "]}",
       "f.json: wires[0] 'W': diameter_mm, grade1_mm and grade2_mm must rise in that order"},
      {"wire kind", R"({"wires": [)" + Replace(kWire, R"("kind": "enamel")", R"("kind": "litz")") + "]}",
       "f.json: wires[0] 'W': kind is not 'enamel' or 'tiw'"},
      {"awg", R"({"wires": [)" + Replace(kWire, R"("awg": 32)", R"("awg": 32.5)") + "]}",
       "f.json: wires[0] 'W': awg is not null or a whole number from 0 to 56"},
      // A JSON reader keeps one of two values of a key; the file is refused instead.
      {"repeated key", R"({"cores": [)" + Replace(kCore, R"("ae_mm2": 30)", R"("ae_mm2": 0, "ae_mm2": 30)") + "]}",
       "f.json: cores[0]: repeats the key 'ae_mm2'"},
      {"repeated key in a second entry",
       R"({"wires": [)" + kWire + "," + Replace(kWire, R"("awg": 32)", R"("awg": 32, "awg": 30)") + "]}",
       "f.json: wires[1]: repeats the key 'awg'"},
      {"repeated steinmetz key",
       R"({"materials": [)" + Replace(kMaterial, R"("k": 1e-6)", R"("k": 1e-6, "k": 1)") + "]}",
       "f.json: materials[0] steinmetz: repeats the key 'k'"},
      {"repeated array", R"({"cores": [], "cores": [)" + kCore + "]}", "f.json: the file: repeats the key 'cores'"},
      {"deep nesting", std::string(100000, '[') + std::string(100000, ']'),
       "f.json: nests objects and arrays more than 8 deep"},
      // The fields a library made from MAS adds, each optional and checked when given.
      {"smallest section zero",
       R"({"cores": [)" + Replace(kCore, R"("ae_mm2": 30)", R"("ae_mm2": 30, "amin_mm2": 0)") + "]}",
       "f.json: cores[0] 'X20': amin_mm2 is 0, not in (0, 1000000]"},
      {"empty family", R"({"cores": [)" + Replace(kCore, R"("ae_mm2": 30)", R"("ae_mm2": 30, "family": "")") + "]}",
       "f.json: cores[0] 'X20': has an empty family"},
      {"MAS shape no text",
       R"({"cores": [)" + Replace(kCore, R"("ae_mm2": 30)", R"("ae_mm2": 30, "mas_shape": 5)") + "]}",
       "f.json: cores[0] 'X20': mas_shape is not a text or null"},
      {"MAS former with a line break",
       R"({"cores": [)" + Replace(kCore, R"("ae_mm2": 30)", R"("ae_mm2": 30, "mas_bobbin": "a\nb")") + "]}",
       "f.json: cores[0] 'X20': has a control character in its mas_bobbin"},
      {"MAS wire too long",
       R"({"wires": [)" + Replace(kWire, R"("awg": 32)", R"("awg": 32, "mas_wire": ")" + std::string(65, 'w') + "\"") +
           "]}",
       "f.json: wires[0] 'W': has a mas_wire longer than 64 bytes"},
      {"a new field on a material",
       R"({"materials": [)" + Replace(kMaterial, R"("mu_i": 2000)", R"("mu_i": 2000, "family": "F")") + "]}",
       "f.json: materials[0]: has the unknown key 'family'"},
      {"licence no text", R"({"licence": ["Apache"]})", "f.json: licence: is not a text"},
  };
  for (const auto& c : cases) {
    const Result<PartsLibrary> r = LoadPartsLibrary(c.text, "f.json");
    EXPECT_NE(ErrorOf(r), nullptr) << c.what;
    EXPECT_EQ(Message(r).substr(0, c.error.size()), c.error) << c.what << ": " << Message(r);
  }
}

// Every figure of every kind of entry, at zero, below zero and above its
// bound, is refused by name: no size, grade or coefficient slips through.
TEST(PartsLibrary, EveryFigureOutOfItsRangeIsRefusedByName) {
  const struct {
    const char* array;
    const std::string& entry;
    const char* where;
    const char* key;
    const char* value;  // as the entry holds it
    const char* bound;  // the largest figure allowed
  } figures[] = {
      {"cores", kCore, "cores[0] 'X20'", "ae_mm2", "30", "1000000"},
      {"cores", kCore, "cores[0] 'X20'", "le_mm", "40", "1000000"},
      {"cores", kCore, "cores[0] 'X20'", "ve_mm3", "1200", "1000000"},
      {"cores", kCore, "cores[0] 'X20'", "aw_mm2", "40", "1000000"},
      {"cores", kCore, "cores[0] 'X20'", "breadth_mm", "10", "1000000"},
      {"cores", kCore, "cores[0] 'X20'", "height_mm", "3", "1000000"},
      {"cores", kCore, "cores[0] 'X20'", "mlt_mm", "35", "1000000"},
      {"cores", kCore, "cores[0] 'X20'", "surface_cm2", "12", "1000000"},
      {"materials", kMaterial, "materials[0] 'M'", "mu_i", "2000", "1000000"},
      {"materials", kMaterial, "materials[0] 'M'", "bsat_100c_mt", "380", "1000000"},
      {"materials", kMaterial, "materials[0] 'M' steinmetz", "k", "1e-6", "1000000"},
      {"materials", kMaterial, "materials[0] 'M' steinmetz", "alpha", "1.3", "1000000"},
      {"materials", kMaterial, "materials[0] 'M' steinmetz", "beta", "2.5", "1000000"},
      {"materials", kMaterial, "materials[0] 'M' steinmetz", "f_min_khz", "20", "1000000"},
      {"materials", kMaterial, "materials[0] 'M' steinmetz", "f_max_khz", "200", "1000000"},
      {"wires", kWire, "wires[0] 'W'", "diameter_mm", "0.2", "1000000"},
      {"wires", kWire, "wires[0] 'W'", "grade1_mm", "0.226", "1000000"},
      {"wires", kWire, "wires[0] 'W'", "grade2_mm", "0.239", "1000000"},
  };
  const auto pair = [](const char* key, const std::string& value) {
    std::string text = "\"";
    text += key;
    text += "\": ";
    return text += value;
  };
  for (const auto& f : figures) {
    for (const std::string& bad : std::vector<std::string>{"0", "-1", std::string(f.bound) + "1"}) {
      std::string text = "{\"";
      text += f.array;
      text += "\": [";
      text += Replace(f.entry, pair(f.key, f.value), pair(f.key, bad));
      text += "]}";
      const Result<PartsLibrary> r = LoadPartsLibrary(text, "f.json");
      EXPECT_NE(ErrorOf(r), nullptr) << f.key << " = " << bad;
      std::string error = "f.json: ";
      error += f.where;
      error += ": ";
      error += f.key;
      error += " is " + bad + ", not in (0, ";
      EXPECT_EQ(Message(r), error + f.bound + "]") << f.key << " = " << bad;
    }
  }
}

TEST(PartsLibrary, AMillionEntriesAreRefusedBeforeTheyAreParsed) {
  std::string text = R"({"wires": [)";
  for (int k = 0; k < 1000000; ++k) text += k ? R"(,{"a":1})" : R"({"a":1})";
  text += "]}";
  const Result<PartsLibrary> r = ParsePartsLibrary(text, "big.json");
  EXPECT_NE(ErrorOf(r), nullptr);
  EXPECT_EQ(Message(r), "big.json: is larger than 4 MiB");

  // Under the size limit, too many entries are still refused by count.
  std::string many = R"({"wires": [)";
  for (int k = 0; k <= 10000; ++k) many += k ? ",0" : "0";
  many += "]}";
  EXPECT_EQ(Message(ParsePartsLibrary(many, "many.json")), "many.json: wires: has more than 10000 entries");
}

}  // namespace
}  // namespace psr::app
