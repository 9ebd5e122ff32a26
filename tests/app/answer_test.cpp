// The sign-off words: parsing, the combined JSON answer and the parameters'
// texts at the end of the words, in process.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>

#include "answer_json.hpp"
#include "json_line.hpp"
#include "number_format.hpp"
#include "number_to_text.hpp"
#include "session.hpp"
#include "words.hpp"

namespace psr::app {
namespace {

using Json = nlohmann::ordered_json;

// ordered_json keeps members in insertion order, so comparing the result with a literal list
// checks the order of the keys and the absence of extra ones, not just their presence.
std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

// Parsing throws on text that is not valid JSON, which fails the calling test, so each use also
// checks that the answer is well formed. A usage error comes back as an object too, under the key
// "error".
Json Answer(const std::string& line) { return Json::parse(AnswerJsonLine(line, {})); }
Json Answer(NumberFormat format, const std::string& line) { return Json::parse(AnswerJsonLine(line, format)); }

TEST(SignoffWords, CommandsAndParametersAreWords) {
  EXPECT_EQ(std::get<Command>(std::get<Action>(ParseWord("check", {}))), Command::Check);
  EXPECT_EQ(std::get<Command>(std::get<Action>(ParseWord("snap", {}))), Command::Snap);
  EXPECT_EQ(std::get<Command>(std::get<Action>(ParseWord("tolerance", {}))), Command::Tolerance);
  const auto parsed = ParseWord("mc_seed=42", {});
  const auto* set = std::get_if<SetSetting>(&std::get<Action>(parsed));
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->key, SettingKey(signoff::Param::mc_seed));
  EXPECT_EQ(set->value, Value(42.0));
  EXPECT_EQ(set->text, "42");
}

TEST(SignoffWords, BadParameterWordsNameTheWordAndTheRule) {
  const struct {
    const char* word;
    const char* says;
  } cases[] = {
      {"mc_samples=0", "1 to 1000000"},
      {"mc_samples=1000001", "1 to 1000000"},
      {"line_hz=abc", "not a number"},
      {"t_delay_ns=-5", "not be negative"},
      {"series=12", "24, 48, 96 or 192"},
      {"Line_hz=50", "sign-off parameters: line_hz cbulk_uf"},
      {"checks", "sign-off words: check, snap, tolerance"},
  };
  // A message has to quote the whole word and state the rule it broke. The range 1 to 1000000 is
  // probed just outside both ends. Line_hz differs from line_hz in its capital alone and is
  // refused as unknown.
  for (const auto& c : cases) {
    auto parsed = ParseWord(c.word, {});
    ASSERT_TRUE(std::holds_alternative<Error>(parsed)) << c.word;
    const std::string& message = std::get<Error>(parsed).message;
    EXPECT_NE(message.find(std::string("'") + c.word + "'"), std::string::npos) << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
  }
}

TEST(SignoffJson, WithoutReportWordsTheAnswerIsTheFieldsAlone) {
  MemoryFieldSet fields;
  RunDesign(fields);
  EXPECT_EQ(AnswerJsonLine(R"(["design"])", {}), FieldsAsJson(fields));
  // Parameter words have no place in the answer without a report, so the text must match the plain
  // fields byte for byte even with keep and mc_seed set.
  EXPECT_EQ(AnswerJsonLine(R"(["keep=3", "design", "mc_seed=2"])", {}), FieldsAsJson(fields));
}

TEST(SignoffJson, HoldsTheFieldsAndOnlyTheReportsAskedFor) {
  EXPECT_EQ(Keys(Answer(R"(["check"])")), (std::vector<std::string>{"fields", "check", "summary"}));
  EXPECT_EQ(Keys(Answer(R"(["tolerance", "design", "snap"])")),
            (std::vector<std::string>{"fields", "snap", "tolerance"}));
  const Json all = Answer(R"(["design", "snap", "check", "tolerance", "mc_samples=100"])");
  EXPECT_EQ(Keys(all), (std::vector<std::string>{"fields", "check", "summary", "snap", "tolerance"}));
  EXPECT_EQ(all["fields"].size(), 46u);
  EXPECT_EQ(all["fields"]["zNp"], all["snap"][0]["Np"]) << "snap writes its best candidate";
}

TEST(SignoffJson, ReportsFollowTheAgreedShape) {
  const Json answer = Answer(R"(["design", "snap", "check", "mc_samples=100", "tolerance"])");
  const std::vector<std::string> check_names = {"bulk", "dcm",  "f_max",   "t_on_min", "t_dm_min", "flux", "vds",
                                                "vod",  "vccd", "vdd_min", "vdd_max",  "cc_point", "vo"};
  ASSERT_EQ(answer["check"].size(), check_names.size());
  for (std::size_t k = 0; k < check_names.size(); ++k) {
    const Json& c = answer["check"][k];
    EXPECT_EQ(c["name"], check_names[k]);
    const std::string verdict = c["verdict"];
    std::vector<std::string> keys = {"name", "value", "limit", "unit", "verdict"};
    // Every check passes; the three ratings left auto name the stock rating taken.
    EXPECT_EQ(verdict, "pass") << c.dump();
    const bool rated = c["name"] == "vds" || c["name"] == "vod" || c["name"] == "vccd";
    if (rated) keys.emplace_back("stock");
    EXPECT_EQ(Keys(c), keys) << c.dump();
    if (rated) {
      EXPECT_EQ(Keys(c["stock"]), (std::vector<std::string>{"kind", "rating_v"}));
    }
  }
  // The diode ratings set to 0 are not checked, each with a hint, and the
  // summary counts them.
  const Json unrated = Answer(R"(["design", "snap", "vod_rating_v=0", "vccd_rating_v=0", "check"])");
  for (const std::size_t k : {7u, 8u}) {
    const Json& c = unrated["check"][k];
    EXPECT_EQ(c["verdict"], "not checked");
    EXPECT_EQ(Keys(c), (std::vector<std::string>{"name", "value", "limit", "unit", "verdict", "reason", "hint"}));
    EXPECT_EQ(c["limit"], "");
    EXPECT_EQ(Keys(c["hint"]), (std::vector<std::string>{"change", "relation", "value"}));
  }
  EXPECT_EQ(unrated["summary"]["text"], "11 pass, 2 not checked");
  EXPECT_EQ(
      answer["summary"],
      (Json{
          {"pass", "13"}, {"fail", "0"}, {"not_checked", "0"}, {"not_computed", "0"}, {"text", "all 13 checks pass"}}));
  const Json failed = Answer(R"(["check"])")["check"][5];
  EXPECT_EQ(failed["name"], "flux");
  EXPECT_EQ(failed["verdict"], "fail");
  // tests/signoff/model.py with its DEFAULT_PARAMS: the default grade's
  // limit, 2880 G, on the default fields.
  EXPECT_EQ(failed["hint"], (Json{{"change", "zNp"}, {"relation", ">="}, {"value", "140"}}));
  const Json& best = answer["snap"][0];
  EXPECT_EQ(Keys(best), (std::vector<std::string>{"Np",           "Ns",
                                                  "Nf",           "Lp",
                                                  "Rs",           "Rdown",
                                                  "Rup",          "zRup",
                                                  "zRocc",        "lg",
                                                  "zn",           "zVor",
                                                  "zIpeak",       "zIo",
                                                  "zf",           "zBm",
                                                  "zVds",         "zVccd",
                                                  "zVod",         "cc_error_pct",
                                                  "vo_error_pct", "flux_margin_pct",
                                                  "failed",       "level"}));
  EXPECT_EQ(answer["snap"].size(), 5u);
  EXPECT_TRUE(best["failed"].is_array());
  const Json& t = answer["tolerance"];
  EXPECT_EQ(Keys(t),
            (std::vector<std::string>{"samples", "seed", "Io", "Vo", "B", "yield_pct", "fails", "failed_checks"}));
  EXPECT_EQ(best["level"], "1");
  EXPECT_EQ(Keys(t["fails"]), (std::vector<std::string>{"cc", "vo", "flux"}));
  EXPECT_TRUE(t["failed_checks"].is_array());
  EXPECT_EQ(t["samples"], "100");
  EXPECT_EQ(t["seed"], "1");
  const std::vector<std::string> spread = {"worst_min", "worst_max", "mean", "stdev", "q_low", "q_high", "histogram"};
  std::vector<std::string> io = {"nominal_vbmin", "nominal_vbmax"};
  io.insert(io.end(), spread.begin(), spread.end());
  std::vector<std::string> vo = {"nominal"};
  vo.insert(vo.end(), spread.begin(), spread.end());
  EXPECT_EQ(Keys(t["Io"]), io);
  EXPECT_EQ(Keys(t["Vo"]), vo);
  EXPECT_EQ(Keys(t["B"]), io);
  EXPECT_EQ(Keys(t["Io"]["histogram"]), (std::vector<std::string>{"low", "high", "counts"}));
  EXPECT_EQ(t["Vo"]["histogram"]["counts"].size(), 40u);
  // Every number is a text.
  for (const Json& value : t["Io"]["histogram"]["counts"]) EXPECT_TRUE(value.is_string());
}

TEST(SignoffJson, ReportsThatCannotRunHoldTheirReason) {
  // snap comes before any design, so it lacks the design results and its reason names 'n'.
  // ACVmin=10 then stops tolerance, while check still gives its report.
  const Json answer = Answer(R"(["snap", "ACVmin=10", "tolerance", "check"])");
  // snap stays an array when it cannot run, with one object that holds the reason; tolerance is an
  // object in both cases.
  ASSERT_EQ(answer["snap"].size(), 1u);
  EXPECT_EQ(Keys(answer["snap"][0]), std::vector<std::string>{"reason"});
  EXPECT_NE(answer["snap"][0]["reason"].get<std::string>().find("'n'"), std::string::npos);
  EXPECT_EQ(Keys(answer["tolerance"]), std::vector<std::string>{"reason"});
  EXPECT_EQ(answer["check"][0]["verdict"], "fail");
  // Index 0 is bulk, which the low line voltage fails outright; index 1 is dcm, which has no
  // figure to judge. Its empty value keeps it apart from a computed 0.
  EXPECT_EQ(answer["check"][1]["verdict"], "not computed");
  EXPECT_EQ(answer["check"][1]["value"], "");
}

TEST(SignoffJson, WordsRunLeftToRightAndTheLastReportCounts) {
  const Json twice = Answer(R"(["mc_samples=10", "tolerance", "mc_samples=20", "tolerance"])");
  EXPECT_EQ(twice["tolerance"]["samples"], "20");
  const Json before = Answer(R"(["tolerance", "mc_samples=10"])");
  EXPECT_EQ(before["tolerance"]["samples"], "10000") << "a parameter given after the word does not reach it";
  // Parameters that do not fit together are a usage error when a report needs them.
  const Json error = Answer(R"(["line_hz=200", "check"])");
  ASSERT_TRUE(error.contains("error"));
  EXPECT_NE(error["error"].get<std::string>().find("t_conduction_ms"), std::string::npos);
  // At 200 Hz a half cycle lasts 1 / (2 * 200) s = 2.5 ms, and 2 ms fits into it. The pair is
  // judged when check runs; judged word by word, line_hz=200 would be refused before its partner
  // is read.
  EXPECT_FALSE(Answer(R"(["line_hz=200", "t_conduction_ms=2", "check"])").contains("error"));
}

TEST(SignoffJson, ParametersAndNumbersFollowTheDecimalSeparator) {
  const Json answer =
      Answer(NumberFormat{','}, R"(["Vf=0,1", "Io=2,4", "Vthoc=0,75", "Vref=4,05", "Vocc=0,15", "zLp=1,4", "zRs=1,1",
                                 "t_on_min_us=0,64", "check"])");
  EXPECT_EQ(answer["check"][3]["limit"], "6,4E-7");
  EXPECT_EQ(answer["check"][3]["verdict"], "fail");
}

