// Design files: the format read and written, its faults named by file and
// entry, and psr-calc's --design and --save-design around its words.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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
    const char* lp_tol;  // params.lp_tol_pct in the file
    const char* vo_read;
    const char* lp_tol_read;
  };
  const Case cases[] = {
      {"same separator", R"(".")", '.', "0.1", "7.5", "0.1", "7.5"},
      {"comma to point", R"(",")", '.', "0,1", "1,5E-3", "0.1", "1.5E-3"},
      {"point to comma", R"(".")", ',', "-0.1", ".5", "-0,1", ",5"},
      {"a whole number has nothing to move", R"(",")", '.', "12", "1E2", "12", "1E2"},
      {"not a number with the file's separator", R"(",")", '.', "0.1", "1,2,3", "0.1", "1,2,3"},
      {"words stay words", R"(",")", '.', "八十五,5", "x,5", "八十五,5", "x,5"},
      {"another separator", R"(";")", ',', "2;5", "7;5", "2,5", "7,5"},
      {"no entry: the current separator", nullptr, ',', "0.1", "7,5", "0.1", "7,5"},
  };
  for (const Case& c : cases) {
    SetDecimalSeparator(c.current);
    std::string text = R"({"format": "psr-designer-design", "version": 1, )";
    if (c.entry) text += std::string(R"("decimal_separator": )") + c.entry + ", ";
    text += std::string(R"("fields": {"Vo": ")") + c.vo + R"("}, "params": {"lp_tol_pct": ")" + c.lp_tol + R"("}})";
    const auto parsed = ParseDesign(text, "sep.json");
    ASSERT_TRUE(std::holds_alternative<DesignWords>(parsed)) << c.name << ": " << std::get<DesignFileError>(parsed).message;
    EXPECT_EQ(std::get<DesignWords>(parsed).words,
              (std::vector<std::string>{std::string("Vo=") + c.vo_read, std::string("lp_tol_pct=") + c.lp_tol_read}))
        << c.name;
  }
  SetDecimalSeparator('.');
}

TEST(DesignFile, SavedFileNamesItsSeparator) {
  SetDecimalSeparator(',');
  MemoryFieldSet fields;
  const std::string text = DesignAsJson(fields, {});
  SetDecimalSeparator('.');
  EXPECT_NE(text.find("\"version\": 1,\n  \"decimal_separator\": \",\",\n  \"fields\""), std::string::npos) << text;
  // Read under '.', the defaults' comma texts are numbers again.
  const auto parsed = ParseDesign(text, "comma.json");
  ASSERT_TRUE(std::holds_alternative<DesignWords>(parsed));
  EXPECT_EQ(std::get<DesignWords>(parsed).words[static_cast<int>(Field::Vf)], "Vf=" + fields.ReadText(Field::Vf));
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
  EXPECT_NE(Read("point.json").find("\"rup_kohm\": \"107\""), std::string::npos);
  const CalcRun back = RunCalc({"--decimal-separator=,", "--design=" + Path("point.json")});
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(back.out, comma.out.substr(0, back.out.size()));
}

TEST_F(PsrCalcDesignFiles, BadFilesAndUsesAreUsageErrors) {
  File("broken.json", R"({"format": "psr-designer-design", "version": 1, "fields": {"Vx": "5"}})");
  File("param.json", R"({"format": "psr-designer-design", "version": 1, "params": {"no_such_param": "5"}})");
  File("sign.json", R"({"format": "psr-designer-design", "version": 1, "decimal_separator": "-"})");
  struct Case {
    std::vector<std::string> arguments;
    std::string says;
  };
  const Case cases[] = {
      {{"--design=" + Path("broken.json")}, "'fields.Vx'"},
      {{"--design=" + Path("param.json")}, "'params.no_such_param'"},
      {{"--design=" + Path("sign.json")}, "design file '" + Path("sign.json") + "': entry 'decimal_separator'"},
      {{"--design=" + Path("missing.json")}, "cannot be read"},
      {{"--save-design=" + Path("no-folder/d.json")}, "cannot be written"},
      {{"--jsonl", "--design=" + Path("broken.json")}, "--jsonl"},
      {{"--design"}, "needs a value, as in --design=FILE"},
  };
  for (const Case& c : cases) {
    const CalcRun run = Run(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments.back();
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.arguments.back() << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.arguments.back();
  }
}

}  // namespace
}  // namespace psr::cli
