// psr-calc's build: the plain section that reads as a winding
// specification, --library with good, broken and hostile files, and --help.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "calc_process.hpp"
#include "plain_answer.hpp"
#include "session.hpp"
#include "temp_dir.hpp"
#include "words.hpp"

namespace psr::cli {
namespace {

using Json = nlohmann::ordered_json;

TEST(BuildPlain, PlainSectionReadsAsAWindingSpecification) {
  MemoryFieldSet fields;
  std::vector<app::Action> actions;
  for (const char* word : {"design", "snap", "build", "check"})
    actions.push_back(std::get<app::Action>(app::ParseWord(word, NumberFormat{})));
  const app::Reports reports = ValueOf(app::RunWords(fields, actions, {}));
  const std::string plain = AnswerAsLines(fields, reports);
  const std::size_t section = plain.find("\nbuild: winding specification\n");
  ASSERT_NE(section, std::string::npos) << plain;
  for (const char* line :
       {"\ncore ", "\ngap ", "\nLp ", "\nleakage ", "\nhi-pot ", "\nwinding  turns", "\nP1 ", "\nP2 ", "\nfit ",
        "\nlosses/mW ", "\nclamp ", "\noutput cap ", "\nefficiency ", "\nboard "}) {
    EXPECT_NE(plain.find(line, section), std::string::npos) << line;
  }
  EXPECT_NE(plain.find("\ntemp_rise "), std::string::npos);  // a row of the check table
  EXPECT_LT(plain.find("\ntemp_rise "), section);
}

class LibraryFile : public TempDirTest {};

// The built-in library, made from the MAS data set, with its MAS fields,
// serves the build read as a user's file too, by its shapes' names.
TEST_F(LibraryFile, TheLibraryFromMasServesTheBuild) {
  const std::string library = std::string(PSR_SOURCE_DIR) + "/data/parts_library.json";
  for (const char* core : {"auto", "PQ32/30", "ETD29/16/10"}) {
    const CalcRun run =
        RunCalc({"--library=" + library, "--json", "design", "snap", std::string("core=") + core, "build"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json build = Json::parse(run.out)["build"];
    ASSERT_FALSE(build.contains("reason")) << build.dump();
    if (std::string(core) != "auto") {
      EXPECT_EQ(build["core"]["name"], core);
    }
  }
}

TEST_F(LibraryFile, AUsersPartsJoinAndReplaceTheBuiltInOnes) {
  const std::string library = PSR_USER_PARTS_LIBRARY;
  const CalcRun run =
      RunCalc({"--library=" + library, "--json", "design", "snap", "core=user-EE19", "material=user-grade", "build"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Json build = Json::parse(run.out)["build"];
  ASSERT_FALSE(build.contains("reason")) << build.dump();
  EXPECT_EQ(build["core"]["name"], "user-EE19");
  EXPECT_EQ(build["material"]["name"], "user-grade");
  // The user's 0.236 mm wire replaces the built-in one of that name (grade 2
  // 0.283 mm): the primary, wound of it, lies in the window at the user's 0.29.
  int primaries = 0;
  for (const Json& w : build["windings"]) {
    if (w["wire"] != "0.236 mm enamelled") continue;
    ++primaries;
    EXPECT_EQ(w["overall_mm"], "0.29");
  }
  EXPECT_EQ(primaries, 2);
  // Without the file the core is unknown.
  const CalcRun without = RunCalc({"--json", "design", "snap", "core=user-EE19", "build"});
  ASSERT_EQ(without.status, 0);
  EXPECT_NE(
      Json::parse(without.out)["build"]["reason"].get<std::string>().find("'user-EE19' is not in the parts library"),
      std::string::npos);
}

TEST_F(LibraryFile, BrokenAbsurdAndHostileFilesAreUsageErrorsNamingFileAndEntry) {
  const auto core = [](const std::string& ae_mm2) {
    return R"({"name": "Z", "ae_mm2": )" + ae_mm2 +
           R"(, "le_mm": 40, "ve_mm3": 1200, "aw_mm2": 40, "breadth_mm": 10, "height_mm": 3, "mlt_mm": 35,)"
           R"( "surface_cm2": 12, "source": "t"})";
  };
  std::string many = R"({"wires": [)";
  for (int k = 0; k < 1000000; ++k) many += k ? ",{}" : "{}";
  many += "]}";
  const struct {
    const char* what;
    std::string content;
    std::string named;
  } cases[] = {
      {"zero area", R"({"cores": [)" + core("0") + "]}", "cores[0]"},
      {"negative wire",
       R"({"wires": [{"name": "W", "diameter_mm": -0.2, "grade1_mm": 0.22, "grade2_mm": 0.24,)"
       R"( "awg": 32, "kind": "enamel", "source": "t"}]})",
       "wires[0]"},
      {"duplicate", R"({"cores": [)" + core("30") + "," + core("30") + "]}", "cores[1] 'Z': repeats a name"},
      {"repeated key", R"({"cores": [)" + core(R"(0, "ae_mm2": 30)") + "]}", "cores[0]: repeats the key 'ae_mm2'"},
      {"a million entries", many, "wires: has more than 10000 entries"},
      {"unknown key", R"({"cores": [], "extra": 1})", "unknown key 'extra'"},
      {"not JSON", "{\"cores\": [", "not valid JSON"},
  };
  for (const auto& c : cases) {
    const std::string path = File("library.json", c.content);
    CalcLimits limits;
    limits.kill_after = std::chrono::seconds(30);
    const CalcRun run =
        RunCalc({"--library=" + path, "design", "build"}, CalcStdin{}, CalcInput::Text, CalcOutput::File, limits);
    EXPECT_FALSE(run.killed) << c.what;
    EXPECT_EQ(run.status, 2) << c.what;
    EXPECT_TRUE(run.out.empty()) << c.what;
    EXPECT_NE(run.err.find("parts library '" + path + "'"), std::string::npos) << c.what << ": " << run.err;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << c.what << ": " << run.err;
  }
  const struct {
    std::vector<std::string> arguments;
    std::string says;
  } usage[] = {
      {{"--library=" + (dir_ / "missing.json").string(), "design"}, "cannot be read"},
      {{"--library=" + dir_.string(), "design"}, "cannot be read"},
      {{"--library=a", "--library=b"}, "--library is given twice"},
      {{"--library"}, "needs a value"},
  };
  for (const auto& u : usage) {
    const CalcRun run = RunCalc(u.arguments);
    EXPECT_EQ(run.status, 2) << u.says;
    EXPECT_NE(run.err.find(u.says), std::string::npos) << run.err;
  }
}

// The largest library a file may hold: 10 000 cores, each large enough for
// the field's Ae and each too small a bobbin for the windings, so that
// core=auto builds on every one before it takes a built-in core. It ends,
// with the answer it gives without them.
TEST_F(LibraryFile, CoreAutoOverTheLargestLibraryEnds) {
  std::string cores;
  for (int k = 0; k < 10000; ++k) {
    // Smaller by volume than every built-in core, and a path that closes around the window.
    const double le_mm = 16 + k / 10000.0;
    if (k) cores += ',';
    cores += R"({"name": "C)";
    cores += std::to_string(k);
    cores += R"(", "ae_mm2": 30, "le_mm": )";
    cores += std::to_string(le_mm);
    cores += R"(, "ve_mm3": )";
    cores += std::to_string(30 * le_mm);
    cores += R"(, "aw_mm2": 20, "breadth_mm": 1, "height_mm": 0.5, "mlt_mm": 35, "surface_cm2": 12, "source": "t"})";
  }
  const std::string path = File("largest.json", R"({"cores": [)" + cores + "]}");
  CalcLimits limits;
  limits.kill_after = std::chrono::seconds(60);
  const CalcRun run = RunCalc({"--library=" + path, "--json", "design", "snap", "build"}, CalcStdin{}, CalcInput::Text,
                              CalcOutput::File, limits);
  ASSERT_FALSE(run.killed);
  ASSERT_EQ(run.status, 0) << run.err;
  const CalcRun builtin = RunCalc({"--json", "design", "snap", "build"});
  EXPECT_EQ(Json::parse(run.out)["build"]["core"]["name"], Json::parse(builtin.out)["build"]["core"]["name"]);
}

TEST(BuildProcess, HelpListsTheBuildWordAndItsParameters) {
  const CalcRun run = RunCalc({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* text : {"  build ", "--library=FILE", "j_a_mm2", "temp_rise_max_c", "secondary_wire", "esr_mohm"}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace psr::cli
