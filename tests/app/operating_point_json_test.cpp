// The operating points that the page's plots draw, in the page's answer:
// the same figures the checks judge, in the answer's format, and the reason
// where a figure cannot be worked out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include "json_line.hpp"
#include "number_to_text.hpp"
#include "text_to_number.hpp"
#include "worked_examples.hpp"

namespace psr::app {
namespace {

using Json = nlohmann::ordered_json;

std::string CheckValue(const Json& answer, std::string_view name) {
  for (const Json& c : answer["check"]) {
    if (c["name"] == name) return c["value"];
  }
  return "no check " + std::string(name);
}

double Number(const Json& text) { return TextToDouble(text.get<std::string>(), {}); }

// At the bulk valley that the check report gives, the period is the one
// f_max judges; at the crest of the highest mains voltage the clamp is the
// switch voltage vds judges. (The figures travel as texts here; the
// sign-off's own tests compare the doubles.)
TEST(OperatingPointJson, PlotsDrawTheFiguresTheChecksJudge) {
  const Json answer = Json::parse(PageAnswer(R"(["Vo=12", "Io=1", "design", "snap", "check"])", {}));
  const Json& low = answer["periods"]["low_line"];
  const Json& high = answer["periods"]["high_line"];
  ASSERT_TRUE(low.contains("period_s")) << low;
  EXPECT_EQ(low["vb_v"], CheckValue(answer, "bulk"));
  const double f_max_khz = Number(CheckValue(answer, "f_max"));
  EXPECT_NEAR(1 / (Number(low["period_s"]) * 1000), f_max_khz, f_max_khz * 1e-14);  // the texts' 15 digits
  EXPECT_EQ(high["clamp_v"], CheckValue(answer, "vds"));
  EXPECT_LT(Number(low["vb_v"]), Number(high["vb_v"]));
  EXPECT_LT(Number(low["t_dm_s"]), Number(low["period_s"]));
  EXPECT_FALSE(Json::parse(PageAnswer(R"(["design", "snap"])", {})).contains("periods")) << "only with the check";
}

// The line of words that sets the inputs of the worked examples, written
// with the separator, and checks the design.
std::string CheckLine(char separator) {
  Json words = Json::array();
  for (const test::WorkedExample* example : {&test::Examples().design, &test::Examples().verification}) {
    for (auto [field, text] : example->inputs) {
      std::replace(text.begin(), text.end(), '.', separator);
      words.push_back(std::string(Name(field)) + "=" + text);
    }
  }
  words.push_back("check");
  return words.dump();
}

TEST(OperatingPointJson, FollowsTheSeparatorOfTheAnswer) {
  const Json point = Json::parse(PageAnswer(CheckLine('.'), {}))["periods"];
  const Json comma = Json::parse(PageAnswer(CheckLine(','), NumberFormat{','}))["periods"];
  ASSERT_EQ(point.size(), 2u);
  for (const char* line : {"low_line", "high_line"}) {
    ASSERT_EQ(comma[line].size(), 6u) << comma[line];
    for (const auto& [figure, text] : comma[line].items()) {
      std::string swapped = text.get<std::string>();
      EXPECT_NE(swapped.find(','), std::string::npos) << figure;
      std::replace(swapped.begin(), swapped.end(), ',', '.');
      EXPECT_EQ(swapped, point[line][figure]) << figure;
    }
  }
}

TEST(OperatingPointJson, MissingFiguresSayWhy) {
  const struct {
    const char* line;
    const char* period;
    const char* says;
  } cases[] = {
      {R"(["ACVmax=1.3E308", "check"])", "high_line", "VBmax is not finite"},
      {R"(["verify", "zLp=abc", "check"])", "low_line", "'zLp' is not a number"},
      {R"(["verify", "zLp=abc", "check"])", "high_line", "'zLp' is not a number"},
  };
  for (const auto& c : cases) {
    const Json period = Json::parse(PageAnswer(c.line, {}))["periods"][c.period];
    EXPECT_EQ(period.size(), 1u) << period;
    EXPECT_NE(period.value("reason", "").find(c.says), std::string::npos) << period;
  }
}

}  // namespace
}  // namespace psr::app
