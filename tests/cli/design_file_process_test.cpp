// psr-calc's --design and --save-design around its words: a saved design
// starts the next run, travels between separators, and bad or hostile files
// and uses are usage errors that name the file and the entry.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calc_process.hpp"
#include "hostile_designs.hpp"
#include "temp_dir.hpp"

namespace psr::cli {
namespace {

class PsrCalcDesignFiles : public TempDirTest {
 protected:
  // psr-calc with '.' as its separator and these arguments.
  static CalcRun Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "--decimal-separator=.");
    return RunCalc(arguments);
  }
};

TEST_F(PsrCalcDesignFiles, SavedDesignStartsTheNextRun) {
  const CalcRun designed = Run({"Vo=12", "Io=1.5", "design", "verify", "--save-design=" + Path("d.json")});
  ASSERT_EQ(designed.status, 0) << designed.err;
  const CalcRun reopened = Run({"--design=" + Path("d.json")});
  ASSERT_EQ(reopened.status, 0) << reopened.err;
  EXPECT_EQ(reopened.out, designed.out);
  // Words after the file's texts override them, and the saved file holds the result.
  const CalcRun changed = Run({"--design=" + Path("d.json"), "Vo=5", "--save-design=" + Path("e.json")});
  ASSERT_EQ(changed.status, 0) << changed.err;
  EXPECT_NE(Read("e.json").find("\"Vo\": \"5\""), std::string::npos);
  EXPECT_NE(Read("e.json").find("\"Io\": \"1.5\""), std::string::npos);
}

// The stock upper resistor that snap fitted travels in the file: a later run
// checks the same part.
TEST_F(PsrCalcDesignFiles, SavedDesignCarriesTheFittedRup) {
  const CalcRun snapped = Run({"--json", "design", "snap", "check", "--save-design=" + Path("s.json")});
  ASSERT_EQ(snapped.status, 0) << snapped.err;
  EXPECT_NE(Read("s.json").find("\"rup_kohm\": \"110\""), std::string::npos) << Read("s.json");
  const CalcRun reopened = Run({"--json", "--design=" + Path("s.json"), "check"});
  ASSERT_EQ(reopened.status, 0) << reopened.err;
  EXPECT_EQ(nlohmann::json::parse(reopened.out)["check"], nlohmann::json::parse(snapped.out)["check"]);
}

// A design saved under "," reads under "." as the same design, and back.
TEST_F(PsrCalcDesignFiles, DesignsTravelBetweenSeparators) {
  // The defaults' decimal texts, and the output diode's drop changed.
  const std::vector<std::string> point_words = {"Io=2.4",  "Vthoc=0.75", "Vref=4.05", "Vocc=0.15", "zLp=1.4",
                                                "zRs=1.1", "Vo=12",      "Vf=0.45",   "design",    "snap"};
  std::vector<std::string> comma_words = {"--decimal-separator=,", "--save-design=" + Path("comma.json")};
  for (std::string word : point_words) {
    if (const std::size_t at = word.find('.'); at != std::string::npos) word[at] = ',';
    comma_words.push_back(word);
  }
  const CalcRun comma = RunCalc(comma_words);
  ASSERT_EQ(comma.status, 0) << comma.err;
  const CalcRun point = Run({"--design=" + Path("comma.json"), "--save-design=" + Path("point.json")});
  ASSERT_EQ(point.status, 0) << point.err;
  EXPECT_EQ(point.out, Run(point_words).out.substr(0, point.out.size()));
  EXPECT_NE(Read("point.json").find("\"rup_kohm\": \"110\""), std::string::npos);
  const CalcRun back = RunCalc({"--decimal-separator=,", "--design=" + Path("point.json")});
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(back.out, comma.out.substr(0, back.out.size()));
}

