// psr-calc's explore as a process: the table and the summary on standard
// output and the time on standard error only, so that the answer's bytes do
// not depend on the machine; a space it cannot explore and a broken answer
// to merge are usage errors that name what is wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc_process.hpp"
#include "temp_dir.hpp"

namespace psr::cli {
namespace {

// A small space: two cores, the two generic grades, two Vor, two f.
const std::vector<std::string> kSmallSpace = {"explore_cores=E20/10/5,RM8",
                                              "explore_materials=ferrite for 25-200 kHz,ferrite for 25-300 kHz",
                                              "explore_vor_v=70:80:10", "explore_f_khz=50:60:10", "mc_samples=200"};

std::vector<std::string> With(std::vector<std::string> words, const std::vector<std::string>& more) {
  words.insert(words.end(), more.begin(), more.end());
  return words;
}

TEST(ExploreProcess, TheAnswerOnStandardOutputTheTimeOnStandardError) {
  const CalcRun plain = RunCalc(With({"--threads=2"}, With(kSmallSpace, {"explore"})));
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.out.rfind("#  ", 0), 0u) << plain.out;
  EXPECT_NE(plain.out.find("\ncandidates 1 to 16 of 16: pruned "), std::string::npos) << plain.out;
  EXPECT_EQ(plain.err.rfind("psr-calc: explored 16 candidates in ", 0), 0u) << plain.err;
  const CalcRun json = RunCalc(With({"--json", "--threads=3"}, With(kSmallSpace, {"explore"})));
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.out, RunCalc(With({"--json", "--threads=1"}, With(kSmallSpace, {"explore"}))).out);
  EXPECT_EQ(json.out.find("psr-calc"), std::string::npos);
}

class ExploreFiles : public TempDirTest {};

TEST_F(ExploreFiles, WhatCannotBeExploredOrMergedIsAUsageErrorNamingIt) {
  const std::string broken = File("broken.jsonl", "{\"summary\": {}}\n");
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"explore_cores=RM8,RM99", "explore"}, "psr-calc: explore_cores: 'RM99' is no core of the parts library\n"},
      {{"explore_vor_v=60:100", "explore"},
       "psr-calc: bad value for the build parameter explore_vor_v in word 'explore_vor_v=60:100': '60:100' is not "
       "from:to:step\n"},
      {{"--shard=5/4", "explore"}, "psr-calc: bad shard '5/4': give K/N with 1 <= K <= N, as in --shard=1/4\n"},
      {{"--merge-fronts", broken}, "psr-calc: answer '" + broken + "': line 1: a summary without its counts\n"},
  };
  for (const auto& c : cases) {
    const CalcRun run = RunCalc(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments.front();
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace psr::cli
