// psr-calc's --mas and --save-mas around its words: MAS's own examples read
// as the chosen design, a built transformer written and read back, the uses
// that are usage errors, a file that cannot be written, the hostile
// documents of tests/data/hostile_mas.json, and a document of megabytes
// read in the memory of the parts it uses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "calc_process.hpp"
#include "hostile_designs.hpp"
#include "line_escape.hpp"
#include "temp_dir.hpp"

namespace psr::cli {
namespace {

using Json = nlohmann::json;

class PsrCalcMas : public TempDirTest {
 protected:
  static CalcRun Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "--decimal-separator=.");
    return RunCalc(arguments);
  }
  static std::string Example(const char* file) {
    return "--mas=" + std::string(PSR_SOURCE_DIR) + "/../shared/mas/examples/" + file;
  }
};

// The turns, inductance and core of the examples as the verification panel
// and the build take them, the windings built of the file's wires (the
// build's notes say so), and one line for each thing the build made
// otherwise than the file: the grade and the gap for the file's inductance.
TEST_F(PsrCalcMas, MasOwnExamplesAreTheChosenDesign) {
  const CalcRun run = Run({Example("02_flyback_efd25_3c95.json"), "--json", "verify", "build"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Json answer = Json::parse(run.out);
  EXPECT_EQ(answer["fields"]["zNp"], "42");
  EXPECT_EQ(answer["fields"]["zNs"], "7");
  EXPECT_EQ(answer["fields"]["zLp"], "0.35");
  EXPECT_EQ(answer["fields"]["Ae"], "58.3");
  EXPECT_EQ(answer["build"]["core"]["name"], "EFD25/13/9");
  const std::string prefix = "psr-calc: MAS file '" + Example("02_flyback_efd25_3c95.json").substr(6) + "': ";
  std::istringstream lines(run.err);
  std::vector<std::string> notes;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
    notes.push_back(line.substr(prefix.size()));
  }
  ASSERT_EQ(notes.size(), 2u) << run.err;
  EXPECT_EQ(notes[0],
            "the grade '3C95' is not in the parts library; the build's grade 'ferrite for 25-200 kHz' is used");
  EXPECT_EQ(notes[1].rfind("the gap is 0.4 mm in the file, ", 0), 0u);
  // The example's Round 0.4 and 0.5 - Grade 1, one and three in parallel;
  // the auxiliary, which the file does not hold, has its wire chosen.
  const Json& built = answer["build"];
  ASSERT_EQ(built["windings"].size(), 4u);
  for (const auto& [k, wire, strands] : {std::tuple{std::size_t{0}, "0.4 mm enamelled", "1"},
                                         {std::size_t{1}, "0.5 mm enamelled", "3"},
                                         {std::size_t{3}, "0.4 mm enamelled", "1"}}) {
    EXPECT_EQ(built["windings"][k]["wire"], wire) << k;
    EXPECT_EQ(built["windings"][k]["strands"], strands) << k;
  }
  EXPECT_EQ(built["windings"][2]["name"], "A");
  EXPECT_NE(std::find(built["notes"].begin(), built["notes"].end(),
                      "the wires of P1, S, P2 are those the MAS file gives, not chosen by j_a_mm2 and the skin depth"),
            built["notes"].end())
      << built["notes"].dump();

  const CalcRun three = Run({Example("24_margin_interleaved_flyback_pq3230_3c94.json"), "verify"});
  ASSERT_EQ(three.status, 0) << three.err;
  for (const char* field : {"zNp=48\n", "zNs=12\n", "zNf=4\n", "zLp=0.4\n", "Ae=163\n"}) {
    EXPECT_NE(three.out.find(field), std::string::npos) << field;
  }
}

// A build written as MAS, read back over the design it was made for (a
// MAS document holds the transformer, not the sense resistor or the
// divider), gives the same turns, wires, gap and core, nothing the build
// made otherwise, and the same document byte for byte.
TEST_F(PsrCalcMas, ABuildWrittenAsMasReadsBack) {
  const CalcRun first =
      Run({"--json", "design", "snap", "build", "--save-design=" + Path("d.json"), "--save-mas=" + Path("t.mas.json")});
  ASSERT_EQ(first.status, 0) << first.err;
  const CalcRun again = Run({"--json", "--design=" + Path("d.json"), "--mas=" + Path("t.mas.json"), "build",
                             "--save-mas=" + Path("u.mas.json")});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.err, "") << "nothing differs from the file";
  const Json a = Json::parse(first.out)["build"];
  const Json b = Json::parse(again.out)["build"];
  EXPECT_EQ(b["core"]["name"], a["core"]["name"]);
  const double gap_a = std::stod(a["gap_mm"].get<std::string>());
  EXPECT_NEAR(std::stod(b["gap_mm"].get<std::string>()), gap_a, 1e-9 * gap_a);
  ASSERT_EQ(b["windings"].size(), a["windings"].size());
  for (std::size_t k = 0; k < a["windings"].size(); ++k) {
    for (const char* key : {"name", "turns", "wire", "strands"})
      EXPECT_EQ(b["windings"][k][key], a["windings"][k][key]);
  }
  EXPECT_EQ(Read("u.mas.json"), Read("t.mas.json"));
}

