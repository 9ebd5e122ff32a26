// Sign-off words on inputs and parameters at the ends of the double range
// (tests/data/signoff_extremes.json): every run ends, and every figure is a
// number text or is reported as not computed with its reason. Each runs
// psr-calc under a kill timer, so that a figure that sends the text
// conversion into a loop fails the test instead of stopping the suite.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "calc_process.hpp"
#include "report_figures.hpp"

namespace psr::cli {
namespace {

// Far beyond any answer's time, far below the suite's patience.
constexpr std::chrono::milliseconds kHangAfter{30'000};

TEST(SignoffExtremes, EveryAnswerEndsAndEveryFigureIsComputedOrSaysWhyNot) {
  std::ifstream table_file(PSR_SIGNOFF_EXTREMES);
  const nlohmann::json table = nlohmann::json::parse(table_file);
  ASSERT_FALSE(table["cases"].empty());
  for (const nlohmann::json& c : table["cases"]) {
    SCOPED_TRACE(c["name"].get<std::string>());
    const std::vector<std::string> words = c["words"];
    const std::string says = c["says"];
    std::vector<std::string> plain_arguments = {"--decimal-separator=."};
    plain_arguments.insert(plain_arguments.end(), words.begin(), words.end());
    const CalcRun plain = RunCalc(plain_arguments, CalcStdin{}, CalcInput::Text, CalcOutput::File, {kHangAfter});
    ASSERT_FALSE(plain.killed) << "psr-calc did not answer";
    EXPECT_EQ(plain.status, 0) << plain.err;
    if (!says.empty()) {
      EXPECT_NE(plain.out.find(says), std::string::npos) << plain.out;
    }
    EXPECT_EQ(plain.out.find("INF"), std::string::npos) << plain.out;
    EXPECT_EQ(plain.out.find("NAN"), std::string::npos) << plain.out;

    // The same words as one JSON line: every figure a number text or missing with its reason.
    const CalcRun json = RunCalc({"--decimal-separator=.", "--jsonl"}, CalcStdin{c["words"].dump() + "\n", "", 0, ""},
                                 CalcInput::Text, CalcOutput::File, {kHangAfter});
    ASSERT_FALSE(json.killed) << "psr-calc --jsonl did not answer";
    EXPECT_EQ(json.status, 0) << json.err;
    const nlohmann::json answer = nlohmann::json::parse(json.out, nullptr, false);
    ASSERT_TRUE(answer.is_object()) << json.out;
    EXPECT_EQ(test::BadReportFigure(answer, '.'), std::nullopt);
  }
}

}  // namespace
}  // namespace psr::cli
