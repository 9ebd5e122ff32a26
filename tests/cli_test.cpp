// The command line's words, its JSON Lines answers, and the psr-calc process
// as a script sees it: output, exit status, standard error.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "decimal_separator.hpp"
#include "json_lines.hpp"
#include "words.hpp"
#include "worked_examples.hpp"

namespace psr::cli {
namespace {

using namespace std::string_literals;

TEST(Words, FieldTextsAndCommands) {
  struct Case {
    std::string word;
    Field field;
    std::string text;
  };
  const Case cases[] = {
      {"Vo=12", Field::Vo, "12"},
      {"Vo=", Field::Vo, ""},
      {"zRup=a=b", Field::zRup, "a=b"},
      {"Vo= 1,5 V", Field::Vo, " 1,5 V"},
      {"efficiency=八十五", Field::efficiency, "八十五"},
      {"Vo=\0x"s, Field::Vo, "\0x"s},
  };
  for (const Case& c : cases) {
    auto parsed = ParseWord(c.word);
    ASSERT_TRUE(std::holds_alternative<Action>(parsed)) << c.word;
    const auto* set = std::get_if<SetText>(&std::get<Action>(parsed));
    ASSERT_NE(set, nullptr) << c.word;
    EXPECT_EQ(set->field, c.field);
    EXPECT_EQ(set->text, c.text);
  }
  EXPECT_EQ(std::get<Command>(std::get<Action>(ParseWord("design"))), Command::Design);
  EXPECT_EQ(std::get<Command>(std::get<Action>(ParseWord("verify"))), Command::Verify);
  EXPECT_EQ(std::get<Command>(std::get<Action>(ParseWord("clear"))), Command::Clear);
}

TEST(Words, UnknownNamesAndWordsAreErrorsThatNameThem) {
  for (const char* word : {"vo=5", "VO=5", "=5", "Design", "calc", "", "Vo"}) {
    auto parsed = ParseWord(word);
    ASSERT_TRUE(std::holds_alternative<WordError>(parsed)) << word;
    const std::string& message = std::get<WordError>(parsed).message;
    std::string quoted = "'";
    quoted.append(word).push_back('\'');
    EXPECT_NE(message.find(quoted), std::string::npos) << message;
    EXPECT_NE(message.find("zVod"), std::string::npos) << "lists the valid names: " << message;
  }
}

// Each line of the output as a JSON value.
std::vector<nlohmann::json> ParseLines(const std::string& output) {
  std::istringstream lines(output);
  std::string line;
  std::vector<nlohmann::json> parsed;
  while (std::getline(lines, line)) parsed.push_back(nlohmann::json::parse(line));
  return parsed;
}

class JsonLines : public ::testing::Test {
 protected:
  void SetUp() override { SetDecimalSeparator('.'); }
  void TearDown() override { SetDecimalSeparator('.'); }
};

TEST_F(JsonLines, AnswersWithAllFieldsInTableOrder) {
  const nlohmann::ordered_json answer = nlohmann::ordered_json::parse(AnswerJsonLine(R"(["Vo=5", "design", "verify"])"));
  ASSERT_EQ(answer.size(), 46u);
  EXPECT_EQ(answer.begin().key(), "ACVmin");
  EXPECT_EQ((--answer.end()).key(), "zVod");
  for (const test::WorkedExample* example : {&test::Examples().design, &test::Examples().verification}) {
    for (const auto& [field, text] : example->results) EXPECT_EQ(answer[std::string(Name(field))], text);
  }

  const nlohmann::json cleared = nlohmann::json::parse(AnswerJsonLine(R"(["clear", "design"])"));
  EXPECT_EQ(cleared["Vo"], "0");
  EXPECT_EQ(cleared["zNp"], "116");
}

TEST_F(JsonLines, TextsSurviveEscapingBothWays) {
  const nlohmann::json answer = nlohmann::json::parse(AnswerJsonLine(R"(["Vo=a\"b\\c\u0000\n\t", "Io=\ud83d\ude00 Ω"])"));
  EXPECT_EQ(answer["Vo"], "a\"b\\c\0\n\t"s);
  EXPECT_EQ(answer["Io"], "\xF0\x9F\x98\x80 Ω");
}

TEST_F(JsonLines, BadLinesGiveOneErrorObject) {
  const char* lines[] = {
      "design",                   // not JSON
      "{\"Vo\": \"5\"}",          // not an array
      "[\"Vo=5\", 5]",            // not a string
      "[\"Vo=5\"] [\"design\"]",  // trailing data
      "[\"Volts=5\"]",            // unknown field
      "[\"compute\"]",            // unknown word
      "[\"\\ud800\"]",            // lone surrogate
      "[\"\\udc00x\"]",
      "[\"Vo=\xC3\x28\"]",        // invalid UTF-8
      "[\"Vo=5\0\"]",             // raw NUL is no JSON
  };
  for (const char* line : lines) {
    const std::string answer = AnswerJsonLine(line);
    EXPECT_EQ(answer.rfind("{\"error\": \"", 0), 0u) << answer;
    const nlohmann::json parsed = nlohmann::json::parse(answer);
    ASSERT_TRUE(parsed.is_object()) << answer;
    EXPECT_EQ(parsed.size(), 1u) << answer;
    EXPECT_TRUE(parsed.contains("error")) << answer;
  }
}

TEST_F(JsonLines, StreamAnswersEveryNonBlankLineInOrder) {
  std::istringstream in("[\"Vo=5\",\"design\"]\n\n   \r\n[\"nope\"]\n[\"Vo=6\"]");
  std::ostringstream out;
  RunJsonLines(in, out);
  const std::vector<nlohmann::json> parsed = ParseLines(out.str());
  ASSERT_EQ(parsed.size(), 3u);
  EXPECT_EQ(parsed[0]["n"], test::ExampleText(Field::n));
  EXPECT_TRUE(parsed[1].contains("error"));
  EXPECT_EQ(parsed[2]["Vo"], "6");
  EXPECT_EQ(parsed[2]["n"], "0");
}

TEST_F(JsonLines, HugeAndHostileTextsAreAnswered) {
  const std::string digits(10'000'000, '9');
  const nlohmann::json answer = nlohmann::json::parse(AnswerJsonLine("[\"Io=" + digits + "\",\"design\"]"));
  EXPECT_EQ(answer["n"], test::ExampleText(Field::n));
  EXPECT_EQ(answer["Ipeak"], "0");  // not a number: step 2 wrote nothing
  const nlohmann::json exponent =
      nlohmann::json::parse(AnswerJsonLine("[\"Vo=1E" + std::string(1'000'000, '1') + "\",\"design\"]"));
  EXPECT_EQ(exponent["n"], "0");
}

// Runs the psr-calc executable through the shell; returns its exit status.
struct CalcRun {
  int status;
  std::string out;
  std::string err;
};

CalcRun RunCalc(const std::string& arguments, const std::string& input = "") {
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::string in = (dir / "psr_calc_test_in").string();
  const std::string err = (dir / "psr_calc_test_err").string();
  std::ofstream(in, std::ios::binary) << input;
  const std::string command = "LC_ALL=C '" PSR_CALC_PATH "' " + arguments + " <" + in + " 2>" + err;
  CalcRun run{};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, "", "popen failed"};
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream e(err, std::ios::binary);
  run.err.assign(std::istreambuf_iterator<char>(e), {});
  return run;
}

TEST(PsrCalcProcess, PrintsTheFieldsAfterTheWords) {
  const CalcRun run = RunCalc("design verify");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("ACVmin=90\nACVmax=264\n", 0), 0u);
  for (const test::WorkedExample* example : {&test::Examples().design, &test::Examples().verification}) {
    for (const auto& [field, text] : example->results) {
      const std::string line = std::string("\n").append(Name(field)).append("=").append(text).append("\n");
      EXPECT_NE(run.out.find(line), std::string::npos) << line;
    }
  }
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 46);
  EXPECT_TRUE(run.err.empty());
}

