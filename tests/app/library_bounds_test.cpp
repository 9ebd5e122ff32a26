// The physical bounds of the parts library's figures: each bound of the
// table broken by one case (and nothing else broken before it), refused with
// the entry's place and the bound's words; the names the core and material
// settings keep for themselves refused; and every part of the built-in
// library within every bound.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "library_bounds.hpp"
#include "library_entries.hpp"
#include "parts_library.hpp"

namespace psr::app {
namespace {

using magnetics::PartsLibrary;

// The row of the table with that figure and bound.
std::size_t Row(std::string_view figure, std::string_view bound_start) {
  for (std::size_t k = 0; k < kLibraryBounds.size(); ++k) {
    if (kLibraryBounds[k].figure == figure && kLibraryBounds[k].bound.starts_with(bound_start)) return k;
  }
  ADD_FAILURE() << "no bound of " << figure << " " << bound_start;
  return kLibraryBounds.size();
}

struct BoundCase {
  const char* array;
  const std::string& entry;
  const char* where;
  std::string from, to;  // the entry's text changed so that it breaks the bound
  std::string figure;
  std::string bound;  // how the bound's words start
};

TEST(LibraryBounds, EachBoundIsRefusedByItsOwnCase) {
  const BoundCase cases[] = {
      {"cores", kCore, "cores[0] 'X20'", R"("ae_mm2": 30, "le_mm": 40, "ve_mm3": 1200)",
       R"("ae_mm2": 0.5, "le_mm": 40, "ve_mm3": 20)", "ae_mm2", "must be at least 1 mm2"},
      {"cores", kCore, "cores[0] 'X20'", R"("le_mm": 40, "ve_mm3": 1200)", R"("le_mm": 0.5, "ve_mm3": 15)", "le_mm",
       "must be at least 1 mm"},
      // A circle of 40 mm2 runs 22.4 mm round.
      {"cores", kCore, "cores[0] 'X20'", R"("le_mm": 40, "ve_mm3": 1200)", R"("le_mm": 20, "ve_mm3": 600)", "le_mm",
       "must be at least the circumference"},
      {"cores", kCore, "cores[0] 'X20'", R"("ve_mm3": 1200)", R"("ve_mm3": 1300)", "ve_mm3", "must lie within 5 %"},
      {"cores", kCore, "cores[0] 'X20'", R"("height_mm": 3)", R"("height_mm": 5)", "breadth_mm x height_mm",
       "must not exceed aw_mm2"},
      // The built-in library's thinnest wire is 0.125 mm over its grade 2 enamel.
      {"cores", kCore, "cores[0] 'X20'", R"("height_mm": 3)", R"("height_mm": 0.1)", "breadth_mm and height_mm",
       "must each hold"},
      // A circle of 30 mm2 runs 19.4 mm round.
      {"cores", kCore, "cores[0] 'X20'", R"("mlt_mm": 35)", R"("mlt_mm": 19)", "mlt_mm", "must be at least"},
      // A ball of 1200 mm3 has 5.4 cm2 of surface.
      {"cores", kCore, "cores[0] 'X20'", R"("surface_cm2": 12)", R"("surface_cm2": 5)", "surface_cm2",
       "must be at least"},
      {"cores", kCore, "cores[0] 'X20'", R"("ae_mm2": 30,)", R"("ae_mm2": 30, "amin_mm2": 31,)", "amin_mm2",
       "must not exceed ae_mm2"},
      {"materials", kMaterial, "materials[0] 'M'", R"("mu_i": 2000)", R"("mu_i": 0.9)", "mu_i", "must be at least 1"},
      {"materials", kMaterial, "materials[0] 'M'", R"("bsat_100c_mt": 380)", R"("bsat_100c_mt": 40)", "bsat_100c_mt",
       "must lie from 50 to 3000 mT"},
      {"materials", kMaterial, "materials[0] 'M'", R"("alpha": 1.3)", R"("alpha": 0.9)", "steinmetz alpha",
       "must lie from 1 to 4"},
      {"materials", kMaterial, "materials[0] 'M'", R"("beta": 2.5)", R"("beta": 5.5)", "steinmetz beta",
       "must lie from 1 to 5"},
      // 1e-6 200^1.3 100^2.5 is 98 mW/cm3; a millionth of it is none.
      {"materials", kMaterial, "materials[0] 'M'", R"("k": 1e-6)", R"("k": 1e-12)", "steinmetz k",
       "must give a loss density"},
      {"materials", kMaterial, "materials[0] 'M'", R"("f_max_khz": 200)", R"("f_max_khz": 20)", "steinmetz f_min_khz",
       "must be below f_max_khz"},
      {"wires", kWire, "wires[0] 'W'", R"("diameter_mm": 0.2)", R"("diameter_mm": 0.005)", "diameter_mm",
       "must lie from 0.01 to 10 mm"},
      {"wires", kWire, "wires[0] 'W'", R"("grade1_mm": 0.226)", R"("grade1_mm": 0.1)",
       "diameter_mm, grade1_mm and grade2_mm", "must rise in that order"},
      {"wires", kWire, "wires[0] 'W'", R"("grade2_mm": 0.239)", R"("grade2_mm": 1.5)", "grade2_mm",
       "must be at most 1 mm above"},
  };
  std::set<std::size_t> covered;
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.figure + " " + c.bound);
    const std::size_t row = Row(c.figure, c.bound);
    ASSERT_LT(row, kLibraryBounds.size());
    covered.insert(row);
    const std::string file = std::string(R"({")") + c.array + R"(": [)";
    // Unchanged, the entry is within every bound.
    EXPECT_EQ(Message(LoadPartsLibrary(file + c.entry + "]}", "f.json")), "");
    const Result<PartsLibrary> r = LoadPartsLibrary(file + Replace(c.entry, c.from, c.to) + "]}", "f.json");
    EXPECT_EQ(Message(r), "f.json: " + std::string(c.where) + ": " + BrokenBound(kLibraryBounds[row]));
  }
  EXPECT_EQ(covered.size(), kLibraryBounds.size()) << "a bound without its case";
}

TEST(LibraryBounds, TheSettingsOwnChoicesAreNoNames) {
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {R"({"cores": [)" + Replace(kCore, R"("X20")", R"("auto")") + "]}",
       "f.json: cores[0] 'auto': has the name 'auto', which the setting core keeps for its own choice"},
      {R"({"materials": [)" + Replace(kMaterial, R"("M")", R"("first")") + "]}",
       "f.json: materials[0] 'first': has the name 'first', which the setting material keeps for its own choice"},
  };
  for (const auto& c : cases) {
    const std::string message = Message(LoadPartsLibrary(c.text, "f.json"));
    EXPECT_EQ(message.substr(0, c.message.size()), c.message) << message;
  }
  // Elsewhere the words are names like any other: a wire may be called auto.
  EXPECT_EQ(Message(LoadPartsLibrary(R"({"wires": [)" + Replace(kWire, R"("W")", R"("auto")") + "]}", "f.json")), "");
}

// Every part of a library within every bound, the cores with its thinnest wire.
void ExpectWithinBounds(const PartsLibrary& library) {
  const LibraryFacts facts = FactsOf(library);
  EXPECT_GT(facts.thinnest_wire_mm, 0);
  for (const auto& core : library.cores) {
    const LibraryBound* broken = BrokenBy(core, facts);
    EXPECT_EQ(broken, nullptr) << core.name << ": " << (broken ? BrokenBound(*broken) : "");
  }
  for (const auto& material : library.materials) EXPECT_EQ(BrokenBy(material, facts), nullptr) << material.name;
  for (const auto& wire : library.wires) EXPECT_EQ(BrokenBy(wire, facts), nullptr) << wire.name;
}

TEST(LibraryBounds, TheBuiltInLibraryKeepsEveryBound) { ExpectWithinBounds(BuiltInPartsLibrary()); }

}  // namespace
}  // namespace psr::app
