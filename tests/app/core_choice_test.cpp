// core=auto and the build's hints in the application: the core chosen is
// the smallest on which every check passes, the fields afterwards let the
// same words choose it again, a core whose build overflows is named and
// passed over; every failed build check's hint, applied and run again,
// passes that check; a 24 V 3 A adapter passes; and on the twenty
// specifications of tests/data/signoff_specifications.json no design passes
// with a gap above 0.2 sqrt(Ae), a fill above 85 % or insulation short of
// reinforced.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "build.hpp"
#include "design_file.hpp"
#include "json_line.hpp"
#include "parts_library.hpp"
#include "session.hpp"
#include "text_to_number.hpp"
#include "words.hpp"

namespace psr::app {
namespace {

using Json = nlohmann::ordered_json;

Json Answer(const std::vector<std::string>& words, const ParameterSet& base = {}) {
  return Json::parse(AnswerJsonLine(Json(words).dump(), NumberFormat{}, false, base));
}

double Number(const Json& text) { return TextToDouble(text.get<std::string>(), {}); }

const Json& CheckOf(const Json& answer, const std::string& name) {
  for (const Json& c : answer["check"]) {
    if (c["name"] == name) return c;
  }
  throw std::logic_error("no check " + name);
}

const std::vector<std::string> kBuildChecks = {"fill",       "ku",         "gap",       "temp_rise",
                                               "insulation", "output_cap", "efficiency"};

TEST(CoreAuto, TheSmallestCoreOnWhichEveryCheckPasses) {
  const Json answer = Answer({"design", "snap", "build", "check"});
  const Json& build = answer["build"];
  ASSERT_FALSE(build.contains("reason")) << build.dump();
  EXPECT_EQ(answer["summary"]["text"], "all 20 checks pass");
  EXPECT_EQ(build["core_choice"]["passes"], "true");
  // Each core smaller by volume than the one chosen was tried, or refused
  // by its window, and said why; the nearest are listed, nearest first.
  const magnetics::PartsLibrary& lib = BuiltInPartsLibrary();
  const double chosen_ve = magnetics::FindCore(lib, build["core"]["name"])->ve_mm3;
  double previous_ve = chosen_ve;
  ASSERT_EQ(build["core_choice"]["not_chosen"].size(), 4u);
  for (const Json& v : build["core_choice"]["not_chosen"]) {
    const double ve = magnetics::FindCore(lib, v["core"])->ve_mm3;
    EXPECT_LE(ve, previous_ve) << v.dump();
    EXPECT_LT(ve, chosen_ve) << v.dump();
    previous_ve = ve;
    const std::string why = v["why"];
    EXPECT_TRUE(why.rfind("fails ", 0) == 0 || why.find("window") != std::string::npos ||
                why.find("bobbin") != std::string::npos)
        << why;
  }
  // Each of those, named after the same snap, fails what the list says.
  for (const Json& v : build["core_choice"]["not_chosen"]) {
    const std::string why = v["why"];
    if (why.rfind("fails ", 0) != 0) continue;
    const std::string first = why.substr(6, why.find(',') == std::string::npos ? std::string::npos : why.find(',') - 6);
    const Json named = Answer({"design", "core=" + v["core"].get<std::string>(), "snap", "build", "check"});
    EXPECT_NE(CheckOf(named, first)["verdict"], "pass") << v.dump();
  }
}

TEST(CoreAuto, TheFieldsAfterwardsChooseTheSameCoreAgain) {
  // The verification panel holds the chosen core's snapped design, the
  // field Ae stays as typed; the words run again on the saved design give
  // the same build, and so do the words alone.
  MemoryFieldSet fields;
  std::vector<Action> actions;
  for (const char* word : {"design", "snap", "build"}) actions.push_back(std::get<Action>(ParseWord(word, {})));
  const Reports reports = ValueOf(RunWords(fields, actions, {}));
  ASSERT_TRUE(reports.build && reports.build->reason.empty());
  EXPECT_EQ(fields.ReadText(Field::Ae), "27");
  const Json first = Answer({"design", "snap", "build", "check"});
  EXPECT_EQ(fields.ReadText(Field::zNp), first["fields"]["zNp"]);
  Result<DesignWords> read = ReadDesign(DesignAsJson(fields, ParameterTexts(reports, fields.Format())), {});
  ASSERT_EQ(ErrorOf(read), nullptr);
  std::vector<std::string> words = ValueOf(read).words;
  words.insert(words.end(), {"build", "check"});
  const Json again = Answer(words);
  EXPECT_EQ(again["build"], first["build"]);
  EXPECT_EQ(again["check"], first["check"]);
}

TEST(CoreAuto, ACoreThatStopsTheDesignIsNamedAndPassedOver) {
  // A user's core of the thinnest centre leg the library allows, in a
  // window so large that its area product does not refuse it first; at a
  // flux density of 50 G the design on it asks for more turns than snap
  // counts. The smallest of all, it is tried first; a core of 2000 mm2
  // takes the design that no core of the built-in library fits.
  Result<magnetics::PartsLibrary> user = LoadPartsLibrary(
      R"({"cores": [{"name": "X", "ae_mm2": 1, "le_mm": 1200, "ve_mm3": 1200, "aw_mm2": 100000, "breadth_mm": 100,
         "height_mm": 100, "mlt_mm": 35, "surface_cm2": 12, "source": "a test's"},
        {"name": "Y", "ae_mm2": 2000, "le_mm": 260, "ve_mm3": 520000, "aw_mm2": 5000, "breadth_mm": 60,
         "height_mm": 40, "mlt_mm": 200, "surface_cm2": 1000, "source": "a test's"}]})",
      "user.json");
  ASSERT_EQ(ErrorOf(user), nullptr) << ErrorOf(user)->message;
  ParameterSet base;
  base.library = &ValueOf(user);
  const Json build = Answer({"Bm=50", "design", "snap", "build", "check"}, base)["build"];
  ASSERT_TRUE(build.contains("core")) << build.dump();
  EXPECT_EQ(build["core"]["name"], "Y");
  bool named = false;
  for (const Json& note : build["notes"]) {
    named = named || note.get<std::string>().rfind("core X: snap on its Ae does not run: ", 0) == 0;
  }
  EXPECT_TRUE(named) << build["notes"].dump();
}