TEST(PsrCalcProcess, SeparatorOptionAndJson) {
  const CalcRun comma = RunCalc("--decimal-separator=, --json Io=2,4 Vf=0,1 Vthoc=0,75 Vref=4,05 Vocc=0,15 design");
  EXPECT_EQ(comma.status, 0);
  const nlohmann::json fields = nlohmann::json::parse(comma.out);
  EXPECT_EQ(fields["n"], test::ExampleText(Field::n, ','));
  EXPECT_EQ(fields["Vmosds"], test::ExampleText(Field::Vmosds, ','));

  const CalcRun defaults = RunCalc("--decimal-separator=, design");  // "2.4" is no number now
  EXPECT_NE(defaults.out.find("\nn=0\n"), std::string::npos);
  EXPECT_EQ(defaults.status, 0);
}

TEST(PsrCalcProcess, FailedCalculationIsNoError) {
  const CalcRun run = RunCalc("Vo=abc design");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("\nVo=abc\n"), std::string::npos);
  EXPECT_NE(run.out.find("\nn=0\n"), std::string::npos);
}

TEST(PsrCalcProcess, UsageErrorsExitTwoWithOneLine) {
  const struct {
    const char* arguments;
    const char* named;
  } cases[] = {
      {"--frobnicate", "--frobnicate"},
      {"--decimal-separator=ab", "ab"},
      {"--decimal-separator=", "''"},
      {"--decimal-separator=·", "·"},
      {"design Volts=3", "Volts"},
      {"design compute", "compute"},
      {"--jsonl design", "design"},
  };
  for (const auto& c : cases) {
    const CalcRun run = RunCalc(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_TRUE(run.out.empty()) << c.arguments;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
  }
  const CalcRun help = RunCalc("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--jsonl"), std::string::npos);
}

TEST(PsrCalcProcess, JsonLinesGoesOnAfterErrors) {
  const CalcRun run = RunCalc("--jsonl", "[\"design\"]\nnot json\n\n[\"Vo=6\",\"design\"]\n");
  EXPECT_EQ(run.status, 0);
  const std::vector<nlohmann::json> answers = ParseLines(run.out);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0]["Rup"], "95.8148148148147");
  EXPECT_TRUE(answers[1].contains("error"));
  EXPECT_EQ(answers[2]["Vo"], "6");
}

}  // namespace
}  // namespace psr::cli
