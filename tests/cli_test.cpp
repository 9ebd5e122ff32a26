// The command line's words and its JSON Lines answers, in process.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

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
  // The word is split at its first '=', so "zRup=a=b" sets zRup to "a=b". The text is taken as
  // typed, whether empty, padded with blanks or no number at all; the calculation judges it later.
  // The s suffix keeps the NUL, where a plain literal would end at it.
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
  // Names are case-sensitive, and a field name without '=' is an unknown word.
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

std::string Repeated(std::string_view piece, int times) {
  std::string text;
  for (int k = 0; k < times; ++k) text += piece;
  return text;
}

class JsonLines : public ::testing::Test {
 protected:
  // The separator is shared by the whole process, and a test below changes it. Setting it back on
  // both sides keeps a test that leaves early through a failed ASSERT from affecting the next.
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

  // After clear Vo reads 0 but zNp reads 116, so clear does not put zero in every field. design
  // then stops at its first step and changes neither.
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
  const std::string not_json = "not valid JSON: expected an array of word strings";
  const std::string not_array = "not a JSON array: expected an array of word strings";
  const std::string not_string = "not a string in the array: every word must be a JSON string";
  const struct {
    std::string line;
    std::string error;  // the start of the message
  } cases[] = {
      {"design", not_json},
      {"", not_json},
      {"[\"Vo=5\"] [\"design\"]", not_json},  // trailing data
      {"[\"\\ud800\"]", not_json},            // lone surrogate
      {"[\"\\udc00x\"]", not_json},
      {"[\"Vo=\xC3\x28\"]", not_json},        // invalid UTF-8
      {"[\"Vo=5\0\"]"s, not_json},             // raw NUL, in a string
      {"[\"design\"]\0garbage"s, not_json},    // and after the array: the parser alone would stop there
      {"[\"compute\", \"x\", ", not_json},      // invalid JSON outranks an unknown word
      {"{\"Vo\": \"5\"}", not_array},
      {"\"design\"", not_array},
      {"5", not_array},
      {"[\"Vo=5\", 5]", not_string},
      {"[\"Vo=5\", [\"design\"]]", not_string},
      {"[{}, {}]", not_string},
      {"[[[[[[[[", not_string},  // judged at its second element, the rest unread
      {"[\"Volts=5\"]", "unknown field 'Volts'"},
      {"[\"compute\", 5]", "unknown word 'compute'"},  // the first problem in order
  };
  for (const auto& c : cases) {
    const std::string answer = AnswerJsonLine(c.line);
    const nlohmann::json parsed = nlohmann::json::parse(answer);
    ASSERT_TRUE(parsed.is_object()) << answer;
    EXPECT_EQ(parsed.size(), 1u) << answer;
    // value() returns an empty text when there is no "error" key, so a missing one fails here
    // without an exception. The start is compared because messages about unknown names go on with
    // a list of the valid ones.
    EXPECT_EQ(parsed.value("error", "").rfind(c.error, 0), 0u) << testing::PrintToString(c.line) << ": " << answer;
  }
}

TEST_F(JsonLines, StreamAnswersEveryNonBlankLineInOrder) {
  // Five lines, of which the empty one and the one with blanks and a carriage return get no
  // answer. The last has no line break and is still answered.
  std::istringstream in("[\"Vo=5\",\"design\"]\n\n   \r\n[\"nope\"]\n[\"Vo=6\"]");
  std::ostringstream out;
  RunJsonLines(in, out);
  const std::vector<nlohmann::json> parsed = ParseLines(out.str());
  ASSERT_EQ(parsed.size(), 3u);
  EXPECT_EQ(parsed[0]["n"], "14.3137254901961");
  EXPECT_TRUE(parsed[1].contains("error"));
  EXPECT_EQ(parsed[2]["Vo"], "6");
  // The first line computed n; 0 here shows that its result was not carried over.
  EXPECT_EQ(parsed[2]["n"], "0");
}

