// The reader of MAS documents: MAS's own two flyback examples on the
// built-in library (made from MAS), the words a document becomes, the gap that comes
// back from the build when zLp is the gap's, what the build made otherwise,
// and the hostile documents of tests/data/hostile_mas.json.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hostile_designs.hpp"
#include "mas_reader.hpp"
#include "parts_library.hpp"
#include "session.hpp"
#include "words.hpp"

namespace psr::app {
namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Message(const Result<MasTransformer>& r) { return ErrorOf(r) ? ErrorOf(r)->message : ""; }

// The figures each example file gives, read from the files themselves.
TEST(MasReader, MasOwnFlybackExamplesRead) {
  const struct {
    const char* file;
    const char* core;
    double gap_mm;  // the subtractive gap; the residual ones are left out
    double lp_h;
    const char* grade;
    std::vector<int> turns, parallels;
    std::vector<std::string> wires;
  } examples[] = {
      {"02_flyback_efd25_3c95.json",
       "EFD25/13/9",
       0.4,
       0.00035,
       "3C95",
       {42, 7},
       {1, 3},
       {"0.4 mm enamelled", "0.5 mm enamelled"}},
      {"24_margin_interleaved_flyback_pq3230_3c94.json",
       "PQ32/30",
       0.5,
       0.0004,
       "3C94",
       {48, 12, 4},
       {1, 2, 3},
       {"0.3 mm enamelled", "0.5 mm enamelled", "0.4 mm enamelled"}},
  };
  for (const auto& e : examples) {
    SCOPED_TRACE(e.file);
    const Result<MasTransformer> r =
        ReadMas(ReadText(std::string(PSR_MAS_EXAMPLES) + "/" + e.file), BuiltInPartsLibrary());
    ASSERT_EQ(ErrorOf(r), nullptr) << Message(r);
    const MasTransformer& t = ValueOf(r);
    EXPECT_EQ(t.core->name, e.core);
    EXPECT_NEAR(t.gap_mm, e.gap_mm, 1e-12);
    ASSERT_TRUE(t.lp_h.has_value());
    EXPECT_EQ(*t.lp_h, e.lp_h);
    EXPECT_EQ(t.material, nullptr);
    EXPECT_EQ(t.material_name, e.grade);
    ASSERT_EQ(t.windings.size(), e.turns.size());
    for (std::size_t k = 0; k < t.windings.size(); ++k) {
      EXPECT_EQ(t.windings[k].turns, e.turns[k]);
      EXPECT_EQ(t.windings[k].parallels, e.parallels[k]);
      EXPECT_EQ(t.windings[k].wire->name, e.wires[k]);
    }
  }
}

TEST(MasReader, ADocumentBecomesTheWordsOfTheChosenDesign) {
  const Result<MasTransformer> r =
      ReadMas(ReadText(std::string(PSR_MAS_EXAMPLES) + "/02_flyback_efd25_3c95.json"), BuiltInPartsLibrary());
  ASSERT_EQ(ErrorOf(r), nullptr) << Message(r);
  const auto words = MasWords(ValueOf(r), BuiltInPartsLibrary(), "first", NumberFormat{','});
  ASSERT_EQ(ErrorOf(words), nullptr);
  // Two windings leave zNf as it is; zLp is the document's 350 uH, in mH under ','.
  EXPECT_EQ(ValueOf(words), (std::vector<std::string>{"zNp=42", "zNs=7", "zLp=0,35", "Ae=58,3", "core=EFD25/13/9",
                                                      "secondary_wire=enamel"}));
  const auto no_grade = MasWords(ValueOf(r), BuiltInPartsLibrary(), "3C95", NumberFormat{});
  EXPECT_EQ(ErrorOf(no_grade), nullptr) << "the document's inductance needs no grade";
}

// The first case of the hostile table is a document on the built-in parts.
std::string BaseDocument() { return test::HostileDesigns(PSR_HOSTILE_MAS).front().bytes; }

// The build of the transformer's words, with the wires it gives as psr-calc --mas builds.
magnetics::BuildReport BuildOn(const MasTransformer& t) {
  MemoryFieldSet fields;
  std::vector<Action> actions;
  const Result<std::vector<std::string>> words = MasWords(t, BuiltInPartsLibrary(), "first", NumberFormat{});
  for (const std::string& word : ValueOf(words)) {
    actions.push_back(std::get<Action>(ParseWord(word, NumberFormat{})));
  }
  actions.push_back(std::get<Action>(ParseWord("build", NumberFormat{})));
  ParameterSet base;
  base.build.given_wires = MasGivenWires(t);
  return *ValueOf(RunWords(fields, actions, base)).build;
}

// The wire and strands of each build winding, by name.
std::vector<std::string> WiresOf(const magnetics::BuildReport& r) {
  std::vector<std::string> wires;
  for (const magnetics::Winding& w : r.windings) {
    wires.push_back(w.name + " " + std::to_string(w.strands) + " x " + w.wire->name);
  }
  return wires;
}

bool SaysItsWiresAreGiven(const magnetics::BuildReport& r) {
  return std::any_of(r.notes.begin(), r.notes.end(),
                     [](const std::string& note) { return note.find("are those the MAS file gives") != note.npos; });
}

// Without the document's inductance zLp is the gap's by the core's AL rule,
// and the build, which finds the gap for zLp, gives the document's gap back.
TEST(MasReader, TheGapsInductanceBuildsTheDocumentsGap) {
  std::string text = BaseDocument();
  const std::string inductance = R"("magnetizingInductance": {"nominal": 0.0011}, )";
  ASSERT_NE(text.find(inductance), std::string::npos);
  text.erase(text.find(inductance), inductance.size());
  const Result<MasTransformer> r = ReadMas(text, BuiltInPartsLibrary());
  ASSERT_EQ(ErrorOf(r), nullptr) << Message(r);
  const MasTransformer& t = ValueOf(r);
  EXPECT_FALSE(t.lp_h.has_value());
  const magnetics::BuildReport built = BuildOn(t);
  ASSERT_EQ(built.reason, "");
  EXPECT_NEAR(built.gap_mm, t.gap_mm, 1e-9 * t.gap_mm);
  EXPECT_EQ(built.core, t.core);
  EXPECT_TRUE(MasDifferences(t, built, NumberFormat{}).empty());
}

// With the document's inductance the build finds its own gap for it, and
// says so when it differs; a winding's wire the document gives is the one
// built, with its parallels, even where the build would choose another.
TEST(MasReader, TheDocumentsWiresAreBuiltAndTheGapNamedOtherwise) {
  std::string text = BaseDocument();
  const std::string wire = R"("wire": "0.236 mm enamelled")";
  ASSERT_NE(text.find(wire), std::string::npos);
  text.replace(text.find(wire), wire.size(), R"("wire": "0.511 mm triple-insulated")");
  const Result<MasTransformer> r = ReadMas(text, BuiltInPartsLibrary());
  ASSERT_EQ(ErrorOf(r), nullptr) << Message(r);
  const magnetics::BuildReport built = BuildOn(ValueOf(r));
  ASSERT_EQ(built.reason, "");
  EXPECT_EQ(WiresOf(built),
            (std::vector<std::string>{"P1 1 x 0.511 mm triple-insulated", "S 3 x 0.643 mm triple-insulated",
                                      "A 1 x 0.13 mm enamelled", "P2 1 x 0.511 mm triple-insulated"}));
  EXPECT_TRUE(SaysItsWiresAreGiven(built));
  const std::vector<std::string> notes = MasDifferences(ValueOf(r), built, NumberFormat{});
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].rfind("the gap is 0.38 mm in the file, 0.3799", 0), 0u) << notes[0];
}