TEST_F(PsrCalcDesignFiles, BadFilesAndUsesAreUsageErrors) {
  File("broken.json", R"({"format": "psr-designer-design", "version": 1, "fields": {"Vx": "5"}})");
  File("good.json", R"({"format": "psr-designer-design", "version": 1})");
  File("profile.json", "{}");
  File("sign.json", R"({"format": "psr-designer-design", "version": 1, "decimal_separator": "-"})");
  struct Case {
    std::vector<std::string> arguments;
    std::string says;
  };
  const Case cases[] = {
      {{"--design=" + Path("broken.json")}, "'fields.Vx'"},
      {{"--design=" + Path("sign.json")}, "design file '" + Path("sign.json") + "': entry 'decimal_separator'"},
      {{"--design=" + Path("missing.json")}, "cannot be read: No such file or directory"},
      {{"--jsonl", "--design=" + Path("broken.json")}, "--jsonl"},
      {{"--design"}, "needs a value, as in --design=FILE"},
      {{"--design=" + Path("good.json"), "--design=" + Path("good.json")}, "--design is given twice"},
      {{"--profile=" + Path("profile.json"), "--profile=" + Path("profile.json")}, "--profile is given twice"},
      {{"--save-design=" + Path("a.json"), "--save-design=" + Path("b.json")}, "--save-design is given twice"},
      {{"--max-file-bytes=100", "design"},
       "--max-file-bytes limits the files that --design, --profile, --library and --mas read"},
      {{"--max-file-bytes=0", "--design=" + Path("good.json")}, "bad file length '0'"},
      {{"--max-file-bytes=10", "--design=" + Path("good.json")}, "larger than 10 bytes: not read"},
      {{"--max-file-bytes=10", "--profile=" + Path("broken.json")}, "profile '" + Path("broken.json") + "': larger"},
  };
  for (const Case& c : cases) {
    const CalcRun run = Run(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments.back();
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.arguments.back() << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.arguments.back();
  }
  EXPECT_FALSE(std::filesystem::exists(Path("a.json")));
}

// The hostile files of tests/data/hostile_designs.json, which the browser
// tests give the page's reader too: each refused with exit status 2 and a
// message that names the file and the entry, or opened.
TEST_F(PsrCalcDesignFiles, HostileFilesAreRefusedNamingTheEntry) {
  const std::vector<test::HostileDesign> table = test::HostileDesigns(PSR_HOSTILE_DESIGNS);
  ASSERT_FALSE(table.empty());
  std::filesystem::create_directory(Path("folder"));
  for (const test::HostileDesign& c : table) {
    SCOPED_TRACE(c.name);
    const std::string path = c.path.empty() ? File("case.json", c.bytes) : c.path == "folder" ? Path("folder") : c.path;
    const bool profile = c.profile;
    const CalcRun run =
        RunCalc({"--decimal-separator=" + std::string(1, c.separator), (profile ? "--profile=" : "--design=") + path},
                CalcStdin{}, CalcInput::Text, CalcOutput::File, {std::chrono::milliseconds(30'000)});
    ASSERT_FALSE(run.killed);
    if (c.opens) {
      EXPECT_EQ(run.status, 0) << run.err;
      continue;
    }
    EXPECT_EQ(run.status, 2);
    const std::string prefix = std::string(profile ? "psr-calc: profile '" : "psr-calc: design file '") + path + "': ";
    EXPECT_EQ(run.err.rfind(prefix, 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_LT(run.peak_kib, 200 * 1024) << "a refused file is not held whole more than once";
  }
}

// A profile's whole numbers are read exactly and saved as their exact
// integer texts: the largest seed travels through a profile and a design
// file and gives the same tolerance report.
TEST_F(PsrCalcDesignFiles, SeedsAndCountsRoundTripExactly) {
  const std::string profile = File("p.json", R"({"mc_seed": "9007199254740991", "mc_samples": "2e3", "keep": "3.0"})");
  const CalcRun first =
      Run({"--json", "--profile=" + profile, "design", "tolerance", "--save-design=" + Path("d.json")});
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string saved = Read("d.json");
  EXPECT_NE(saved.find("\"mc_seed\": \"9007199254740991\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"mc_samples\": \"2000\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"keep\": \"3\""), std::string::npos) << saved;
  const CalcRun again = Run({"--json", "--design=" + Path("d.json"), "tolerance"});
  ASSERT_EQ(again.status, 0) << again.err;
  const nlohmann::json report = nlohmann::json::parse(first.out)["tolerance"];
  EXPECT_EQ(report["seed"], "9007199254740991");
  EXPECT_EQ(nlohmann::json::parse(again.out)["tolerance"], report);
  // Words too: written as typed when exact, refused when not.
  const CalcRun words = Run({"mc_samples=1e3", "mc_seed=+12", "--save-design=" + Path("w.json")});
  ASSERT_EQ(words.status, 0) << words.err;
  EXPECT_NE(Read("w.json").find("\"mc_samples\": \"1000\""), std::string::npos);
  EXPECT_NE(Read("w.json").find("\"mc_seed\": \"12\""), std::string::npos);
  const CalcRun above = Run({"mc_seed=9007199254740993", "tolerance"});
  EXPECT_EQ(above.status, 2);
  EXPECT_NE(above.err.find("must be a whole number from 0 to 9007199254740992"), std::string::npos) << above.err;
}

}  // namespace
}  // namespace psr::cli