// The stream keeps its field set and its buffers from line to line; each
// answer must still be that of the line alone on fresh defaults, in any order.
TEST_F(JsonLines, EveryLineOfAStreamStartsFromTheDefaults) {
  std::vector<std::string> lines = {
      R"(["Vo=5", "design", "verify"])",
      R"(["Vo=0", "design"])",                                     // a stopped chain
      R"(["Io=2.5000000000000000000000001", "Vf=x", "design"])",  // a text past the small-string buffer
      R"(["clear", "design"])",
      R"(["design", "verify", "check", "snap"])",                 // sign-off: the snap writes the verification panel
      R"(["zNp=120", "verify", "rup_kohm=100", "check"])",
      R"(["Volts=5"])",
      R"(["ACVmin=1E400", "design", "verify"])",
  };
  // Under the comma the defaults with a point are no numbers, and "2,5" is one.
  lines.push_back(R"(["Io=2,5", "Vf=0,1", "design"])");
  // Two separators, explain off and on, and two orders make eight runs over the nine lines. The
  // expected text is built from one AnswerJsonLine call per line, so state left over in the stream
  // shows as a difference.
  for (const char separator : {'.', ','}) {
    SetDecimalSeparator(separator);
    for (const bool explain : {false, true}) {
      for (int order = 0; order < 2; ++order) {
        std::string input;
        std::string expected;
        for (const std::string& line : lines) {
          input += line + "\n";
          expected += AnswerJsonLine(line, explain) + "\n";
        }
        std::istringstream in(input);
        std::ostringstream out;
        EXPECT_EQ(RunJsonLines(in, out, {.explain = explain}), JsonLinesEnd::InputEnded);
        EXPECT_EQ(out.str(), expected) << "separator " << separator << ", explain " << explain << ", order " << order;
        // The second run sees each neighbouring pair the other way round, and reversing again
        // after it restores the list for the next combination.
        std::reverse(lines.begin(), lines.end());
      }
    }
  }
}

TEST_F(JsonLines, HugeAndHostileTextsAreAnswered) {
  // Ten million nines in Io are not taken as a number, yet n is computed, since it comes first and
  // does not need Io. The exponent of a million digits sits in Vo, which n does need, so there n
  // itself stays 0.
  const std::string digits(10'000'000, '9');
  const nlohmann::json answer = nlohmann::json::parse(AnswerJsonLine("[\"Io=" + digits + "\",\"design\"]"));
  EXPECT_EQ(answer["n"], "14.3137254901961");
  EXPECT_EQ(answer["Ipeak"], "0");  // not a number: step 2 wrote nothing
  const nlohmann::json exponent =
      nlohmann::json::parse(AnswerJsonLine("[\"Vo=1E" + std::string(1'000'000, '1') + "\",\"design\"]"));
  EXPECT_EQ(exponent["n"], "0");
}

// A stream buffer that gives its text and then fails, as a read error does.
class FailingInput final : public std::streambuf {
 public:
  explicit FailingInput(std::string text) : text_(std::move(text)) {
    // The read area points into text_, not into the parameter, which is gone after the
    // constructor. For the same reason the object must not be copied or moved.
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  // Called once the text is used up, so all of it can be read before the error. The reading
  // functions of std::istream catch the exception and set badbit, which tells a read error from an
  // ordinary end.
  int_type underflow() override { throw std::runtime_error("read failed"); }

 private:
  std::string text_;
};

// A stream buffer that takes a few bytes and then fails, as a full disk does.
class FailingOutput final : public std::streambuf {
 public:
  std::size_t written = 0;

