// Published designs of ../shared/reference-designs put through psr-calc's
// words, their given inputs in and their published figures out, within the
// digits they print (the magnetics layer's own test holds AN-18's
// construction and the two designs' flux against the limit):
// - Fairchild AN-6094 (FAN302, a primary-side regulated charger), p. 6: the
//   bulk valley VDL,min at its three load points from 90 VAC, 60 Hz, 2 x
//   6.8 uF and the bridge conducting for Dch = 0.2 of each half cycle;
// - ON Semi NCP1215 data sheet, design example, p. 11: AL of Lp 4.14 mH on
//   np 150, 184 nH, on its EF16 (the library's E16/8/5, Ae 20.1 mm2 as the
//   example's).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "json_line.hpp"
#include "text_to_number.hpp"

namespace psr::app {
namespace {

using Json = nlohmann::ordered_json;

Json Answer(const std::vector<std::string>& words) {
  return Json::parse(AnswerJsonLine(Json(words).dump(), NumberFormat{}));
}

double Number(const Json& text) { return TextToDouble(text.get<std::string>(), {}); }

TEST(PublishedDesigns, An6094BulkValleyAtItsThreeLoadPoints) {
  // The input power of each point as Vo Io at 100 % (the bulk rule takes the
  // input power alone): 8.22, 7.07 and 2.46 W; the note prints 90, 96 and
  // 117 V (90.2, 96.3 and 117.4 V to its inputs' digits).
  const struct {
    const char* point;
    const char* io;
    double valley_v;
  } points[] = {{"A", "Io=1.644", 90.2}, {"B", "Io=1.414", 96.3}, {"C", "Io=0.492", 117.4}};
  for (const auto& p : points) {
    SCOPED_TRACE(p.point);
    const Json answer = Answer({"ACVmin=90", "Vo=5", p.io, "efficiency=100", "line_hz=60", "cbulk_uf=13.6",
                                "t_conduction_ms=1.66666666666667", "check"});
    const Json& bulk = answer["check"][0];
    ASSERT_EQ(bulk["name"], "bulk");
    EXPECT_NEAR(Number(bulk["value"]), p.valley_v, 0.05);
  }
}

TEST(PublishedDesigns, Ncp1215AlOfItsTurnsAndInductance) {
  const Json build = Answer({"design", "zNp=150", "zNs=9", "zNf=15", "zLp=4.14", "core=E16/8/5", "build"})["build"];
  ASSERT_FALSE(build.contains("reason")) << build.dump();
  EXPECT_EQ(build["core"]["ae_mm2"], "20.1");
  EXPECT_NEAR(Number(build["al_nh"]), 184.0, 1e-9);
}

}  // namespace
}  // namespace psr::app
