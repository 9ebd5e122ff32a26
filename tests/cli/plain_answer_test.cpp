// psr-calc's plain answer: the field lines, then one section per report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plain_answer.hpp"
#include "session.hpp"
#include "words.hpp"

namespace psr::cli {
namespace {

using app::Action;
using app::ParseWord;
using app::Reports;
using app::RunWords;

TEST(PlainAnswer, PlainOutputIsTheFieldLinesThenOneSectionPerReport) {
  MemoryFieldSet fields;
  std::vector<Action> actions;
  for (const char* word : {"design", "snap", "check", "mc_samples=50", "tolerance"}) {
    actions.push_back(std::get<Action>(ParseWord(word, {})));
  }
  const Reports reports = ValueOf(RunWords(fields, actions, {}));
  const std::string out = AnswerAsLines(fields, reports);
  const std::string lines = FieldsAsLines(fields);
  ASSERT_EQ(out.rfind(lines, 0), 0u);
  const std::string sections = out.substr(lines.size());
  EXPECT_EQ(sections.find("\ncheck     value"), 0u) << sections;
  EXPECT_NE(sections.find("\nflux      "), std::string::npos);
  EXPECT_NE(sections.find("\nsnap: search level 1, the best 5 candidates"), std::string::npos);
  EXPECT_NE(sections.find("\ntolerance: 50 draws, seed 1, yield "), std::string::npos);
  EXPECT_NE(sections.find("\nB         "), std::string::npos);
  EXPECT_NE(sections.find("\ndraws failing: cc 0, vo 0, flux 0; failed checks: none\n"), std::string::npos);
  // The ratings left auto name the stock part taken; the verdict counts every check.
  EXPECT_NE(sections.find("pass (stock schottky 40 V)\n"), std::string::npos);
  EXPECT_NE(sections.find("\nverdict: all 13 checks pass\n"), std::string::npos);
  EXPECT_LT(sections.find("\nsnap:"), sections.find("\ntolerance:"));
  EXPECT_EQ(AnswerAsLines(fields, {}), lines);
}

}  // namespace
}  // namespace psr::cli