 protected:
  // No write area is set up, so each byte comes through here. Ten are taken; the eleventh gets
  // eof, which a std::ostream turns into badbit.
  int_type overflow(int_type c) override {
    if (written >= 10) return traits_type::eof();
    ++written;
    return c;
  }
};

TEST_F(JsonLines, LinesBeyondTheLimitAreAnsweredWithAnErrorAndSkipped) {
  const std::string limit_error =
      "{\"error\": \"line longer than 12 bytes: not read (--max-line-bytes sets the limit)\"}\n";
  // ["Vo=12345"] is exactly 12 bytes and passes; one more digit makes 13 and the line is skipped.
  // The line break does not count. Length is judged before content, so the 100 brackets get the
  // limit error and not a JSON error, but the blank line is skipped in silence despite its length.
  const struct {
    const char* name;
    std::string input;
    std::string out;
  } cases[] = {
      {"at_the_limit", "[\"Vo=12345\"]\n", AnswerJsonLine("[\"Vo=12345\"]") + "\n"},
      {"one_byte_more", "[\"Vo=123456\"]\n[\"Vo=1\"]\n", limit_error + AnswerJsonLine("[\"Vo=1\"]") + "\n"},
      {"without_a_line_break", "[\"Vo=123456\"]", limit_error},
      {"long_blank_line", std::string(100, ' ') + "\r\n[]\n", AnswerJsonLine("[]") + "\n"},
      {"long_invalid_line", std::string(100, '[') + "\n", limit_error},
      {"nul_within_the_limit", "[]\0\n"s, "{\"error\": \"not valid JSON: expected an array of word strings\"}\n"},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.input);
    std::ostringstream out;
    EXPECT_EQ(RunJsonLines(in, out, {.max_line_bytes = 12}), JsonLinesEnd::InputEnded) << c.name;
    EXPECT_EQ(out.str(), c.out) << c.name;
  }
}

TEST_F(JsonLines, ReadFailureEndsTheRunAfterTheWholeLines) {
  FailingInput failing("[\"Vo=6\"]\n[\"Vo=7\"");
  std::istream in(&failing);
  std::ostringstream out;
  EXPECT_EQ(RunJsonLines(in, out), JsonLinesEnd::ReadFailed);
  EXPECT_EQ(out.str(), AnswerJsonLine("[\"Vo=6\"]") + "\n");  // the cut line gets no answer
}

TEST_F(JsonLines, WriteFailureEndsTheRunAtOnce) {
  std::istringstream in(Repeated("[\"design\"]\n", 1000));
  FailingOutput failing;
  std::ostream out(&failing);
  EXPECT_EQ(RunJsonLines(in, out), JsonLinesEnd::WriteFailed);
  // Ten bytes do not cover even one answer. With a thousand lines waiting, the unread input
  // checked below shows that the run stopped at the failure and did not work through the rest.
  EXPECT_EQ(failing.written, 10u);
  EXPECT_GT(in.rdbuf()->in_avail(), 0) << "the run stopped before the end of its input";
}

TEST_F(JsonLines, ExplainEndsTheAnswerWithTheStoppedChains) {
  // Three chains stop: the first design on Vo=x; the second, with Io and Vf at 0, at Rs; and
  // verify on the zeros left by clear. The entries keep that order, and clear does not remove the
  // earlier ones.
  const std::string line = R"(["Vo=x", "design", "Vo=5", "Io=0", "Vf=0", "design", "clear", "verify"])";
  const nlohmann::ordered_json answer = nlohmann::ordered_json::parse(AnswerJsonLine(line, /*explain=*/true));
  ASSERT_EQ(answer.size(), 47u);
  EXPECT_EQ((--answer.end()).key(), "stopped");
  const nlohmann::json& stopped = answer["stopped"];
  ASSERT_EQ(stopped.size(), 3u);
  EXPECT_EQ(stopped[0]["operand"], "Vo");
  EXPECT_EQ(stopped[0]["cause"], "not a number");
  // The whole entry is compared, which also shows that a division by zero has no operand key.
  EXPECT_EQ(stopped[1], nlohmann::json::parse(R"({"operation": "design", "step": "Rs", "cause": "division by zero",
                                                 "message": "design stopped at Rs: division by zero"})"));
  EXPECT_EQ(stopped[2]["operation"], "verify");
  EXPECT_EQ(stopped[2]["cause"], "zero by zero");

  EXPECT_EQ(AnswerJsonLine(line), AnswerJsonLine(line, false));
  EXPECT_EQ(nlohmann::json::parse(AnswerJsonLine(line)).size(), 46u) << "no entry without explain";
  EXPECT_EQ(nlohmann::json::parse(AnswerJsonLine(R"(["design"])", true)).size(), 46u) << "nothing stopped";
}

}  // namespace
}  // namespace psr::cli
