// The psr-calc process as a script sees it: output, exit status, standard
// error, peak memory; the ordinary runs, then hostile inputs and failing
// input and output.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "calc_process.hpp"
#include "json_line.hpp"
#include "worked_examples.hpp"

namespace psr::cli {
namespace {

using app::AnswerJsonLine;
using namespace std::string_literals;

// Counts line breaks, so a raw newline inside a field's text would count as a line of its own.
long LineCount(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

TEST(PsrCalcProcess, PrintsTheFieldsAfterTheWords) {
  const CalcRun run = RunCalc({"design", "verify"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("ACVmin=90\nACVmax=264\n", 0), 0u);
  for (const test::WorkedExample* example : {&test::Examples().design, &test::Examples().verification}) {
    for (const auto& [field, text] : example->results) {
      // With a newline on both sides the whole line has to match, not a part of a longer name or
      // value.
      const std::string line = std::string("\n").append(Name(field)).append("=").append(text).append("\n");
      EXPECT_NE(run.out.find(line), std::string::npos) << line;
    }
  }
  EXPECT_EQ(LineCount(run.out), 46);
  EXPECT_TRUE(run.err.empty());
}

TEST(PsrCalcProcess, SeparatorOptionAndJson) {
  const CalcRun comma = RunCalc(
      {"--decimal-separator=,", "--json", "Io=2,4", "Vf=0,1", "Vthoc=0,75", "Vref=4,05", "Vocc=0,15", "design"});
  EXPECT_EQ(comma.status, 0);
  const nlohmann::json fields = nlohmann::json::parse(comma.out);
  EXPECT_EQ(fields["n"], test::ExampleText(Field::n, ','));
  EXPECT_EQ(fields["Vmosds"], test::ExampleText(Field::Vmosds, ','));
  EXPECT_TRUE(comma.err.empty());
}

// A stopped calculation is no error: the fields are printed as the window
// shows them, and one line on standard error says where and why.
TEST(PsrCalcProcess, StoppedCalculationSaysWhyOnStandardError) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {"comma_with_point_defaults",
       {"--decimal-separator=,", "design"},
       "psr-calc: design stopped at n: 'Vf' is '0.1', not a number with the decimal separator ','\n"},
      {"text_not_a_number",
       {"Vo=abc", "design"},
       "psr-calc: design stopped at n: 'Vo' is 'abc', not a number with the decimal separator '.'\n"},
      {"both_chains_stop",
       {"clear", "design", "verify"},
       "psr-calc: design stopped at n: zero divided by zero\npsr-calc: verify stopped at zRup: zero divided by zero\n"},
      {"forged_line_is_escaped",
       {"Vo=5\nNp=999", "design"},
       "psr-calc: design stopped at n: 'Vo' is '5\\nNp=999', not a number with the decimal separator '.'\n"},
      {"long_text_is_cut",
       {"Io=\x1B[2J" + std::string(100'000, '9'), "design"},
       "psr-calc: design stopped at Ipeak: 'Io' is '\\x1B[2J" + std::string(36, '9') +
           "…', not a number with the decimal separator '.'\n"},
  };
  for (const auto& c : cases) {
    const CalcRun run = RunCalc(c.arguments);
    EXPECT_EQ(run.status, 0) << c.name;
    EXPECT_EQ(run.err, c.err) << c.name;
    EXPECT_EQ(LineCount(run.out), 46) << c.name;
  }
}

TEST(PsrCalcProcess, ExplainAddsTheStoppedEntryToJson) {
  // The first design stops on Vo=abc; Vo=5 then lets the second run through. The entry of the
  // first must survive it, which makes 46 fields plus one key.
  const CalcRun run = RunCalc({"--json", "--explain", "Vo=abc", "design", "Vo=5", "design"});
  EXPECT_EQ(run.status, 0);
  // ordered_json keeps the order of the text, where plain json sorts its keys; the check of the
  // last key depends on it.
  const nlohmann::ordered_json answer = nlohmann::ordered_json::parse(run.out);
  ASSERT_EQ(answer.size(), 47u);
  EXPECT_EQ((--answer.end()).key(), "stopped");
  EXPECT_EQ(answer["stopped"], nlohmann::ordered_json::parse(R"([{"operation": "design", "step": "n",
      "cause": "not a number", "operand": "Vo",
      "message": "design stopped at n: 'Vo' is 'abc', not a number with the decimal separator '.'"}])"));
  EXPECT_EQ(answer["n"], "14.3137254901961");  // the second design ran through
  EXPECT_EQ(run.err, "psr-calc: " + answer["stopped"][0]["message"].get<std::string>() + "\n");
}

// --answer=summary: the JSON object of the words' summary, the same as a
// JSON line's, and the same entries as KEY=TEXT lines in its order.
TEST(PsrCalcProcess, SummaryAnswerAsJsonAndAsLines) {
  const std::vector<std::string> words = {"design", "check", "tolerance", "build"};
  std::vector<std::string> json_arguments = {"--json", "--answer=summary"};
  json_arguments.insert(json_arguments.end(), words.begin(), words.end());
  const CalcRun json = RunCalc(json_arguments);
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(json.out, app::SummaryJsonLine(nlohmann::json(words).dump(), {}) + "\n");

  std::vector<std::string> plain_arguments = {"--answer=summary"};
  plain_arguments.insert(plain_arguments.end(), words.begin(), words.end());
  const CalcRun plain = RunCalc(plain_arguments);
  EXPECT_EQ(plain.status, 0);
  std::string expected;
  const nlohmann::ordered_json summary = nlohmann::ordered_json::parse(json.out);
  const auto text = [](const nlohmann::ordered_json& value) { return value.get<std::string>(); };
  for (const auto& [key, value] : summary.items()) {
    if (!value.is_array()) {
      expected.append(key).append("=").append(text(value)).append("\n");
      continue;
    }
    for (const nlohmann::ordered_json& check : value) {
      expected.append(key).append("=").append(text(check["name"]));
      if (check["verdict"] != "fail") expected.append(": ").append(text(check["verdict"]));
      for (const char* part : {"value", "limit", "unit"}) {
        if (check[part] != "") expected.append(" ").append(text(check[part]));
      }
      if (check.contains("reason")) expected.append("; ").append(text(check["reason"]));
      if (check.contains("hint")) {
        const nlohmann::ordered_json& hint = check["hint"];
        expected.append("; hint: ").append(text(hint["change"])).append(" ").append(text(hint["relation"]));
        expected.append(" ").append(text(hint["value"]));
      }
      expected.append("\n");
    }
  }
  EXPECT_EQ(plain.out, expected);
  EXPECT_NE(plain.out.find("\nfailed=flux "), std::string::npos) << plain.out;  // the default design fails flux
}

TEST(PsrCalcProcess, PlainOutputKeepsEveryFieldOnItsLine) {
  // Printed raw, the newline in Vo would add a line that reads as Np=999. Escaped, it stays on
  // Vo's line and Np keeps its 0. The backslash is doubled so that a typed \n and a real newline
  // stay distinct.
  const CalcRun run = RunCalc({"Vo=5\nNp=999", "Io=a\\b\t\r\x01\x7F", "Vf=Ω", "design"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(LineCount(run.out), 46);
  EXPECT_NE(run.out.find("\nVo=5\\nNp=999\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nIo=a\\\\b\\t\\r\\x01\\x7F\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nVf=Ω\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nNp=0\n"), std::string::npos) << run.out;

  const CalcRun json = RunCalc({"--json", "Vo=5\nNp=999"});  // JSON keeps the text as it is
  EXPECT_EQ(nlohmann::json::parse(json.out)["Vo"], "5\nNp=999");
}

TEST(PsrCalcProcess, UsageErrorsExitTwoWithOneLine) {
  const struct {
    std::vector<std::string> arguments;
    const char* named;
  } cases[] = {
      {{"--frobnicate"}, "--frobnicate"},
      {{"--decimal-separator=ab"}, "'ab'"},
      {{"--decimal-separator="}, "''"},
      {{"--decimal-separator=·"}, "'·'"},
      {{"--decimal-separator=0"}, "'0'"},
      {{"--decimal-separator=9"}, "'9'"},
      {{"--decimal-separator=E"}, "'E'"},
      {{"--decimal-separator=e"}, "'e'"},
      {{"--decimal-separator=+"}, "'+'"},
      {{"--decimal-separator=-"}, "'-'"},
      {{"--decimal-separator= "}, "' '"},
      {{"--decimal-separator=\t"}, "'\\t'"},
      {{"--decimal-separator=\n"}, "'\\n'"},
      {{"--decimal-separator=\x7F"}, "'\\x7F'"},
      {{"--decimal-separator"}, "needs a value"},
      {{"--json", "--jsonl"}, "exclude each other"},
      {{"--jsonl=1"}, "--jsonl takes no value"},
      {{"--json=yes", "design"}, "--json takes no value"},
      {{"--explain", "design"}, "--explain"},
      {{"--max-line-bytes=100", "design"}, "--max-line-bytes"},
      {{"--jsonl", "--max-line-bytes=0"}, "'0'"},
      {{"--jsonl", "--max-line-bytes=1k"}, "'1k'"},
      {{"--jsonl", "--max-line-bytes=99999999999999999999999"}, "'99999999999999999999999'"},
      {{"design", "Volts=3"}, "Volts"},
      {{"design", "compute"}, "compute"},
      {{"design", "comp\nute\x1B"}, "'comp\\nute\\x1B'"},
      {{"--jsonl", "design"}, "design"},
      // The words of one line are bounded, the command line's too.
      {std::vector<std::string>(10001, "design"), "more than 10000 words, the bound of one line"},
  };
  for (const auto& c : cases) {
    const std::string shown = testing::PrintToString(c.arguments);
    const CalcRun run = RunCalc(c.arguments);
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_TRUE(run.out.empty()) << shown;
    EXPECT_EQ(LineCount(run.err), 1) << run.err;
    EXPECT_EQ(run.err.rfind("psr-calc: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
  }
  const CalcRun help = RunCalc({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--jsonl"), std::string::npos);
  EXPECT_NE(help.out.find("Exit status"), std::string::npos);
}

TEST(PsrCalcProcess, JsonLinesGoesOnAfterErrors) {
  // Four lines go in and three answers come out: the blank one is skipped, and the invalid one
  // gets an error object without changing the exit status.
  const CalcRun run = RunCalc({"--jsonl"}, "[\"design\"]\nnot json\n\n[\"Vo=6\",\"design\"]\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, AnswerJsonLine("[\"design\"]", {}) + "\n" + AnswerJsonLine("not json", {}) + "\n" +
                         AnswerJsonLine("[\"Vo=6\",\"design\"]", {}) + "\n");
  // The expected answers above come from AnswerJsonLine, so a wrong calculation could appear on
  // both sides; a literal figure guards against that.
  EXPECT_NE(run.out.find("\"Rup\": \"95.8148148148147\""), std::string::npos);
  EXPECT_TRUE(run.err.empty());
}

// What an attacker, a full disk or a broken pipe may do to a run, with the
// answer, the status and the standard error it must give.
struct HostileCase {
  const char* name;
  std::vector<std::string> arguments;
  CalcStdin input;
  CalcInput from;
  CalcOutput to;
  std::string (*out)();  // the whole standard output expected (computed in the test, not at start-up)
  int status;
  std::string err;              // the whole standard error expected
  long max_extra_peak_kib = 0;  // when set, a bound on the peak memory beyond that of a run on one ordinary line
};

// GoogleTest finds this by the argument's type and prints the name; without it a failure would
// show the struct as raw bytes.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

// The message is put in without escaping, so it must hold no quotes, backslashes or control
// characters.
std::string ErrorAnswer(const std::string& message) { return "{\"error\": \"" + message + "\"}\n"; }
std::string Answer(std::string_view line) { return AnswerJsonLine(line, {}) + "\n"; }
std::string Repeated(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t k = 0; k < times; ++k) text += piece;
  return text;
}

const std::string kNotJson = ErrorAnswer("not valid JSON: expected an array of word strings");
const std::string kNotString = ErrorAnswer("not a string in the array: every word must be a JSON string");
// 16777216 is 16 * 1024 * 1024, the default limit.
const std::string kTooLong = ErrorAnswer("line longer than 16777216 bytes: not read (--max-line-bytes sets the limit)");
const std::string kNext = R"(["Vo=6","design"])";  // the line after the hostile one
const std::string kDesigns = "[\"design\"]\n";

// A hostile line of 50 MB; today's lines are a few hundred bytes.
constexpr std::size_t kHostileBytes = 50'000'000;
// Whether the line is skipped or judged at its first elements, it must not
// be held in memory, not even up to the default line limit of 16 MiB: it may
// add at most 8 MiB to the peak of a run on one ordinary line, measured in
// the same test (so a sanitizer's or an emulator's own memory cancels out).
constexpr long kHostileMaxExtraPeakKib = 8 * 1024;
// Above kHostileBytes, so the length check lets the line through and its content decides the
// answer.
const std::string kRaisedLimit = "--max-line-bytes=100000000";

const std::vector<HostileCase> kHostileCases = {
    {"OpenBrackets50MB",
     {"--jsonl"},
     {"", "[", kHostileBytes, "\n" + kNext + "\n"},
     CalcInput::Text,
     CalcOutput::File,
     [] { return kTooLong + Answer(kNext); },
     0,
     "",
     kHostileMaxExtraPeakKib},
    {"OpenBrackets50MBUnderRaisedLimit",
     {"--jsonl", kRaisedLimit},
     {"", "[", kHostileBytes, "\n" + kNext + "\n"},
     CalcInput::Text,
     CalcOutput::File,
     [] { return kNotString + Answer(kNext); },
     0,
     "",
     kHostileMaxExtraPeakKib},
    {"EmptyObjects50MBUnderRaisedLimit",
     {"--jsonl", kRaisedLimit},
     {"[", "{},", kHostileBytes / 3, "{}]\n" + kNext + "\n"},
     CalcInput::Text,
     CalcOutput::File,
     [] { return kNotString + Answer(kNext); },
     0,
     "",
     kHostileMaxExtraPeakKib},
    {"LongBlankLineIsSkipped",
     {"--jsonl", "--max-line-bytes=20"},
     {"", " ", 1000, "\n" + kNext + "\n"},
     CalcInput::Text,
     CalcOutput::File,
     [] { return Answer(kNext); },
     0,
     ""},
    {"RawNulEndsNothing",
     {"--jsonl"},
     {"[\"design\"]\0garbage\n"s + kNext + "\n", "", 0, ""},
     CalcInput::Text,
     CalcOutput::File,
     [] { return kNotJson + Answer(kNext); },
     0,
     ""},
    {"StoppedChainsAreSilentInJsonLines",
     {"--jsonl"},
     {"[\"Vo=x\",\"design\",\"verify\"]\n", "", 0, ""},
     CalcInput::Text,
     CalcOutput::File,
     [] { return Answer("[\"Vo=x\",\"design\",\"verify\"]"); },
     0,
     ""},
    {"InputIsADirectory",
     {"--jsonl"},
     {},
     CalcInput::Directory,
     CalcOutput::File,
     [] { return ""s; },
     1,
     "psr-calc: cannot read standard input: Is a directory\n"},
    {"FullDiskInWordMode",
     {"design"},
     {},
     CalcInput::Text,
     CalcOutput::FullDisk,
     [] { return ""s; },
     1,
     "psr-calc: cannot write standard output: No space left on device\n"},
    {"FullDiskInJsonLines",
     {"--jsonl"},
     {"", kDesigns, 1'000'000, ""},
     CalcInput::Text,
     CalcOutput::FullDisk,
     [] { return ""s; },
     1,
     "psr-calc: cannot write standard output: No space left on device\n"},
    {"FullDiskForHelp",
     {"--help"},
     {},
     CalcInput::Text,
     CalcOutput::FullDisk,
     [] { return ""s; },
     1,
     "psr-calc: cannot write standard output: No space left on device\n"},
    {"ClosedPipeWithSigpipeIgnored",
     {"--jsonl"},
     {"", kDesigns, 100'000, ""},
     CalcInput::Text,
     CalcOutput::ClosedPipe,
     [] { return ""s; },
     1,
     "psr-calc: cannot write standard output: Broken pipe\n"},
    {"NonBlockingOutputIsWaitedFor",
     {"--jsonl"},
     {"", kNext + "\n", 2000, ""},
     CalcInput::Text,
     CalcOutput::SlowNonBlocking,
     [] { return Repeated(Answer(kNext), 2000); },
     0,
     ""},
};

class PsrCalcHostile : public testing::TestWithParam<HostileCase> {};

TEST_P(PsrCalcHostile, AnswersAsPromised) {
  const HostileCase& c = GetParam();
  const CalcRun run = RunCalc(c.arguments, c.input, c.from, c.to);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.err, c.err);
  const std::string expected = c.out();
  EXPECT_EQ(run.out.size(), expected.size());
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts, which can be very long;
  // the sizes above and the first 300 characters are enough to tell what went wrong.
  EXPECT_TRUE(run.out == expected) << run.out.substr(0, 300);
  if (c.max_extra_peak_kib > 0) {
    const CalcRun ordinary = RunCalc({"--jsonl"}, kNext + "\n");
    // A peak of zero would mean that nothing was measured, and the difference below could then
    // pass without proof.
    EXPECT_GT(ordinary.peak_kib, 0);
    EXPECT_LT(run.peak_kib - ordinary.peak_kib, c.max_extra_peak_kib)
        << "peak " << run.peak_kib << " KiB, on one ordinary line " << ordinary.peak_kib << " KiB";
    RecordProperty("peak_kib", std::to_string(run.peak_kib));
    RecordProperty("ordinary_peak_kib", std::to_string(ordinary.peak_kib));
  }
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PsrCalcHostile, testing::ValuesIn(kHostileCases),
                         [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace psr::cli