// The parameters' texts at the end of the words, as --save-design writes
// them, and the Rup that check uses: snap fits its stock Rup (110 kOhm on the
// defaults, 0.765 % high), a later rup_kohm word replaces it.
TEST(SignoffSession, SnapFitsItsStockRupUntilAWordSaysOtherwise) {
  signoff::Parameters base;
  ASSERT_EQ(ErrorOf(base.Set(signoff::Param::lp_tol_pct, "7.5", {})), nullptr);
  const struct {
    const char* name;
    std::vector<const char*> words;
    std::map<std::string, std::string> texts;  // beside the base's lp_tol_pct 7.5, the rest at their defaults
    const char* vo_error_pct;                  // nullptr: zRup, whose error is rounding only
  } cases[] = {
      {"no snap: zRup", {"line_hz=50", "line_hz=6e1", "keep=3", "check"}, {{"line_hz", "6e1"}, {"keep", "3"}}, nullptr},
      {"snap fits", {"design", "snap", "check"}, {{"rup_kohm", "110"}}, "0.765306122448965"},
      {"a fitted part before snap is replaced",
       {"rup_kohm=47", "design", "snap", "check"},
       {{"rup_kohm", "110"}},
       "0.765306122448965"},
      {"a word after snap overrides",
       {"design", "snap", "rup_kohm=1.1E2", "rup_kohm=105", "check"},
       {{"rup_kohm", "105"}},
       "-2.67857142857144"},
      {"0 after snap goes back to zRup", {"design", "snap", "rup_kohm=0", "check"}, {}, nullptr},
      {"a snap that cannot run fits nothing",
       {"rup_kohm=100", "snap", "check"},
       {{"rup_kohm", "100"}},
       "2.97902097902099"},
  };
  for (const auto& c : cases) {
    std::vector<Action> actions;
    for (const char* word : c.words) actions.push_back(std::get<Action>(ParseWord(word, {})));
    MemoryFieldSet fields;
    const Reports reports = ValueOf(RunWords(fields, actions, base));
    const std::vector<SettingText> texts = ParameterTexts(reports, fields.Format());
    ASSERT_EQ(texts.size(), signoff::kParamTable.size()) << c.name;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const std::string name(signoff::kParamTable[i].setting.name);
      const auto set = c.texts.find(name);
      const std::string expected = set != c.texts.end()   ? set->second
                                   : name == "lp_tol_pct" ? "7.5"
                                                          : std::string(signoff::kParamTable[i].setting.default_text);
      EXPECT_EQ(texts[i].first, name);
      EXPECT_EQ(texts[i].second, expected) << c.name << ": " << name;
    }
    ASSERT_TRUE(reports.check.has_value()) << c.name;
    const signoff::CheckResult& vo = (*reports.check)[static_cast<int>(signoff::CheckId::vo)];
    ASSERT_TRUE(vo.value.has_value()) << c.name;
    if (c.vo_error_pct) {
      EXPECT_EQ(FloatToStr(*vo.value, {}), c.vo_error_pct) << c.name;
    } else {
      EXPECT_LT(std::fabs(*vo.value), 1e-9) << c.name;
    }
  }
}

}  // namespace
}  // namespace psr::app
