// The nine measurements that found the build's verdicts untrustworthy, each
// run through psr-calc as it was measured, with the verdict it gets now:
//   1 insulation that is not reinforced fails, with its hint;
//   2 a core that saturates fails flux on its own Ae, against the grade;
//   3 core=auto gives the core its own turns and a gap within 0.2 sqrt(Ae);
//   4 E25/13/7 is tried, and taken once the design can run in DCM;
//   5 the output capacitor is a bank, or output_cap fails with its hint;
//   6 the estimate counts the switch's turn-on and the controller's supply;
//   7 the split and simple orders have the leakage of their windings;
//   8 the copper loss is the harmonics', above the fundamental's;
//   9 nothing is left unchecked by default, the wire and gap have their
//     limits, and every failed build check has a hint.
// The fixed figures are tests/magnetics/model_rules.py's (leakage) and
// model.py's (copper), on the snapped defaults' 127/9/27 turns.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "calc_process.hpp"
#include "fields.hpp"

namespace psr::cli {
namespace {

using Json = nlohmann::ordered_json;

Json Answer(std::vector<std::string> words) {
  words.insert(words.begin(), {"--decimal-separator=.", "--json"});
  const CalcRun run = RunCalc(words);
  EXPECT_EQ(run.status, 0) << run.err;
  return Json::parse(run.out);
}

double Number(const Json& text) { return TextToDouble(text.get<std::string>(), {}); }

const Json& Check(const Json& answer, const std::string& name) {
  for (const Json& c : answer["check"]) {
    if (c["name"] == name) return c;
  }
  throw std::logic_error("no check " + name);
}

const Json& WindingOf(const Json& build, const std::string& name) {
  for (const Json& w : build["windings"]) {
    if (w["name"] == name) return w;
  }
  throw std::logic_error("no winding " + name);
}

const std::vector<std::string> kFiveVolts3A = {"Vo=5", "Io=3",          "Vf=0.45",   "Vor=75",     "Ae=22.8",
                                               "f=60", "efficiency=80", "ACVmin=90", "ACVmax=264", "design",
                                               "snap", "build",         "check"};
const std::vector<std::string> kTwelveVolts3A = {"Vo=12", "Io=3",          "Vf=0.7",    "Vor=100",    "Ae=52",
                                                 "f=60",  "efficiency=85", "ACVmin=90", "ACVmax=264", "design",
                                                 "snap",  "build",         "check"};
const std::vector<std::string> k3V3 = {"Vo=3.3",        "Io=0.5", "Vf=0.4", "Vor=50", "f=55", "Ae=17",
                                       "efficiency=70", "design", "snap",   "build",  "check"};

struct Measurement {
  const char* what;
  std::vector<std::string> words;
  std::function<void(const Json& answer)> holds;
};

const Measurement kMeasurements[] = {
    // On RM8, the core core=auto took when this was measured: its 8.7 mm
    // breadth leaves room for the 4 mm margins the hint's alternative names.
    {"1: enamel, no margins, one tape",
     {"design", "snap", "core=RM8", "secondary_wire=enamel", "margin_mm=0", "tapes_between=1", "build", "check"},
     [](const Json& a) {
       const Json& insulation = Check(a, "insulation");
       EXPECT_EQ(insulation["verdict"], "fail");
       EXPECT_EQ(insulation["hint"], (Json{{"change", "secondary_wire"}, {"relation", "="}, {"value", "tiw"}}));
       EXPECT_EQ(insulation["reason"], "or tapes_between >= 3 and margin_mm >= 4");
       // Never "reinforced" where it is not: no hi-pot for functional insulation.
       EXPECT_EQ(a["build"]["specification"]["insulation"], "functional");
       EXPECT_EQ(a["build"]["specification"]["hipot_vrms"], "0");
     }},
    {"2: a named core that saturates",
     {"design", "snap", "core=E16/8/5", "build", "check"},
     [](const Json& a) {
       // On the core's Ae, against the grade's Bsat at 100 degC less 10 %.
       const Json& flux = Check(a, "flux");
       EXPECT_EQ(flux["verdict"], "fail");
       EXPECT_EQ(Number(flux["limit"]), (Number(a["build"]["material"]["bsat_100c_mt"]) * (1 - 10.0 / 100)) * 10);
       // The same flux as on the field Ae, on the core's (B Ae is Lp Ipk / Np).
       const Json field = Answer({"design", "snap", "check"});
       EXPECT_NEAR(Number(flux["value"]) * Number(a["build"]["core"]["ae_mm2"]),
                   Number(Check(field, "flux")["value"]) * 27, Number(flux["value"]) * 27 * 1e-13);
       EXPECT_EQ(flux["hint"]["change"], "zNp");
       const std::string note = a["build"]["notes"][0];
       EXPECT_NE(note.find("the core's Ae 20.1 mm2 differs from the field Ae 27 mm2"), std::string::npos) << note;
     }},
    {"3: 5 V 3 A with core=auto", kFiveVolts3A,
     [](const Json& a) {
       const Json& build = a["build"];
       EXPECT_EQ(a["summary"]["text"], "all 20 checks pass");
       EXPECT_LE(Number(build["gap_mm"]), 0.2 * std::sqrt(Number(build["core"]["ae_mm2"])));
       // Its own turns: the snapped design on the core's Ae, not the field's 122.
       int primary = 0;
       for (const Json& w : build["windings"]) {
         if (w["name"].get<std::string>().front() == 'P') primary += std::stoi(w["turns"].get<std::string>());
       }
       EXPECT_EQ(std::to_string(primary), a["fields"]["zNp"]);
       EXPECT_LT(primary, 122);
     }},
    {"4: 12 V 3 A with core=auto", kTwelveVolts3A,
     [](const Json& a) {
       // Every core fails dcm at this Vor: the core shown is the best of those
       // tried, each listed with what it fails, and nothing is called "the
       // largest".
       EXPECT_EQ(a["build"]["core_choice"]["passes"], "false");
       EXPECT_EQ(Check(a, "dcm")["verdict"], "fail");
       for (const Json& v : a["build"]["core_choice"]["not_chosen"]) {
         EXPECT_NE(v["why"].get<std::string>().find("dcm"), std::string::npos) << v.dump();
       }
       for (const Json& note : a["build"]["notes"]) {
         EXPECT_EQ(note.get<std::string>().find("largest"), std::string::npos);
       }
       // At the Vor the dcm hint gives, the core shown runs in DCM, and
       // core=auto finds a core on which every check passes.
       std::vector<std::string> words = kTwelveVolts3A;
       words[3] = "Vor=" + Check(a, "dcm")["hint"]["value"].get<std::string>();
       const Json hinted = Answer(words);
       EXPECT_EQ(hinted["build"]["core_choice"]["passes"], "true");
       EXPECT_EQ(hinted["summary"]["text"], "all 20 checks pass");
       words.insert(words.end() - 2, "core=" + a["build"]["core"]["name"].get<std::string>());
       EXPECT_EQ(Check(Answer(words), "dcm")["verdict"], "pass");
     }},
    {"5: the output bank of the defaults, and one of 30 mOhm capacitors",
     {"design", "snap", "build", "check"},
     [](const Json& a) {
       const Json& bank = a["build"]["output_cap"];
       EXPECT_EQ(Check(a, "output_cap")["verdict"], "pass");
       EXPECT_LE(std::stoi(bank["count"].get<std::string>()), 3);
       EXPECT_GT(Number(bank["capacitance_uf"]), 0);
       const Json thirty = Answer({"design", "snap", "esr_mohm=30", "build", "check"});
       const Json& failed = Check(thirty, "output_cap");
       EXPECT_EQ(failed["verdict"], "fail");
       EXPECT_EQ(failed["hint"]["change"], "esr_mohm");
       const std::string hinted = "esr_mohm=" + failed["hint"]["value"].get<std::string>();
       EXPECT_EQ(Check(Answer({"design", "snap", hinted, "build", "check"}), "output_cap")["verdict"], "pass");
     }},
    {"6: 3.3 V 0.5 A, every loss term", k3V3,
     [](const Json& a) {
       const Json& losses = a["build"]["losses_mw"];
       EXPECT_EQ(losses["controller"], "42");  // 3 mA from the 14 V supply, by hand
       EXPECT_GT(Number(losses["switch_turn_on"]), 0);
       std::vector<std::string> without = k3V3;
       without.insert(without.end() - 2, "coss_pf=0");
       EXPECT_GT(Number(Answer(without)["build"]["efficiency_est_pct"]), Number(a["build"]["efficiency_est_pct"]));
     }},
    {"7: the leakage of the split and the simple order",
     {"design", "snap", "core=E20/10/5", "build"},
     [](const Json& a) {
       const Json simple = Answer({"design", "snap", "core=E20/10/5", "order=simple", "build"});
       EXPECT_NEAR(Number(a["build"]["clamp"]["leakage_uh"]), 19.335728465581795, 19.3 * 1e-12);
       EXPECT_NEAR(Number(simple["build"]["clamp"]["leakage_uh"]), 54.973418305041014, 55.0 * 1e-12);
       EXPECT_EQ(a["build"]["clamp"]["leakage_from"], "winding stack");
       // The clamp loss follows the leakage at the same peak current and frequency.
       EXPECT_NEAR(Number(simple["build"]["clamp"]["power_mw"]) / Number(a["build"]["clamp"]["power_mw"]),
                   54.973418305041014 / 19.335728465581795, 1e-12);
     }},
    {"8: the copper loss over the harmonics",
     {"design", "snap", "core=E20/10/5", "build"},
     [](const Json& a) {
       double fundamental_mw = 0;
       for (const Json& w : a["build"]["windings"]) {
         EXPECT_GT(Number(w["harmonic_factor"]), Number(w["dowell"])) << w["name"];
         fundamental_mw += (Number(w["rdc_mohm"]) * Number(w["dowell"])) * (Number(w["irms_a"]) * Number(w["irms_a"]));
       }
       EXPECT_GT(Number(a["build"]["losses_mw"]["copper"]), fundamental_mw * 1.2);
       EXPECT_NEAR(Number(WindingOf(a["build"], "P1")["loss_mw"]), 123.29148425552918, 123.3 * 1e-3);
       EXPECT_NEAR(Number(WindingOf(a["build"], "S")["loss_mw"]), 218.09166187171743, 218.1 * 1e-3);
     }},
    {"9: the defaults, and a core too small for its windings",
     {"design", "snap", "build", "check"},
     [](const Json& a) {
       EXPECT_EQ(a["summary"]["not_checked"], "0");
       EXPECT_EQ(a["summary"]["text"], "all 20 checks pass");
       for (const Json& w : a["build"]["windings"]) EXPECT_GE(Number(w["wire_mm"]), 0.127) << w["name"];
       EXPECT_GE(Number(a["build"]["gap_mm"]), Number(a["build"]["gap_min_mm"]));
       const Json small =
           Answer({"design", "snap", "core=E16/8/5", "j_a_mm2=10", "temp_rise_max_c=20", "build", "check"});
       EXPECT_EQ(Check(small, "fill")["verdict"], "fail");
       EXPECT_EQ(Check(small, "temp_rise")["verdict"], "fail");
       for (const char* name : {"fill", "ku", "gap", "temp_rise", "insulation", "output_cap", "efficiency"}) {
         const Json& c = Check(small, name);
         if (c["verdict"] != "fail") continue;
         EXPECT_TRUE(c.contains("hint") || c.value("reason", "") == "no setting within its range fixes this")
             << c.dump();
       }
       // A gap below gap_min_mm: the 3.3 V supply's few turns on E13/6/6.
       std::vector<std::string> on_e13 = k3V3;
       on_e13.insert(on_e13.end() - 2, "core=E13/6/6");
       const Json small_gap = Answer(on_e13);
       const Json& gap = Check(small_gap, "gap");
       EXPECT_EQ(gap["verdict"], "fail");
       EXPECT_EQ(gap["hint"]["change"], "zNp");
     }},
};

TEST(BuildMeasurements, EachGetsItsVerdictNow) {
  for (const Measurement& m : kMeasurements) {
    SCOPED_TRACE(m.what);
    const Json answer = Answer(m.words);
    ASSERT_TRUE(answer.contains("build")) << answer.dump();
    ASSERT_FALSE(answer["build"].contains("reason")) << answer["build"].dump();
    m.holds(answer);
  }
}

}  // namespace
}  // namespace psr::cli
