// The build word in the application: its parameters as words, in profiles
// and design files; the "build" object and its checks in the check report;
// and the answers that must stay as they were when the build is not used.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "design_file.hpp"
#include "json_line.hpp"
#include "number_format.hpp"
#include "parts_library.hpp"
#include "profile.hpp"
#include "session.hpp"
#include "words.hpp"

namespace psr::app {
namespace {

using Json = nlohmann::ordered_json;

Action Parsed(const std::string& word) { return std::get<Action>(ParseWord(word, NumberFormat{})); }

// The words are dumped as a JSON array, so a name with quotes in it is escaped as the line needs.
// base carries the parameters that hold before the first word, such as a profile's.
Json Answer(const std::vector<std::string>& words, const ParameterSet& base = {}) {
  return Json::parse(AnswerJsonLine(Json(words).dump(), NumberFormat{}, false, base));
}

std::vector<std::string> CheckNames(const Json& checks) {
  std::vector<std::string> names;
  for (const Json& c : checks) names.push_back(c["name"]);
  return names;
}

// The pointer leads into checks, so the answer must be held in a variable while it is used. An
// absent name gives nullptr, to be asserted on where the check may be missing.
const Json* FindCheck(const Json& checks, const std::string& name) {
  for (const Json& c : checks) {
    if (c["name"] == name) return &c;
  }
  return nullptr;
}

TEST(BuildWords, BuildAndItsParametersAreWords) {
  EXPECT_EQ(std::get<Command>(std::get<Action>(ParseWord("build", NumberFormat{}))), Command::Build);
  const struct {
    const char* word;
    const char* error;  // nullptr: the word is taken
  } cases[] = {
      {"core=EFD20/10/7", nullptr},
      {"core=a name of no part yet", nullptr},  // the build names it when it runs
      {"material=first", nullptr},
      {"j_a_mm2=4.5", nullptr},
      {"secondary_wire=enamel", nullptr},
      {"order=simple", nullptr},
      {"tapes_between=3", nullptr},
      {"core=", "an empty name"},
      {"j_a_mm2=0", "must be greater than 0"},
      {"j_a_mm2=abc", "is not a number"},
      {"fill_max_pct=101", "(0, 100]"},
      {"temp_ambient_c=200", "[-60, 150]"},
      {"tapes_between=1.5", "whole number"},
      {"order=zigzag", "split or simple"},
      {"secondary_wire=litz", "tiw or enamel"},
  };
  for (const auto& c : cases) {
    auto parsed = ParseWord(c.word, NumberFormat{});
    if (!c.error) {
      ASSERT_TRUE(std::holds_alternative<Action>(parsed)) << c.word;
      const SetSetting* set = std::get_if<SetSetting>(&std::get<Action>(parsed));
      ASSERT_NE(set, nullptr) << c.word;
      EXPECT_TRUE(std::holds_alternative<magnetics::BuildParam>(set->key)) << c.word;
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<Error>(parsed)) << c.word;
    const std::string& message = std::get<Error>(parsed).message;
    EXPECT_NE(message.find("build parameter"), std::string::npos) << message;
    EXPECT_NE(message.find(std::string("'") + c.word + "'"), std::string::npos) << message;
    EXPECT_NE(message.find(c.error), std::string::npos) << message;
  }
  const std::string long_name = "core=" + std::string(65, 'x');
  EXPECT_TRUE(std::holds_alternative<Error>(ParseWord(long_name, NumberFormat{})));
  const auto unknown = ParseWord("j_a=6", NumberFormat{});
  ASSERT_TRUE(std::holds_alternative<Error>(unknown));
  EXPECT_NE(std::get<Error>(unknown).message.find("j_a_mm2"), std::string::npos);
}

TEST(BuildAnswer, TheBuildObjectAndItsChecksAfterTheSignoffChecks) {
  const Json answer = Answer({"design", "snap", "build", "check"});
  const Json& build = answer["build"];
  ASSERT_TRUE(build.is_object());
  ASSERT_FALSE(build.contains("reason")) << build.dump();
  for (const char* key :
       {"core",        "material", "design_ae_mm2", "core_choice",   "gap_mm",    "gap_min_mm",
        "gap_max_mm",  "al_nh",    "windings",      "fill_pct",      "ku_pct",    "losses_mw",
        "temp_rise_c", "clamp",    "output_cap",    "estimate_line", "turn_on_v", "efficiency_est_pct",
        "insulation",  "ratings",  "specification"}) {
    EXPECT_TRUE(build.contains(key)) << key;
  }
  for (const char* key :
       {"name", "ae_mm2", "le_mm", "ve_mm3", "aw_mm2", "breadth_mm", "height_mm", "mlt_mm", "surface_cm2", "source"}) {
    EXPECT_TRUE(build["core"].contains(key)) << key;
  }
  // The windings in winding order carry the verification panel's turns.
  const Json& fields = answer["fields"];
  std::vector<std::string> names;
  int primary = 0;
  for (const Json& w : build["windings"]) {
    names.push_back(w["name"]);
    for (const char* key : {"turns", "wire_mm", "wire_kind", "strands", "layers", "irms_a", "ipk_a", "rdc_mohm",
                            "dowell", "harmonic_factor", "rac_mohm", "loss_mw"}) {
      EXPECT_TRUE(w.contains(key)) << key;
    }
    if (w["name"] == "P1" || w["name"] == "P2") primary += std::stoi(w["turns"].get<std::string>());
    if (w["name"] == "S") {
      EXPECT_EQ(w["turns"], fields["zNs"]);
    }
    if (w["name"] == "A") {
      EXPECT_EQ(w["turns"], fields["zNf"]);
    }
    if (w["name"] == "S") {
      EXPECT_EQ(w["wire_kind"], "tiw");
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"P1", "S", "A", "P2"}));
  EXPECT_EQ(std::to_string(primary), fields["zNp"]);
  const std::vector<std::string> checks = CheckNames(answer["check"]);
  ASSERT_EQ(checks.size(), 20u);
  EXPECT_EQ(std::vector<std::string>(checks.end() - 7, checks.end()),
            (std::vector<std::string>{"fill", "ku", "gap", "temp_rise", "insulation", "output_cap", "efficiency"}));
  // The defaults end with a design that passes every check, none left unchecked.
  EXPECT_EQ(answer["summary"]["text"], "all 20 checks pass");
  // The bill names the stock ratings the sign-off took.
  ASSERT_EQ(build["ratings"].size(), 3u);
  EXPECT_EQ(build["ratings"][1], (Json{{"part", "output_diode"}, {"kind", "schottky"}, {"rating_v", "40"}}));
  EXPECT_EQ((*FindCheck(answer["check"], "efficiency"))["value"], build["efficiency_est_pct"]);
  EXPECT_EQ((*FindCheck(answer["check"], "fill"))["value"], build["fill_pct"]);
}

TEST(BuildAnswer, ChoicesChangeTheBuildAsTheirWordsSay) {
  const Json named = Answer({"design", "snap", "core=RM8", "order=simple", "secondary_wire=enamel", "build"})["build"];
  ASSERT_FALSE(named.contains("reason")) << named.dump();
  EXPECT_EQ(named["core"]["name"], "RM8");
  std::vector<std::string> names;
  for (const Json& w : named["windings"]) names.push_back(w["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"P", "S", "A"}));
  EXPECT_EQ(named["windings"][1]["wire_kind"], "enamel");
  // RM8's Ae is far from the field's: the report says so and uses the core's.
  ASSERT_FALSE(named["notes"].empty());
  EXPECT_NE(named["notes"][0].get<std::string>().find("differs from the field Ae 27 mm2"), std::string::npos);
  EXPECT_EQ(named["design_ae_mm2"], "27");
  EXPECT_FALSE(named.contains("core_choice"));
}

// The built-in library's last core in core=auto's order: by volume, then name.
std::string LastCoreTried() {
  const auto& cores = BuiltInPartsLibrary().cores;
  return std::max_element(cores.begin(), cores.end(),
                          [](const magnetics::Core& a, const magnetics::Core& b) {
                            return a.ve_mm3 != b.ve_mm3 ? a.ve_mm3 < b.ve_mm3 : a.name < b.name;
                          })
      ->name;
}

TEST(BuildAnswer, ABuildThatCannotRunHoldsOnlyItsReason) {
  const struct {
    std::vector<std::string> words;
    std::string reason;
  } cases[] = {
      {{"design", "snap", "core=EE99", "build", "check"}, "core 'EE99' is not in the parts library"},
      {{"design", "snap", "material=no such grade", "build", "check"},
       "material 'no such grade' is not in the parts library"},
      {{"design", "zLp=abc", "core=E25/13/7", "build", "check"}, "zLp"},
      // core=auto designs again on every core, and says why the last one could not take it.
      {{"design", "Vo=abc", "build", "check"}, LastCoreTried() + ": the design on its Ae stops: design stopped at n"},
      {{"design", "snap", "core=E25/13/7", "esr_mohm=1e308", "build", "check"}, "esr_ripple_mv is not finite"},
      {{"design", "snap", "core=E25/13/7", "rds_on_ohm=1e308", "build", "check"}, "input_power_w is not finite"},
      {{"design", "snap", "core=E25/13/7", "aux_ma=1e308", "build", "check"},
       "winding A: the parts library has no enamelled wire"},
      // core=auto names why the last core could not take the design.
      {{"design", "snap", "aux_ma=1e308", "build", "check"}, "no core of the parts library can take the design"},
  };
  for (const auto& c : cases) {
    const Json answer = Answer(c.words);
    ASSERT_EQ(answer["build"].size(), 1u) << answer["build"].dump();
    const std::string reason = answer["build"]["reason"];
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    // Its checks are not computed, with the reason; the sign-off's are there as before.
    const Json* fill = FindCheck(answer["check"], "fill");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ((*fill)["verdict"], "not computed");
    EXPECT_NE((*fill)["reason"].get<std::string>().find(c.reason), std::string::npos);
  }
}

TEST(BuildAnswer, FailedChecksAndTheEfficiencyHint) {
  // efficiency is a field that the design is sized on, so it comes before design. temp_rise_max_c
  // is a limit of the build and comes before build; 5 is set low enough for the rise to exceed it.
  const Json answer = Answer({"efficiency=95", "design", "snap", "temp_rise_max_c=5", "build", "check"});
  const Json* rise = FindCheck(answer["check"], "temp_rise");
  ASSERT_NE(rise, nullptr);
  EXPECT_EQ((*rise)["verdict"], "fail");
  EXPECT_EQ((*rise)["limit"], "5");
  const Json* efficiency = FindCheck(answer["check"], "efficiency");
  ASSERT_NE(efficiency, nullptr);
  EXPECT_EQ((*efficiency)["verdict"], "fail");
  ASSERT_TRUE(efficiency->contains("hint"));
  EXPECT_EQ((*efficiency)["hint"]["change"], "efficiency");
  EXPECT_EQ((*efficiency)["hint"]["relation"], "<=");
  const double estimate = std::stod(answer["build"]["efficiency_est_pct"].get<std::string>());
  // The hint offers the estimate itself as the highest efficiency to assume. As the estimate is
  // below 93, the assumed 95 is more than 2 points too high.
  EXPECT_EQ((*efficiency)["hint"]["value"], answer["build"]["efficiency_est_pct"]);
  EXPECT_LT(estimate, 93);
  // The hint holds: sized on that figure, the design meets its own estimate.
  const std::string hinted = "efficiency=" + (*efficiency)["hint"]["value"].get<std::string>();
  // The figure goes in front of design so that the sizing uses it. The new design gets an estimate
  // of its own, and that one must not fall short of the figure it was sized on.
  const Json again = Answer({hinted, "design", "snap", "build", "check"});
  EXPECT_NE((*FindCheck(again["check"], "efficiency"))["verdict"], "fail") << again["build"].dump();
}

TEST(BuildAnswer, WithoutTheBuildTheAnswersStayAsTheyWere) {
  // The last list sets a build parameter but does not run build: the parameter alone must add
  // nothing to the answer.
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {"design", "snap", "check", "tolerance"}, {"design", "check"}, {"design", "j_a_mm2=4"}}) {
    const Json answer = Answer(words);
    EXPECT_FALSE(answer.contains("build")) << Json(words).dump();
    if (answer.contains("check")) {
      EXPECT_EQ(answer["check"].size(), 13u);
    }
  }
  // A build without check adds no check report.
  EXPECT_FALSE(Answer({"design", "snap", "build"}).contains("check"));
}

TEST(BuildParametersAsSignoffOnes, ProfilesAndDesignFilesHoldThem) {
  auto profile = ReadProfile(R"({"j_a_mm2": "4", "core": "RM8", "keep": "3"})");
  ASSERT_TRUE(std::holds_alternative<ParameterSet>(profile)) << std::get<Error>(profile).message;
  const ParameterSet& p = std::get<ParameterSet>(profile);
  EXPECT_EQ(p.build.j_a_mm2, 4);
  EXPECT_EQ(p.build.core, "RM8");
  EXPECT_TRUE(p.build_given);
  EXPECT_EQ(Answer({"design", "snap", "build"}, p)["build"]["core"]["name"], "RM8");
  for (const auto& [text, named] : std::vector<std::pair<std::string, std::string>>{
           {R"({"order": "zigzag"})", "entry 'order'"}, {R"({"j_a_mm2": 6})", "entry 'j_a_mm2' is not a text"}}) {
    auto bad = ReadProfile(text);
    ASSERT_TRUE(std::holds_alternative<Error>(bad)) << text;
    EXPECT_NE(std::get<Error>(bad).message.find(named), std::string::npos) << std::get<Error>(bad).message;
  }

  // A design that used the build saves its parameters, and reads back to the same build.
  MemoryFieldSet fields;
  std::vector<Action> actions;
  for (const char* word : {"design", "snap", "core=E25/13/7", "j_a_mm2=5", "build"}) {
    actions.push_back(Parsed(word));
  }
  const Reports reports = ValueOf(RunWords(fields, actions, {}));
  const std::string file = DesignAsJson(fields, ParameterTexts(reports, fields.Format()));
  EXPECT_NE(file.find("\"core\": \"E25/13/7\""), std::string::npos) << file;
  EXPECT_NE(file.find("\"order\": \"split\""), std::string::npos) << file;
  auto read = ReadDesign(file, NumberFormat{});
  ASSERT_TRUE(std::holds_alternative<DesignWords>(read)) << std::get<Error>(read).message;
  std::vector<std::string> words = std::get<DesignWords>(read).words;
  words.push_back("build");
  EXPECT_EQ(Answer(words)["build"], Answer({"design", "snap", "core=E25/13/7", "j_a_mm2=5", "build"})["build"]);

  // One that did not saves the sign-off parameters alone, as before.
  MemoryFieldSet plain_fields;
  const Reports plain = ValueOf(RunWords(plain_fields, {Parsed("design")}, {}));
  const std::string plain_file = DesignAsJson(plain_fields, ParameterTexts(plain, plain_fields.Format()));
  EXPECT_EQ(plain_file.find("j_a_mm2"), std::string::npos) << plain_file;
}

}  // namespace
}  // namespace psr::app