TEST_F(PsrCalcMas, UsesThatCannotBeAreUsageErrors) {
  const struct {
    std::vector<std::string> arguments;
    std::string says;
  } cases[] = {
      {{"design", "snap", "--save-mas=" + Path("a.json")},
       "psr-calc: --save-mas writes the transformer the word build makes: give the word build\n"},
      {{"design", "snap", "core=nosuch", "build", "--save-mas=" + Path("a.json"), "--save-design=" + Path("d.json")},
       "psr-calc: --save-mas: the build made no transformer: core 'nosuch' is not in the parts library\n"},
      {{"Kt=1.2", "design", "snap", "build", "--save-mas=" + Path("a.json")},
       "psr-calc: --save-mas: the operating points cannot be worked out: at low line tON + tDM exceeds the period: "
       "the flyback leaves DCM there (the check dcm fails; design again at the Vor its hint gives)\n"},
      {{"--jsonl", "--save-mas=" + Path("a.json")},
       "psr-calc: --mas and --save-mas work on the words of the command line, not with --jsonl\n"},
      {{"--jsonl", "--mas=" + Path("a.json")},
       "psr-calc: --mas and --save-mas work on the words of the command line, not with --jsonl\n"},
      {{"--mas=" + Path("missing.json")},
       "psr-calc: MAS file '" + Path("missing.json") + "': cannot be read: No such file or directory\n"},
      {{"--max-file-bytes=10", "--mas=" + File("m.json", R"({"magnetic": {}})")},
       "psr-calc: MAS file '" + Path("m.json") +
           "': larger than 10 bytes: not read (--max-file-bytes sets the limit)\n"},
  };
  for (const auto& c : cases) {
    const CalcRun run = Run(c.arguments);
    EXPECT_EQ(run.status, 2) << c.says;
    EXPECT_EQ(run.err, c.says);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(std::filesystem::exists(Path("a.json")));
  EXPECT_FALSE(std::filesystem::exists(Path("d.json"))) << "a design whose build made nothing saves neither file";
}

// As --save-design: the file is replaced whole, and one that cannot be
// written ends the run with status 1, the system's reason and no answer.
TEST_F(PsrCalcMas, AFileThatCannotBeWrittenEndsTheRun) {
  const std::string old = File("keep.mas.json", "old");
  const CalcRun replaced = Run({"design", "snap", "build", "--save-mas=" + old});
  ASSERT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_EQ(Json::parse(Read("keep.mas.json")).count("magnetic"), 1u);
  const std::string missing = Path("no/such/folder/t.json");
  const CalcRun run = Run({"design", "snap", "build", "--save-mas=" + missing});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("psr-calc: MAS file '" + missing + "': cannot be written: ", 0), 0u) << run.err;
  EXPECT_EQ(run.out, "");
}

TEST_F(PsrCalcMas, HostileDocumentsAreRefusedNamingTheEntry) {
  const std::vector<test::HostileDesign> table = test::HostileDesigns(PSR_HOSTILE_MAS);
  std::filesystem::create_directory(Path("folder"));
  for (const test::HostileDesign& c : table) {
    SCOPED_TRACE(c.name);
    const std::string path = c.path.empty() ? File("case.json", c.bytes) : c.path == "folder" ? Path("folder") : c.path;
    const CalcRun run = RunCalc({"--mas=" + path, "verify"}, CalcStdin{}, CalcInput::Text, CalcOutput::File,
                                {std::chrono::milliseconds(30'000)});
    ASSERT_FALSE(run.killed);
    if (c.opens) {
      EXPECT_EQ(run.status, 0) << run.err;
      continue;
    }
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("psr-calc: MAS file '" + path + "': ", 0), 0u) << run.err;
    // As psr-calc writes a message on one line.
    EXPECT_NE(run.err.find(app::EscapeForLine(c.says)), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_LT(run.peak_kib, 200 * 1024) << "a refused file is not held whole more than once";
  }
}

// Fourteen MiB of samples where the reader does not look are read and
// dropped as they come, so the process holds the text and a copy or two
// more than it does on a small document (a document tree of them takes over
// 200 MiB); as many where it looks are refused at the hundred thousandth
// value kept.
TEST_F(PsrCalcMas, MegabytesOfADocumentCostBoundedMemory) {
  const std::string base = test::HostileDesigns(PSR_HOSTILE_MAS).front().bytes;
  const CalcLimits limits{std::chrono::milliseconds(60'000)};
  const CalcRun small =
      RunCalc({"--mas=" + File("small.json", base), "verify"}, CalcStdin{}, CalcInput::Text, CalcOutput::File, limits);
  ASSERT_EQ(small.status, 0) << small.err;
  ASSERT_GT(small.peak_kib, 0);
  std::string zeros = "0";
  while (zeros.size() < 14u * 1024 * 1024) zeros += ",0";
  const struct {
    std::string from, to;
    std::string says;  // "" for a document that is read
  } cases[] = {
      {R"("outputs": [])", R"("outputs": [{"samples": [)" + zeros + "]}]", ""},
      {R"("gapping": [)", R"("gapping": [)" + zeros + ",",
       "entry 'magnetic.core.functionalDescription.gapping' holds more than 100000 values\n"},
  };
  for (const auto& c : cases) {
    std::string text = base;
    ASSERT_NE(text.find(c.from), std::string::npos);
    text.replace(text.find(c.from), c.from.size(), c.to);
    const std::string path = File("big.json", text);
    const CalcRun run = RunCalc({"--mas=" + path, "verify"}, CalcStdin{}, CalcInput::Text, CalcOutput::File, limits);
    EXPECT_EQ(run.status, c.says.empty() ? 0 : 2) << run.err;
    EXPECT_EQ(run.err, c.says.empty() ? "" : "psr-calc: MAS file '" + path + "': " + c.says);
    const long text_kib = static_cast<long>(text.size() / 1024);
    EXPECT_LT(run.peak_kib - small.peak_kib, 4 * text_kib)
        << "peak " << run.peak_kib << " KiB, " << small.peak_kib << " KiB on a small document";
  }
}

}  // namespace
}  // namespace psr::cli
