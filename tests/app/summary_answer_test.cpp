// The short answer for sweeps: the same verdict, checks, hints, yield and
// parts as the full answer to the same words, in one shape on every line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "json_line.hpp"
#include "number_format.hpp"
#include "summary_answer.hpp"

namespace psr::app {
namespace {

using Json = nlohmann::ordered_json;

const std::vector<std::string> kKeys = {"verdict", "checks", "failed", "not_checked", "yield_pct", "zNp",      "zNs",
                                        "zNf",     "zLp",    "zRs",    "zRdown",      "zRup",      "rup_kohm", "core"};

struct Line {
  const char* name;
  const char* words;
  NumberFormat format;
};

// Lines that pass, fail a sign-off check, fail a build check, leave a
// rating unchecked, stop, ask for no sign-off word, and use ','.
const Line kLines[] = {
    {"passes with build", R"(["design", "snap", "build", "check", "tolerance"])", {}},
    {"fails flux and vdd_min", R"(["design", "check", "tolerance"])", {}},
    {"fails dcm", R"(["Vo=12", "Io=2", "Vor=100", "design", "snap", "check"])", {}},
    {"fails the gap", R"(["Vo=3.3", "Io=0.5", "design", "snap", "build", "check"])", {}},
    {"a rating not checked", R"(["vod_rating_v=0", "design", "snap", "check"])", {}},
    {"stopped", R"(["Vo=x", "design", "build", "check"])", {}},
    {"no sign-off word", R"(["Vo=12", "design"])", {}},
    {"comma separator",
     R"(["Io=1,5", "Vf=0,1", "Vthoc=0,75", "Vref=4,05", "Vocc=0,15", "zLp=1,4", "zRs=1,1", "design", "snap", "build",
         "check", "tolerance", "rup_kohm=120,5"])",
     {','}},
    {"tolerance not run", R"(["Vo=x", "tolerance"])", {}},
};

std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

// The full answer's checks of one verdict (or both not run), as the summary lists them.
Json ChecksOf(const Json& full, bool failed) {
  Json list = Json::array();
  if (!full.contains("check")) return list;
  for (const Json& check : full["check"]) {
    const std::string verdict = check["verdict"];
    if (verdict == "pass" || (verdict == "fail") != failed) continue;
    Json item = {{"name", check["name"]},
                 {"verdict", verdict},
                 {"value", check["value"]},
                 {"limit", check["limit"]},
                 {"unit", check["unit"]}};
    if (check.contains("reason")) item["reason"] = check["reason"];
    if (check.contains("hint")) item["hint"] = check["hint"];
    list.push_back(item);
  }
  return list;
}

TEST(SummaryAnswer, SaysWhatTheFullAnswerSays) {
  for (const Line& line : kLines) {
    SCOPED_TRACE(line.name);
    const Json summary = Json::parse(SummaryJsonLine(line.words, line.format));
    const Json full = Json::parse(AnswerJsonLine(line.words, line.format));
    EXPECT_EQ(Keys(summary), kKeys);
    const Json& fields = full.contains("fields") ? full["fields"] : full;
    for (const char* name : {"zNp", "zNs", "zNf", "zLp", "zRs", "zRdown", "zRup"})
      EXPECT_EQ(summary[name], fields[name]);
    EXPECT_EQ(summary["checks"], full.contains("summary") ? full["summary"]["text"] : "");
    EXPECT_EQ(summary["failed"], ChecksOf(full, true));
    EXPECT_EQ(summary["not_checked"], ChecksOf(full, false));
    EXPECT_EQ(summary["yield_pct"], full.contains("tolerance") ? full["tolerance"].value("yield_pct", "") : "");
    const bool built = full.contains("build") && full["build"].contains("core");
    EXPECT_EQ(summary["core"], built ? full["build"]["core"]["name"] : "");
  }
}

TEST(SummaryAnswer, TheVerdictFollowsTheCounts) {
  const struct {
    const char* name;
    const char* words;
    const char* verdict;
  } cases[] = {
      {"every check passes", R"(["design", "snap", "check"])", "pass"},
      {"one fails", R"(["design", "check"])", "fail"},
      {"none fails, one not checked", R"(["vod_rating_v=0", "design", "snap", "check"])", "not checked"},
      {"none computed", R"(["Vo=x", "design", "check"])", "not checked"},
      {"no check asked", R"(["design", "snap", "tolerance"])", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Json::parse(SummaryJsonLine(c.words, {}))["verdict"], c.verdict) << c.name;
  }
}

TEST(SummaryAnswer, TheFittedStockResistorAndTheChosenCore) {
  const Json snapped = Json::parse(SummaryJsonLine(R"(["design", "snap"])", {}));
  const Json full = Json::parse(AnswerJsonLine(R"(["design", "snap", "build"])", {}));
  const Json built = Json::parse(SummaryJsonLine(R"(["design", "snap", "build"])", {}));
  EXPECT_EQ(snapped["rup_kohm"], full["build"]["specification"]["rup_kohm"]);
  EXPECT_EQ(Json::parse(SummaryJsonLine(R"(["design"])", {}))["rup_kohm"], "0");
  EXPECT_EQ(Json::parse(SummaryJsonLine(R"(["core=E25/13/7", "design", "build"])", {}))["core"], "E25/13/7");
  EXPECT_EQ(built["core"], full["build"]["core"]["name"]);
}

TEST(SummaryAnswer, RefusedLinesAndStopsAnswerAsTheFullAnswerDoes) {
  for (const char* line : {"[1]", "not json", R"(["design", "Bogus=1"])", R"(["mc_samples=0", "tolerance"])"}) {
    EXPECT_EQ(SummaryJsonLine(line, {}), AnswerJsonLine(line, {})) << line;
  }
  const char* stopped = R"(["Vo=x", "design"])";
  const Json explained = Json::parse(SummaryJsonLine(stopped, {}, true));
  EXPECT_EQ(Keys(explained).back(), "stopped");
  EXPECT_EQ(explained["stopped"], Json::parse(AnswerJsonLine(stopped, {}, true))["stopped"]);
  EXPECT_FALSE(Json::parse(SummaryJsonLine(stopped, {})).contains("stopped"));
}

}  // namespace
}  // namespace psr::app
