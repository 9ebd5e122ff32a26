// Design files: the format read and written, its faults named by file and
// entry, and psr-calc's --design and --save-design around its words.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "calc_process.hpp"
#include "decimal_separator.hpp"
#include "design_file.hpp"
#include "signoff/temp_dir.hpp"

namespace psr::cli {
namespace {

std::vector<std::string> FieldWords(const FieldSet& fields) {
  std::vector<std::string> words;
  for (const FieldInfo& info : kFieldTable) words.push_back(std::string(info.name) + "=" + fields.ReadText(info.field));
  return words;
}

TEST(DesignFile, RoundTripKeepsEveryTextAndParameter) {
  MemoryFieldSet fields;
  fields.WriteText(Field::Vo, "八十五");
  fields.WriteText(Field::Io, "quote \" backslash \\ tab \t");
  fields.WriteText(Field::zRup, "");
  fields.WriteText(Field::lg, std::string("nul \0 inside", 12));
  const std::vector<ParamText> params = {{"line_hz", "50"}, {"keep", "3"}};

  const auto parsed = ParseDesign(DesignAsJson(fields, params), "round.json");
  ASSERT_TRUE(std::holds_alternative<DesignWords>(parsed)) << std::get<DesignFileError>(parsed).message;
  const DesignWords& design = std::get<DesignWords>(parsed);

  std::vector<std::string> expected = FieldWords(fields);
  expected.insert(expected.end(), {"line_hz=50", "keep=3"});
  EXPECT_EQ(design.words, expected);
  ASSERT_EQ(design.entries.size(), expected.size());
  EXPECT_EQ(design.entries.front(), "fields.ACVmin");
  EXPECT_EQ(design.entries.back(), "params.keep");
}

TEST(DesignFile, FieldsLeftOutAreNotSet) {
  const auto parsed = ParseDesign(R"({"format": "psr-designer-design", "version": 1, "fields": {"Vo": "12"}})", "f.json");
  ASSERT_TRUE(std::holds_alternative<DesignWords>(parsed));
  EXPECT_EQ(std::get<DesignWords>(parsed).words, std::vector<std::string>{"Vo=12"});
}

TEST(DesignFile, BrokenFilesNameTheFileAndTheEntry) {
  struct Case {
    const char* name;
    const char* text;
    const char* names;  // what the message must quote
  };
  const Case cases[] = {
      {"empty", "", "not valid JSON (at byte 1)"},
      {"cut short", R"({"format": "psr-designer-design", "version": 1, "fields": {"Vo": "1)", "not valid JSON"},
      {"array", "[]", "not a JSON object"},
      {"no format", R"({"version": 1})", "'format'"},
      {"other format", R"({"format": "psr-designer-sweep", "version": 1})", "'format'"},
      {"format not a text", R"({"format": 1, "version": 1})", "'format'"},
      {"no version", R"({"format": "psr-designer-design"})", "'version'"},
      {"newer version", R"({"format": "psr-designer-design", "version": 2})", "'version'"},
      {"version as text", R"({"format": "psr-designer-design", "version": "1"})", "'version'"},
      {"unknown entry", R"({"format": "psr-designer-design", "version": 1, "notes": "x"})", "'notes'"},
      {"fields not an object", R"({"format": "psr-designer-design", "version": 1, "fields": ["Vo=5"]})", "'fields'"},
      {"number as a text", R"({"format": "psr-designer-design", "version": 1, "fields": {"Vo": 5}})", "'fields.Vo'"},
      {"unknown field", R"({"format": "psr-designer-design", "version": 1, "fields": {"vo": "5"}})", "'fields.vo'"},
      {"parameter not a text", R"({"format": "psr-designer-design", "version": 1, "params": {"keep": null}})",
       "'params.keep'"},
      {"two-character separator", R"({"format": "psr-designer-design", "version": 1, "decimal_separator": ".,"})",
       "'decimal_separator'"},
      {"digit as separator", R"({"format": "psr-designer-design", "version": 1, "decimal_separator": "5"})",
       "'decimal_separator'"},
      {"empty separator", R"({"format": "psr-designer-design", "version": 1, "decimal_separator": ""})",
       "'decimal_separator'"},
      {"separator not a text", R"({"format": "psr-designer-design", "version": 1, "decimal_separator": 44})",
       "'decimal_separator'"},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseDesign(c.text, "broken.json");
    ASSERT_TRUE(std::holds_alternative<DesignFileError>(parsed)) << c.name;
    const std::string& message = std::get<DesignFileError>(parsed).message;
    EXPECT_EQ(message.rfind("design file 'broken.json': ", 0), 0u) << c.name << ": " << message;
    EXPECT_NE(message.find(c.names), std::string::npos) << c.name << ": " << message;
  }
}

// A file's number texts move from its separator to the reader's; other texts
// and files without the entry read as they are.
TEST(DesignFile, NumberTextsMoveToTheCurrentSeparator) {
  struct Case {
    const char* name;
    const char* entry;  // the decimal_separator entry's JSON, or nullptr for none
    char current;
    const char* vo;  // fields.Vo in the file
    const char* vf;  // fields.Vf in the file
    const char* vo_read;
    const char* vf_read;
  };
  const Case cases[] = {
      {"same separator", R"(".")", '.', "0.1", "7.5", "0.1", "7.5"},
      {"comma to point", R"(",")", '.', "0,1", "1,5E-3", "0.1", "1.5E-3"},
      {"point to comma", R"(".")", ',', "-0.1", ".5", "-0,1", ",5"},
      {"a whole number has nothing to move", R"(",")", '.', "12", "1E2", "12", "1E2"},
      {"no number with either separator", R"(",")", '.', "0;1", "1,2,3", "0;1", "1,2,3"},
      {"words stay words", R"(",")", '.', "八十五,5", "x,5", "八十五,5", "x,5"},
      {"another separator", R"(";")", ',', "2;5", "7;5", "2,5", "7,5"},
      {"no entry: the current separator", nullptr, ',', "0.1", "7,5", "0.1", "7,5"},
  };
  for (const Case& c : cases) {
    SetDecimalSeparator(c.current);
    std::string text = R"({"format": "psr-designer-design", "version": 1, )";
    if (c.entry) text += std::string(R"("decimal_separator": )") + c.entry + ", ";
    text += std::string(R"("fields": {"Vo": ")") + c.vo + R"(", "Vf": ")" + c.vf + R"("}})";
    const auto parsed = ParseDesign(text, "sep.json");
    ASSERT_TRUE(std::holds_alternative<DesignWords>(parsed)) << c.name << ": " << std::get<DesignFileError>(parsed).message;
    EXPECT_EQ(std::get<DesignWords>(parsed).words,
              (std::vector<std::string>{std::string("Vo=") + c.vo_read, std::string("Vf=") + c.vf_read}))
        << c.name;
  }
  // Parameters move alike, and are checked as the words that set them.
  SetDecimalSeparator('.');
  const auto params = ParseDesign(
      R"({"format": "psr-designer-design", "version": 1, "decimal_separator": ",", "params": {"lp_tol_pct": "7,5"}})",
      "params.json");
  ASSERT_TRUE(std::holds_alternative<DesignWords>(params));
  EXPECT_EQ(std::get<DesignWords>(params).words, std::vector<std::string>{"lp_tol_pct=7.5"});
  SetDecimalSeparator('.');
}

// A text that is no number with the file's separator but one with the
// reader's would change its meaning on the way ("3,000" saved under '.' as a
// text reads as 3 under ','): the file is refused, naming the entry, both
// separators and how to open it.
TEST(DesignFile, ANumberOnlyWithTheReadersSeparatorIsRefused) {
  const struct {
    const char* name;
    const char* file_separator;
    char current;
    const char* bm;
    const char* says;  // nullptr: read as it is
  } cases[] = {
      {"a thousands comma under ','", ".", ',', "3,000",
       "entry 'fields.Bm': '3,000' is no number with the file's decimal separator '.' but would read as one with ',', "
       "which changes its meaning; open the file with the separator '.' (--decimal-separator=.)"},
      {"a point under '.'", ",", '.', "3.5", "'3.5' is no number with the file's decimal separator ','"},
      {"no number with either", ".", ',', "3,000,5", nullptr},
      {"a number with both", ".", ',', "3000", nullptr},
  };
  for (const auto& c : cases) {
    SetDecimalSeparator(c.current);
    const auto parsed = ParseDesign(std::string(R"({"format": "psr-designer-design", "version": 1, "decimal_separator": ")") +
                                        c.file_separator + R"(", "fields": {"Bm": ")" + c.bm + R"("}})",
                                    "sep.json");
    SetDecimalSeparator('.');
    if (c.says) {
      ASSERT_TRUE(std::holds_alternative<DesignFileError>(parsed)) << c.name;
      EXPECT_NE(std::get<DesignFileError>(parsed).message.find(c.says), std::string::npos)
          << c.name << ": " << std::get<DesignFileError>(parsed).message;
    } else {
      ASSERT_TRUE(std::holds_alternative<DesignWords>(parsed)) << c.name;
      EXPECT_EQ(std::get<DesignWords>(parsed).words, std::vector<std::string>{std::string("Bm=") + c.bm}) << c.name;
    }
  }
}

// psr-calc keeps the default texts, written with '.', under ','; a design
// saved so opens under ',' again, and under '.' it is refused rather than
// turning texts that stopped the design into numbers.
TEST(DesignFile, SavedFileNamesItsSeparator) {
  SetDecimalSeparator(',');
  MemoryFieldSet fields;
  const std::string text = DesignAsJson(fields, {});
  const auto comma = ParseDesign(text, "comma.json");
  SetDecimalSeparator('.');
  EXPECT_NE(text.find("\"version\": 1,\n  \"decimal_separator\": \",\",\n  \"fields\""), std::string::npos) << text;
  ASSERT_TRUE(std::holds_alternative<DesignWords>(comma));
  EXPECT_EQ(std::get<DesignWords>(comma).words[static_cast<int>(Field::Vf)], "Vf=" + fields.ReadText(Field::Vf));
  const auto point = ParseDesign(text, "comma.json");
  ASSERT_TRUE(std::holds_alternative<DesignFileError>(point));
  EXPECT_NE(std::get<DesignFileError>(point).message.find("entry 'fields.Io': '2.4' is no number"), std::string::npos);
}

class PsrCalcDesignFiles : public TempDirTest {
 protected:
  // psr-calc with '.' as its separator and these arguments.
  static CalcRun Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "--decimal-separator=.");
    return RunCalc(arguments);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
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
  const std::vector<std::string> point_words = {"Io=2.4", "Vthoc=0.75", "Vref=4.05", "Vocc=0.15", "zLp=1.4",
                                                "zRs=1.1", "Vo=12", "Vf=0.45", "design", "snap"};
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
      {{"--max-file-bytes=100", "design"}, "--max-file-bytes limits the files that --design and --profile read"},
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
  std::ifstream table_file(PSR_HOSTILE_DESIGNS);
  const nlohmann::json table = nlohmann::json::parse(table_file);
  ASSERT_FALSE(table["cases"].empty());
  std::filesystem::create_directory(Path("folder"));
  for (const nlohmann::json& c : table["cases"]) {
    const std::string name = c["name"];
    SCOPED_TRACE(name);
    std::string path;
    if (c.contains("path")) {
      path = c["path"] == "folder" ? Path("folder") : c["path"].get<std::string>();
    } else {
      std::string bytes;
      if (c.contains("hex")) {
        const std::string hex = c["hex"];
        for (std::size_t k = 0; k + 1 < hex.size(); k += 2) bytes += static_cast<char>(std::stoi(hex.substr(k, 2), nullptr, 16));
      } else {
        bytes = c["text"];
      }
      if (c.contains("padded_to_bytes")) bytes.resize(c["padded_to_bytes"].get<std::size_t>(), ' ');
      path = File("case.json", bytes);
    }
    const bool profile = c.value("profile", false);
    const CalcRun run = RunCalc({"--decimal-separator=" + c.value("separator", std::string(".")),
                                 (profile ? "--profile=" : "--design=") + path},
                                CalcStdin{}, CalcInput::Text, CalcOutput::File, {std::chrono::milliseconds(30'000)});
    ASSERT_FALSE(run.killed);
    if (c.value("opens", false)) {
      EXPECT_EQ(run.status, 0) << run.err;
      continue;
    }
    EXPECT_EQ(run.status, 2);
    const std::string prefix = std::string(profile ? "psr-calc: profile '" : "psr-calc: design file '") + path + "': ";
    EXPECT_EQ(run.err.rfind(prefix, 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c["says"].get<std::string>()), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_LT(run.peak_kib, 200 * 1024) << "a refused file is not held whole more than once";
  }
}

// A profile's whole numbers are read exactly and saved as their exact
// integer texts: the largest seed travels through a profile and a design
// file and gives the same tolerance report.
TEST_F(PsrCalcDesignFiles, SeedsAndCountsRoundTripExactly) {
  const std::string profile = File("p.json", R"({"mc_seed": "9007199254740991", "mc_samples": "2e3", "keep": "3.0"})");
  const CalcRun first = Run({"--json", "--profile=" + profile, "design", "tolerance", "--save-design=" + Path("d.json")});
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
