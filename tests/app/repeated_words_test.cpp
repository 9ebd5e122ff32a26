// Sign-off and build words answered from an earlier run of the same word:
// on seeded random lines, the answer and the saved parameters are those of
// the same line with every sign-off word worked out again; and a word so
// answered costs nothing of the line's bounds.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "answer_json.hpp"
#include "design_file.hpp"
#include "session.hpp"
#include "words.hpp"
#include "work_bounds.hpp"

namespace psr::app {
namespace {

constexpr std::uint64_t kSeed = 2828;
constexpr int kLines = 150;
constexpr int kMostWords = 12;

Action Parsed(const std::string& word, NumberFormat format = {}) {
  const Result<Action> action = ParseWord(word, format);
  EXPECT_EQ(ErrorOf(action), nullptr) << word;
  return ValueOf(action);
}

bool IsSignoffWord(const Action& action) {
  const Command* c = std::get_if<Command>(&action);
  return c && (*c == Command::Check || *c == Command::Snap || *c == Command::Tolerance || *c == Command::Build);
}

// The answer and the design file that psr-calc writes for the reports.
std::string Outcome(const FieldSet& fields, const Reports& reports) {
  return AnswerAsJson(fields, reports, true) + "\n" + DesignAsJson(fields, ParameterTexts(reports, fields.Format()));
}

std::string AnsweredOnce(const std::vector<Action>& actions) {
  MemoryFieldSet fields;
  const Result<Reports> reports = RunWords(fields, actions, {});
  EXPECT_EQ(ErrorOf(reports), nullptr);
  return ErrorOf(reports) ? ErrorOf(reports)->message : Outcome(fields, ValueOf(reports));
}

// The same words with every sign-off and build word worked out again.
std::string WorkedOut(const std::vector<Action>& actions) {
  MemoryFieldSet fields;
  const Result<Reports> reports = RunWords(fields, actions, {}, Repeats::WorkedOut);
  EXPECT_EQ(ErrorOf(reports), nullptr);
  return ErrorOf(reports) ? ErrorOf(reports)->message : Outcome(fields, ValueOf(reports));
}

// A seeded line: sign-off words, often repeated, between texts and
// settings that change what they read or leave it as it was.
std::vector<Action> RandomLine(std::mt19937_64& random) {
  static const std::vector<std::string> words = {
      "check",        "snap",       "tolerance",     "build",     "check",     "tolerance", "snap",    "build",
      "design",       "verify",     "clear",         "Vo=12",     "Vo=5",      "zNp=99",    "zNp=116", "keep=2",
      "rup_kohm=100", "rup_kohm=0", "core=E25/13/7", "core=auto", "mc_seed=3", "j_a_mm2=5", "Vo=x",    "b_max_g=3000"};
  std::vector<Action> line = {Parsed("mc_samples=200")};
  if (random() % 2) line.push_back(Parsed("design"));
  const std::size_t count = 1 + random() % kMostWords;
  for (std::size_t k = 0; k < count; ++k) {
    const std::string& word = words[random() % words.size()];
    line.push_back(Parsed(word));
    // A repeat right away, now and then, or twice.
    if (IsSignoffWord(line.back()) && random() % 3 == 0) line.push_back(line.back());
  }
  return line;
}

TEST(RepeatedWords, AnAnswerFromAnEarlierRunIsTheWorkedOutAnswer) {
  std::mt19937_64 random(kSeed);
  for (int k = 0; k < kLines; ++k) {
    const std::vector<Action> line = RandomLine(random);
    EXPECT_EQ(AnsweredOnce(line), WorkedOut(line)) << "line " << k;
  }
}

// A state that the words leave and come back to is the same inputs.
TEST(RepeatedWords, WordsThatComeBackToTheSameTextsAnswerFromTheRun) {
  const std::vector<Action> line = {Parsed("design"), Parsed("check"), Parsed("Vo=12"), Parsed("Vo=5"),
                                    Parsed("check")};
  EXPECT_EQ(AnsweredOnce(line), WorkedOut(line));
}

// A line of more sign-off words than the bound lets a line work out is
// answered when they repeat with nothing changed, as the first of them is.
TEST(RepeatedWords, RepeatsCostNothingOfTheLinesBounds) {
  std::vector<Action> checks = {Parsed("design")};
  for (int k = 0; k < 3 * kMaxSignoffRunsPerLine; ++k) checks.push_back(Parsed("check"));
  EXPECT_EQ(AnsweredOnce(checks), AnsweredOnce({Parsed("design"), Parsed("check")}));

  // Fifteen runs of the largest Monte Carlo count are more draws than a line may ask for.
  std::vector<Action> tolerances = {Parsed("mc_samples=1000000")};
  for (int k = 0; k < 15; ++k) tolerances.push_back(Parsed("tolerance"));
  EXPECT_EQ(AnsweredOnce(tolerances), AnsweredOnce({Parsed("mc_samples=1000000"), Parsed("tolerance")}));
}

}  // namespace
}  // namespace psr::app