// A document whose windings give no wire leaves each to the build, which
// chooses them as it does without a document.
TEST(MasReader, WithoutWiresTheBuildChoosesThem) {
  std::string text = BaseDocument();
  for (const std::string wire : {R"(, "wire": "0.236 mm enamelled")", R"(, "wire": "0.643 mm triple-insulated")",
                                 R"(, "wire": "0.13 mm enamelled")"}) {
    ASSERT_NE(text.find(wire), std::string::npos) << wire;
    text.erase(text.find(wire), wire.size());
  }
  const Result<MasTransformer> r = ReadMas(text, BuiltInPartsLibrary());
  ASSERT_EQ(ErrorOf(r), nullptr) << Message(r);
  EXPECT_EQ(MasGivenWires(ValueOf(r)), magnetics::GivenWires{});
  const magnetics::BuildReport built = BuildOn(ValueOf(r));
  ASSERT_EQ(built.reason, "");
  EXPECT_FALSE(SaysItsWiresAreGiven(built));
  // The base document, a build's own, holds the wires the build chooses.
  EXPECT_EQ(WiresOf(built), WiresOf(BuildOn(ValueOf(ReadMas(BaseDocument(), BuiltInPartsLibrary())))));
}

TEST(MasReader, HostileDocumentsAreRefusedNamingTheEntry) {
  const std::vector<test::HostileDesign> table = test::HostileDesigns(PSR_HOSTILE_MAS);
  ASSERT_GT(table.size(), 40u);
  for (const test::HostileDesign& c : table) {
    if (c.padded || !c.path.empty()) continue;  // bounds of psr-calc's reading
    SCOPED_TRACE(c.name);
    const Result<MasTransformer> r = ReadMas(c.bytes, BuiltInPartsLibrary());
    if (c.opens) {
      EXPECT_EQ(ErrorOf(r), nullptr) << Message(r);
      continue;
    }
    EXPECT_NE(Message(r).find(c.says), std::string::npos) << Message(r);
    EXPECT_EQ(Message(r).find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace psr::app