TEST(CoreAuto, AGradeWithoutBsatFallsBackToBmaxWithANoteNeverASilentPass) {
  // A measured grade whose saturation is not published holds null.
  Result<magnetics::PartsLibrary> user = LoadPartsLibrary(
      R"({"materials": [{"name": "N", "mu_i": 2000, "bsat_100c_mt": null, "steinmetz": {"k": 1.466e-05,
         "alpha": 1.161, "beta": 2.3219, "f_min_khz": 25, "f_max_khz": 100}, "source": "a test's"}]})",
      "user.json");
  ASSERT_EQ(ErrorOf(user), nullptr) << ErrorOf(user)->message;
  EXPECT_FALSE(ValueOf(user).materials.back().bsat_100c_mt);
  ParameterSet base;
  base.library = &ValueOf(user);
  // b_max_g auto: no limit is known, so flux is not checked, and counted so.
  const Json unknown = Answer({"design", "snap", "material=N", "check"}, base);
  EXPECT_EQ(CheckOf(unknown, "flux")["verdict"], "not checked");
  EXPECT_EQ(CheckOf(unknown, "flux")["reason"], "b_max_g is auto and the grade has no Bsat figure");
  EXPECT_NE(unknown["summary"]["not_checked"], "0");
  // A number: held to it alone, and the build says so.
  const Json given = Answer({"design", "snap", "material=N", "b_max_g=2500", "core=E25/13/7", "build", "check"}, base);
  EXPECT_EQ(CheckOf(given, "flux")["limit"], "2500");
  bool noted = false;
  for (const Json& note : given["build"]["notes"]) {
    noted = noted || note == "the grade has no saturation figure at 100 degC: the flux check holds to b_max_g alone";
  }
  EXPECT_TRUE(noted) << given["build"]["notes"].dump();
}

// The words of a hint: with core=auto, the core it was worked out on named
// first, so that the hint holds against that core.
std::vector<std::string> WithHint(std::vector<std::string> words, const Json& answer, const Json& hint) {
  words.push_back("core=" + answer["build"]["core"]["name"].get<std::string>());
  words.push_back(hint["change"].get<std::string>() + "=" + hint["value"].get<std::string>());
  words.insert(words.end(), {"build", "check"});
  return words;
}

