// The built transformer as a MAS document: what refuses one, the magnetic
// as the build made it (turns, parallels, wires, gap, core, the sections and
// layers stacked in winding order), the operating points against the
// build's own closed forms for the currents and against the volt-second
// balance, and the outputs the build computed. The document's validity
// against the MAS schema is tests/cli/mas_round_trip.py's.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "mas_document.hpp"
#include "parts_library.hpp"
#include "session.hpp"
#include "words.hpp"

namespace psr::app {
namespace {

using Json = nlohmann::json;

struct Made {
  Reports reports;
  Result<std::string> document;
};

Made MakeDocument(const std::vector<std::string>& words, const ParameterSet& base = {}) {
  MemoryFieldSet fields;
  std::vector<Action> actions;
  for (const std::string& word : words) actions.push_back(std::get<Action>(ParseWord(word, NumberFormat{})));
  Reports reports = ValueOf(RunWords(fields, actions, base));
  Result<std::string> document = MasDocument(fields, reports);
  return {std::move(reports), std::move(document)};
}

const magnetics::PartsLibrary& GeneratedLibrary() {
  static const magnetics::PartsLibrary library = [] {
    std::ifstream in(PSR_BUILT_IN_PARTS_LIBRARY);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ValueOf(LoadPartsLibrary(text, "generated"));
  }();
  return library;
}

void ExpectNear(double got, double want, const std::string& what) {
  EXPECT_LE(std::fabs(got - want), 1e-12 * std::fabs(want)) << what << ": " << got << " against " << want;
}

TEST(MasDocument, NoTransformerNoDocument) {
  const struct {
    std::vector<std::string> words;
    std::string says;
  } cases[] = {
      {{"design", "snap", "check"}, "no transformer was built: give the word build"},
      {{"design", "snap", "core=nosuch", "build"},
       "the build made no transformer: core 'nosuch' is not in the parts library"},
      // A period shorter than tON + tDM at low line has no DCM waveforms.
      {{"Kt=1.2", "design", "snap", "build"},
       "the operating points cannot be worked out: at low line tON + tDM exceeds the period: the flyback leaves DCM "
       "there (the check dcm fails; design again at the Vor its hint gives)"},
  };
  for (const auto& c : cases) {
    const Made made = MakeDocument(c.words);
    ASSERT_NE(ErrorOf(made.document), nullptr) << c.says;
    EXPECT_EQ(ErrorOf(made.document)->message, c.says);
  }
}

// The build's windings of each MAS winding: P, P1, P2 make the primary.
std::string WindingOf(const std::string& build_name) {
  return build_name[0] == 'P' ? "Primary" : build_name == "S" ? "Secondary" : "Auxiliary";
}

// The magnetic and its coil stack as the build made them, for builds that
// differ in what the document must follow: the order, margins and tapes,
// wires and shapes by their MAS names.
TEST(MasDocument, TheMagneticIsTheBuildsInWindingOrder) {
  ParameterSet generated;
  generated.library = &GeneratedLibrary();
  const struct {
    const char* what;
    std::vector<std::string> words;
    bool from_mas;  // on the library from MAS
  } cases[] = {
      {"defaults", {"design", "snap", "build"}, false},
      {"simple order, enamelled secondary",
       {"design", "snap", "order=simple", "secondary_wire=enamel", "build"},
       false},
      {"margins, three tapes", {"design", "snap", "margin_mm=1.5", "tapes_between=3", "build"}, false},
      {"the library from MAS", {"design", "snap", "build"}, true},
      {"a PQ core from MAS", {"design", "snap", "core=PQ20/16", "build"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Made made = MakeDocument(c.words, c.from_mas ? generated : ParameterSet{});
    ASSERT_EQ(ErrorOf(made.document), nullptr) << ErrorOf(made.document)->message;
    const magnetics::BuildReport& r = *made.reports.build;
    const Json doc = Json::parse(ValueOf(made.document));
    const Json& core = doc["magnetic"]["core"];
    EXPECT_EQ(core["name"], r.core->name);
    EXPECT_EQ(core["functionalDescription"]["shape"], r.core->mas_shape.value_or(r.core->name));
    EXPECT_EQ(core["functionalDescription"]["material"], r.material->name);
    ExpectNear(core["functionalDescription"]["gapping"][0]["length"].get<double>(), r.gap_mm * 1e-3, "gap");

    // Each MAS winding: the turns of its build windings, their strands and wire.
    std::map<std::string, int> turns;
    for (const magnetics::Winding& w : r.windings) turns[WindingOf(w.name)] += w.turns;
    const Json& coil = doc["magnetic"]["coil"];
    ASSERT_EQ(coil["functionalDescription"].size(), turns.size());
    for (const Json& winding : coil["functionalDescription"]) {
      const std::string name = winding["name"];
      EXPECT_EQ(winding["numberTurns"], turns[name]) << name;
      for (const magnetics::Winding& w : r.windings) {
        if (WindingOf(w.name) != name) continue;
        EXPECT_EQ(winding["numberParallels"], w.strands) << name;
        const Json& wire = winding["wire"];
        EXPECT_EQ(wire.is_string() ? wire.get<std::string>() : wire["name"].get<std::string>(),
                  w.wire->mas_wire.value_or(w.wire->name));
      }
    }
    EXPECT_EQ(coil["functionalDescription"][0]["isolationSide"], "primary");

    // The conducting sections in the build's order, each followed by its
    // tapes, stacked without gaps from the winding's inner face outwards.
    std::vector<std::string> order;
    double outer_m = coil["sectionsDescription"][0]["coordinates"][0].get<double>() -
                     coil["sectionsDescription"][0]["dimensions"][0].get<double>() / 2;
    const double inner_m = outer_m;
    std::map<std::string, double> section_share;
    for (const Json& section : coil["sectionsDescription"]) {
      const double width = section["dimensions"][0];
      ExpectNear(section["coordinates"][0].get<double>() - width / 2, outer_m, "section inner face");
      outer_m = section["coordinates"][0].get<double>() + width / 2;
      if (section["type"] != "conduction") continue;
      order.push_back(section["name"]);
      for (const Json& partial : section["partialWindings"]) {
        section_share[partial["winding"]] += partial["parallelsProportion"][0].get<double>();
      }
      EXPECT_EQ(section.contains("margin"), made.reports.build_parameters.margin_mm > 0);
    }
    ExpectNear(outer_m - inner_m, r.winding_height_mm * 1e-3, "winding height");
    std::vector<std::string> built;
    for (const magnetics::Winding& w : r.windings) built.push_back(w.name);
    EXPECT_EQ(order, built);
    std::map<std::string, double> layer_share;
    for (const Json& layer : coil["layersDescription"]) {
      for (const Json& partial : layer["partialWindings"]) {
        layer_share[partial["winding"]] += partial["parallelsProportion"][0].get<double>();
      }
    }
    for (const auto& [name, n] : turns) {
      EXPECT_NEAR(section_share[name], 1, 1e-12) << name;
      EXPECT_NEAR(layer_share[name], 1, 1e-12) << name;
    }
  }
}

// The waveforms at low line carry the r.m.s. currents the build's closed
// forms give (Ipk sqrt(D/3) of a DCM triangle), and every winding's voltage
// averages to zero over the period, as a transformer's must.
TEST(MasDocument, TheOperatingPointsHoldTheBuildsCurrentsAndTheVoltSecondBalance) {
  const Made made = MakeDocument({"design", "snap", "build"});
  ASSERT_EQ(ErrorOf(made.document), nullptr);
  const magnetics::BuildReport& r = *made.reports.build;
  const Json doc = Json::parse(ValueOf(made.document));
  const Json& points = doc["inputs"]["operatingPoints"];
  ASSERT_EQ(points.size(), 2u);
  const Json& low = points[0]["excitationsPerWinding"];
  ASSERT_EQ(low.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    const magnetics::Winding& w = r.windings[k];  // P1, S, A
    ExpectNear(low[k]["current"]["processed"]["rms"].get<double>(), w.irms_a, w.name + " rms");
    ExpectNear(low[k]["current"]["processed"]["peak"].get<double>(), w.ipk_a, w.name + " peak");
    ExpectNear(low[k]["frequency"].get<double>(), r.switching_khz * 1000, "frequency");
  }
  for (const Json& point : points) {
    for (const Json& winding : point["excitationsPerWinding"]) {
      const Json& v = winding["voltage"]["processed"];
      EXPECT_LE(std::fabs(v["average"].get<double>()), 1e-9 * v["peak"].get<double>()) << winding["name"];
      EXPECT_EQ(winding["current"]["waveform"]["data"].size(), 256u);
    }
  }
  // At high line the primary sees the crest of the highest mains (ACVmax's default) in the on-time.
  const double vb_max = std::sqrt(2.0) * 264;
  EXPECT_NEAR(points[1]["excitationsPerWinding"][0]["voltage"]["waveform"]["data"][0].get<double>(), vb_max, 1e-9);
  const Json& lp = doc["inputs"]["designRequirements"]["magnetizingInductance"];
  ExpectNear(lp["nominal"].get<double>(), r.lp_uh * 1e-6, "Lp");
  ExpectNear(lp["maximum"].get<double>(), r.lp_uh * 1e-6 * (1 + r.lp_tol_pct / 100), "Lp maximum");
}

TEST(MasDocument, TheOutputsAreTheBuilds) {
  const Made made = MakeDocument({"design", "snap", "build"});
  ASSERT_EQ(ErrorOf(made.document), nullptr);
  const magnetics::BuildReport& r = *made.reports.build;
  const Json out = Json::parse(ValueOf(made.document))["outputs"][0];
  std::map<std::string, double> loss_mw;
  for (const magnetics::LossTerm& t : r.losses) loss_mw[t.name] = t.mw;
  ExpectNear(out["coreLosses"]["coreLosses"].get<double>(), loss_mw["core"] / 1000, "core loss");
  ExpectNear(out["windingLosses"]["windingLosses"].get<double>(), loss_mw["copper"] / 1000, "copper loss");
  ExpectNear(out["temperature"]["maximumTemperature"].get<double>(), r.hot_spot_c, "hot spot");
  const Json& l = out["inductance"]["magnetizingInductance"];
  ExpectNear(l["magnetizingInductance"]["nominal"].get<double>(), r.gap_lp_h, "inductance of the gap");
  double np = 0;
  for (const magnetics::Winding& w : r.windings) np += w.name[0] == 'P' ? w.turns : 0;
  ExpectNear(l["coreReluctance"].get<double>(), np * np / r.gap_lp_h, "reluctance");
}

}  // namespace
}  // namespace psr::app
