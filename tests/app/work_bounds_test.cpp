// The bounds of one line's work, each at its edge: a line just within it is
// answered, one just past it refused with the message that names it, by
// psr-calc's words and by its JSON Lines reader alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json_line.hpp"
#include "session.hpp"
#include "words.hpp"
#include "work_bounds.hpp"

namespace psr::app {
namespace {

Action Parsed(const std::string& word) { return ValueOf(ParseWord(word, NumberFormat{})); }

// The refusal of the words, or "" when they are answered.
std::string Refusal(const std::vector<std::string>& words) {
  std::vector<Action> actions;
  for (const std::string& word : words) actions.push_back(Parsed(word));
  MemoryFieldSet fields;
  const Result<Reports> reports = RunWords(fields, actions, {});
  return ErrorOf(reports) ? ErrorOf(reports)->message : "";
}

// The line as JSON, and its answer's error, or "".
std::string LineRefusal(const std::vector<std::string>& words) {
  std::string line = "[";
  for (const std::string& word : words) line += (line.size() > 1 ? ",\"" : "\"") + word + "\"";
  const std::string answer = AnswerJsonLine(line + "]", {});
  const std::string start = "{\"error\": \"";
  return answer.starts_with(start) ? answer.substr(start.size(), answer.size() - start.size() - 2) : "";
}

std::vector<std::string> Repeated(const std::vector<std::string>& words, int times) {
  std::vector<std::string> all;
  for (int k = 0; k < times; ++k) all.insert(all.end(), words.begin(), words.end());
  return all;
}

TEST(WorkBounds, WordsPerLine) {
  const std::vector<std::string> within = Repeated({"Vo=5"}, static_cast<int>(kMaxWordsPerLine));
  std::vector<std::string> past = within;
  past.push_back("Vo=6");
  EXPECT_EQ(Refusal(within), "");
  EXPECT_EQ(LineRefusal(within), "");
  EXPECT_EQ(Refusal(past), TooManyWords().message);
  EXPECT_EQ(LineRefusal(past), TooManyWords().message);
  EXPECT_NE(TooManyWords().message.find("10000 words"), std::string::npos);
}

// Each check reads another Vo, so each is worked out.
TEST(WorkBounds, SignoffWordsWorkedOutPerLine) {
  const std::vector<std::string> within = Repeated({"Vo=6", "check", "Vo=5", "check"}, kMaxSignoffRunsPerLine / 2);
  std::vector<std::string> past = within;
  past.insert(past.end(), {"Vo=6", "check"});
  EXPECT_EQ(Refusal(within), "");
  const std::string refusal = Refusal(past);
  EXPECT_NE(refusal.find("more than 100 sign-off and build words to be worked out"), std::string::npos) << refusal;
  EXPECT_EQ(LineRefusal(past), refusal);
}

// The draws and part pairs are counted as the words are worked out; here the counts alone.
TEST(WorkBounds, DrawsAndPartPairsPerLine) {
  WorkBudget draws;
  for (int k = 0; k < 10; ++k) EXPECT_EQ(ErrorOf(draws.Tolerance(1'000'000)), nullptr) << k;
  const Done past = draws.Tolerance(1);
  ASSERT_NE(ErrorOf(past), nullptr);
  EXPECT_NE(ErrorOf(past)->message.find("more than 10000000 Monte Carlo draws"), std::string::npos);

  magnetics::PartsLibrary library;
  library.cores.resize(10'000);
  library.wires.resize(10'000);
  WorkBudget pairs;
  for (int k = 0; k < 2; ++k) EXPECT_EQ(ErrorOf(pairs.Build(library)), nullptr) << k;
  const Done third = pairs.Build(library);
  ASSERT_NE(ErrorOf(third), nullptr);
  EXPECT_NE(ErrorOf(third)->message.find("more than 250000000 pairs of a core and a wire"), std::string::npos);
}

}  // namespace
}  // namespace psr::app