TEST(BuildHints, EveryHintAppliedAndRunAgainPassesItsCheck) {
  const std::vector<std::vector<std::string>> cases = {
      {"design", "snap", "secondary_wire=enamel", "build", "check"},
      {"design", "snap", "secondary_wire=enamel", "tapes_between=3", "build", "check"},
      // 4 mm margins would leave PQ16/11's 8 mm former no breadth: the hint is the triple-insulated secondary.
      {"design", "snap", "core=PQ16/11", "secondary_wire=enamel", "tapes_between=3", "build", "check"},
      {"design", "snap", "core=E16/8/5", "j_a_mm2=10", "temp_rise_max_c=20", "build", "check"},
      {"design", "snap", "core=E20/10/5", "build", "check"},
      {"design", "snap", "core=RM6", "build", "check"},
      {"design", "snap", "esr_mohm=40", "build", "check"},
      {"Vo=3.3", "Io=0.5", "Vf=0.4", "Vor=50", "f=55", "Ae=17", "efficiency=70", "design", "snap", "build", "check"},
      {"Vo=5", "Io=3", "Vf=0.45", "Vor=75", "Ae=22.8", "f=60", "efficiency=80", "design", "snap", "core=E25/13/7",
       "build", "check"},
  };
  int hints = 0;
  for (const std::vector<std::string>& words : cases) {
    SCOPED_TRACE(Json(words).dump());
    const Json answer = Answer(words);
    for (const std::string& name : kBuildChecks) {
      const Json& c = CheckOf(answer, name);
      // The efficiency's hint sizes a new design: its own test holds it.
      if (c["verdict"] != "fail" || name == "efficiency") continue;
      SCOPED_TRACE(c.dump());
      if (!c.contains("hint")) {
        EXPECT_EQ(c["reason"], "no setting within its range fixes this");
        continue;
      }
      ++hints;
      EXPECT_EQ(CheckOf(Answer(WithHint(words, answer, c["hint"])), name)["verdict"], "pass");
    }
  }
  EXPECT_GE(hints, 8);
}

// A 24 V 3 A adapter of the kind the twenty stop short of, with the Vor and
// the efficiency its own dcm and efficiency hints give at Vor 110: every
// check passes on a core of the built-in library. The fifteen E, EFD and RM
// cores the library had before MAS (Ae up to 64 mm2) could not take it: at
// Vor 110 no core's window held its copper, and here the best of them
// failed fill, ku, gap, temp_rise and efficiency.
TEST(CoreChoice, A24V3AAdapterPassesEveryCheck) {
  const Json answer = Answer(
      {"Vo=24", "Io=3", "Vf=0.7", "Vor=82", "f=60", "efficiency=83", "Ae=86", "design", "snap", "build", "check"});
  ASSERT_FALSE(answer["build"].contains("reason")) << answer["build"].dump();
  EXPECT_EQ(answer["build"]["core_choice"]["passes"], "true");
  EXPECT_EQ(answer["summary"]["text"], "all 20 checks pass");
}

TEST(SignoffSweep, NoDesignPassesBeyondTheMakersLimits) {
  std::ifstream file(PSR_SIGNOFF_SPECIFICATIONS);
  const Json table = Json::parse(file);
  int passing = 0;
  for (const Json& spec : table["specifications"]) {
    SCOPED_TRACE(spec["name"].get<std::string>());
    std::vector<std::string> words = spec["words"];
    words.insert(words.end(), {"design", "snap", "build", "check"});
    const Json answer = Answer(words);
    const Json& build = answer["build"];
    ASSERT_FALSE(build.contains("reason")) << build.dump();
    if (answer["summary"]["fail"] != "0" || answer["summary"]["not_computed"] != "0") continue;
    ++passing;
    EXPECT_LE(Number(build["gap_mm"]), 0.2 * std::sqrt(Number(build["core"]["ae_mm2"])));
    EXPECT_LE(Number(build["fill_pct"]), 85);
    EXPECT_EQ(build["insulation"]["reached"], "reinforced");
    // And the core is re-turned: its own Ae's design, not the field's.
    EXPECT_EQ(build["core_choice"]["passes"], "true");
  }
  EXPECT_GE(passing, 10);
}

}  // namespace
}  // namespace psr::app
