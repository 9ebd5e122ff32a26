// The JSON Lines loop over a stream: every non-blank line answered in
// order, long lines refused unread, read and write failures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "json_line.hpp"
#include "json_lines.hpp"

namespace psr::cli {
namespace {

using app::AnswerJsonLine;
using namespace std::string_literals;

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

// A stream buffer that gives its text and then fails, as a read error does.
class FailingInput final : public std::streambuf {
 public:
  explicit FailingInput(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  int_type underflow() override { throw std::runtime_error("read failed"); }

 private:
  std::string text_;
};

// A stream buffer that takes a few bytes and then fails, as a full disk does.
class FailingOutput final : public std::streambuf {
 public:
  std::size_t written = 0;

 protected:
  int_type overflow(int_type c) override {
    if (written >= 10) return traits_type::eof();
    ++written;
    return c;
  }
};

TEST(JsonLines, StreamAnswersEveryNonBlankLineInOrder) {
  std::istringstream in("[\"Vo=5\",\"design\"]\n\n   \r\n[\"nope\"]\n[\"Vo=6\"]");
  std::ostringstream out;
  RunJsonLines(in, out);
  const std::vector<nlohmann::json> parsed = ParseLines(out.str());
  ASSERT_EQ(parsed.size(), 3u);
  EXPECT_EQ(parsed[0]["n"], "14.3137254901961");
  EXPECT_TRUE(parsed[1].contains("error"));
  EXPECT_EQ(parsed[2]["Vo"], "6");
  EXPECT_EQ(parsed[2]["n"], "0");
}

// The stream keeps its field set and its buffers from line to line; each
// answer must still be that of the line alone on fresh defaults, in any order.
TEST(JsonLines, EveryLineOfAStreamStartsFromTheDefaults) {
  std::vector<std::string> lines = {
      R"(["Vo=5", "design", "verify"])",
      R"(["Vo=0", "design"])",                                    // a stopped chain
      R"(["Io=2.5000000000000000000000001", "Vf=x", "design"])",  // a text past the small-string buffer
      R"(["clear", "design"])",
      R"(["design", "verify", "check", "snap"])",  // sign-off: the snap writes the verification panel
      R"(["zNp=120", "verify", "rup_kohm=100", "check"])",
      R"(["Volts=5"])",
      R"(["ACVmin=1E400", "design", "verify"])",
      R"(["Io=2,5", "Vf=0,1", "design"])",  // under the comma the defaults with a point are no numbers
  };
  for (const app::AnswerShape shape : {app::AnswerShape::Full, app::AnswerShape::Summary}) {
    const auto answer = shape == app::AnswerShape::Full ? AnswerJsonLine : app::SummaryJsonLine;
    for (const NumberFormat format : {NumberFormat{'.'}, NumberFormat{','}}) {
      for (const bool explain : {false, true}) {
        for (int order = 0; order < 2; ++order) {
          std::string input;
          std::string expected;
          for (const std::string& line : lines) {
            input += line + "\n";
            expected += answer(line, format, explain, {}) + "\n";
          }
          std::istringstream in(input);
          std::ostringstream out;
          EXPECT_EQ(RunJsonLines(in, out, {.format = format, .explain = explain, .shape = shape}),
                    JsonLinesEnd::InputEnded);
          EXPECT_EQ(out.str(), expected) << "separator " << format.decimal_separator << ", explain " << explain
                                         << ", order " << order << ", summary " << (shape != app::AnswerShape::Full);
          std::reverse(lines.begin(), lines.end());
        }
      }
    }
  }
}

TEST(JsonLines, LinesBeyondTheLimitAreAnsweredWithAnErrorAndSkipped) {
  const std::string limit_error =
      "{\"error\": \"line longer than 12 bytes: not read (--max-line-bytes sets the limit)\"}\n";
  const struct {
    const char* name;
    std::string input;
    std::string out;
  } cases[] = {
      {"at_the_limit", "[\"Vo=12345\"]\n", AnswerJsonLine("[\"Vo=12345\"]", {}) + "\n"},
      {"one_byte_more", "[\"Vo=123456\"]\n[\"Vo=1\"]\n", limit_error + AnswerJsonLine("[\"Vo=1\"]", {}) + "\n"},
      {"without_a_line_break", "[\"Vo=123456\"]", limit_error},
      {"long_blank_line", std::string(100, ' ') + "\r\n[]\n", AnswerJsonLine("[]", {}) + "\n"},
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

TEST(JsonLines, ReadFailureEndsTheRunAfterTheWholeLines) {
  FailingInput failing("[\"Vo=6\"]\n[\"Vo=7\"");
  std::istream in(&failing);
  std::ostringstream out;
  EXPECT_EQ(RunJsonLines(in, out), JsonLinesEnd::ReadFailed);
  EXPECT_EQ(out.str(), AnswerJsonLine("[\"Vo=6\"]", {}) + "\n");  // the cut line gets no answer
}

TEST(JsonLines, WriteFailureEndsTheRunAtOnce) {
  std::istringstream in(Repeated("[\"design\"]\n", 1000));
  FailingOutput failing;
  std::ostream out(&failing);
  EXPECT_EQ(RunJsonLines(in, out), JsonLinesEnd::WriteFailed);
  EXPECT_EQ(failing.written, 10u);
  EXPECT_GT(in.rdbuf()->in_avail(), 0) << "the run stopped before the end of its input";
}

}  // namespace
}  // namespace psr::cli
