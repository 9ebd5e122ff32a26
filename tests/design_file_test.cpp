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
  };
  for (const Case& c : cases) {
    const auto parsed = ParseDesign(c.text, "broken.json");
    ASSERT_TRUE(std::holds_alternative<DesignFileError>(parsed)) << c.name;
    const std::string& message = std::get<DesignFileError>(parsed).message;
    EXPECT_EQ(message.rfind("design file 'broken.json': ", 0), 0u) << c.name << ": " << message;
    EXPECT_NE(message.find(c.names), std::string::npos) << c.name << ": " << message;
  }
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

TEST_F(PsrCalcDesignFiles, BadFilesAndUsesAreUsageErrors) {
  File("broken.json", R"({"format": "psr-designer-design", "version": 1, "fields": {"Vx": "5"}})");
  File("param.json", R"({"format": "psr-designer-design", "version": 1, "params": {"no_such_param": "5"}})");
  struct Case {
    std::vector<std::string> arguments;
    std::string says;
  };
  const Case cases[] = {
      {{"--design=" + Path("broken.json")}, "'fields.Vx'"},
      {{"--design=" + Path("param.json")}, "'params.no_such_param'"},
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
