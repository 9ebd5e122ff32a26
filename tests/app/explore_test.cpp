// explore: the space's numbering and shards, the front's choice on a small
// table of standings, the merge's refusals, and on seeded random
// supplies the properties the answer keeps: no member dominated, every
// other passing candidate dominated by a member (each candidate explored as
// a shard of its own), each member's words giving its figures again, the
// same bytes from one thread, four and merged shards, and core=auto's core
// on the front of its own Vor and f.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "explore.hpp"
#include "number_to_text.hpp"
#include "parts_library.hpp"
#include "session.hpp"
#include "words.hpp"

namespace psr::app {
namespace {

using Json = nlohmann::json;

constexpr NumberFormat kPoint{'.'};
constexpr std::uint64_t kSeed = 30;     // the supplies' draw
constexpr int kSupplies = 3;            // drawn, each explored as a whole and candidate by candidate
constexpr std::size_t kReproduced = 4;  // members whose words are run again, per supply

std::vector<Action> Actions(const std::vector<std::string>& words) {
  std::vector<Action> actions;
  for (const std::string& word : words) {
    Result<Action> parsed = ParseWord(word, kPoint);
    EXPECT_EQ(ErrorOf(parsed), nullptr) << word;
    if (!ErrorOf(parsed)) actions.push_back(std::move(ValueOf(parsed)));
  }
  return actions;
}

// explore after the words, as psr-calc runs it.
Result<ExploreAnswer> Explored(const std::vector<std::string>& words, unsigned threads, Shard shard = {}) {
  MemoryFieldSet fields(kPoint);
  Result<Reports> run = RunWords(fields, Actions(words), {});
  if (Error* error = ErrorOf(run)) return std::move(*error);
  ExploreRequest request;
  request.parameters = ValueOf(run).parameters;
  request.build = ValueOf(run).build_parameters;
  request.words = BaseWords(fields, ValueOf(run));
  request.threads = threads;
  request.shard = shard;
  return Explore(fields, request);
}

std::string TextOf(const Result<ExploreAnswer>& answer) {
  return ErrorOf(answer) ? "error: " + ErrorOf(answer)->message : AnswerText(ValueOf(answer));
}

TEST(ExploreSpace, CandidatesAreNumberedCoreGradeVorThenF) {
  magnetics::BuildParameters b;
  b.explore_cores = "RM8,E13/6/6";
  b.explore_vor_v = "60:70:5";
  b.explore_f_khz = "40:120:40";  // 120 lies above f_max_khz, 100
  const Result<ExploreSpace> read = SpaceOf(b, {}, BuiltInPartsLibrary(), kPoint);
  ASSERT_EQ(ErrorOf(read), nullptr);
  const ExploreSpace& space = ValueOf(read);
  const std::size_t materials = BuiltInPartsLibrary().materials.size();
  ASSERT_EQ(space.Count(), 2 * materials * 3 * 2);
  EXPECT_EQ(space.At(1).core->name, "E13/6/6") << "the smaller core first";
  EXPECT_EQ(space.At(2).f_khz, 80);
  EXPECT_EQ(space.At(3).vor_v, 65);
  EXPECT_EQ(space.At(7).material, &BuiltInPartsLibrary().materials[1]);
  EXPECT_EQ(space.At(space.Count()).core->name, "RM8");
  EXPECT_EQ(space.At(space.Count()).vor_v, 70);
}

TEST(ExploreSpace, ANameTheLibraryLacksOrNoFrequencyBelowTheLimitIsRefused) {
  magnetics::BuildParameters b;
  b.explore_cores = "RM8,RM99";
  EXPECT_EQ(ErrorOf(SpaceOf(b, {}, BuiltInPartsLibrary(), kPoint))->message,
            "explore_cores: 'RM99' is no core of the parts library");
  b = {};
  b.explore_f_khz = "110:130:10";
  EXPECT_EQ(ErrorOf(SpaceOf(b, {}, BuiltInPartsLibrary(), kPoint))->message,
            "explore_f_khz: no frequency of 110:130:10 lies at or below f_max_khz 100");
  b = {};
  b.explore_vor_v = "1:1000:1";
  b.explore_f_khz = "1:100:1";
  EXPECT_EQ(
      ErrorOf(SpaceOf(b, {}, BuiltInPartsLibrary(), kPoint))->message,
      "the space holds " +
          std::to_string(1000 * 100 * BuiltInPartsLibrary().cores.size() * BuiltInPartsLibrary().materials.size()) +
          " candidates, more than 1000000: narrow explore_cores, explore_materials, explore_vor_v or "
          "explore_f_khz");
}

TEST(ExploreSpace, ShardsCoverTheCandidatesOnceInOrder) {
  for (const auto& [count, n] : std::vector<std::pair<std::size_t, std::size_t>>{{1890, 4}, {7, 7}, {10, 3}, {5, 1}}) {
    std::size_t next = 1;
    for (std::size_t k = 1; k <= n; ++k) {
      const CandidateRange r = ShardOf(count, k, n);
      EXPECT_EQ(r.first, next) << count << " " << k << "/" << n;
      EXPECT_GE(r.last + 1, r.first + count / n);
      next = r.last + 1;
    }
    EXPECT_EQ(next, count + 1);
  }
}

Standing Passing(std::size_t number, double loss, double volume, double rise) {
  return {number, true, loss, volume, rise, 0, 0, 0};
}
Standing Failing(std::size_t number, int safety, int other, double worst, double volume) {
  return {number, false, 0, volume, 0, safety, other, worst};
}

std::vector<std::size_t> Numbers(const std::vector<Standing>& all) {
  std::vector<std::size_t> numbers;
  for (const std::size_t k : Chosen(all)) numbers.push_back(all[k].number);
  return numbers;
}

TEST(ExploreFront, TheNonDominatedInOrderOfVolumeLossAndNumber) {
  const std::vector<Standing> all = {
      Passing(1, 900, 2000, 20),                             // dominated by 2
      Passing(2, 800, 2000, 20), Passing(3, 800, 2000, 20),  // the same figures as 2: neither dominates
      Passing(4, 500, 3000, 30), Passing(5, 700, 1000, 40),
      Passing(6, 800, 2000, 19),  // dominates 2 and 3 though it comes after them by number
      Failing(7, 0, 0, 0, 100),   // failing counts for nothing while one passes
  };
  EXPECT_EQ(Numbers(all), (std::vector<std::size_t>{5, 6, 4}));
}

TEST(ExploreFront, WithoutAPassingOneTheBestFailingBySnapRanking) {
  const std::vector<Standing> all = {
      Failing(1, 1, 0, 5, 100),  Failing(2, 0, 2, 1, 100), Failing(3, 0, 1, 50, 900),
      Failing(4, 0, 1, 50, 800), Failing(5, 0, 1, 3, 900),
  };
  EXPECT_EQ(Numbers(all), (std::vector<std::size_t>{5, 4, 3}));
}

TEST(ExploreMerge, ShardsThatOverlapLeaveAGapOrComeFromAnotherSpaceAreRefused) {
  const auto shard = [](std::size_t candidates, std::size_t first, std::size_t last) {
    ExploreAnswer a;
    a.summary.candidates = candidates;
    a.summary.explored = {first, last};
    return a;
  };
  EXPECT_EQ(ErrorOf(Merged({shard(10, 1, 5), shard(10, 7, 10)}))->message,
            "the answers' candidates 7 to 10 do not follow candidate 5");
  EXPECT_EQ(ErrorOf(Merged({shard(10, 1, 5), shard(10, 4, 10)}))->message,
            "the answers' candidates 4 to 10 do not follow candidate 5");
  EXPECT_EQ(ErrorOf(Merged({shard(10, 1, 5), shard(12, 6, 10)}))->message,
            "the answers explore spaces of different sizes");
  EXPECT_EQ(ErrorOf(ReadAnswer("{\"candidate\": \"1\"}\n", kPoint))->message,
            "line 1: not a candidate of explore's answer");
  EXPECT_EQ(ErrorOf(ReadAnswer("", kPoint))->message, "no summary line: not explore's answer, or cut short");
}

// A supply drawn from the seed, then a small space: eight cores of five
// families from 12 to 64 mm2, a generic and a measured grade, three Vor,
// three f, a short Monte Carlo run.
std::vector<std::string> DrawnSupply(std::mt19937_64& random) {
  const double vo = 5 + static_cast<double>(random() % 16);
  const double io = 0.3 + static_cast<double>(random() % 16) / 10;
  return {"Vo=" + FloatToStr(vo, kPoint),
          "Io=" + FloatToStr(io, kPoint),
          "mc_samples=500",
          "explore_cores=E13/6/6,E16/8/5,E20/10/5,EFD20/10/7,RM8,E25/13/7,PQ20/16,EP13",
          "explore_materials=ferrite for 25-300 kHz,N49",
          "explore_vor_v=60:100:20",
          "explore_f_khz=40:100:30"};
}

double Figure(const Json& line, const char* name) { return std::stod(line[name].get<std::string>()); }

Standing StandingOfLine(const Json& line) {
  return Passing(std::stoul(line["candidate"].get<std::string>()), Figure(line, "loss_mw"), Figure(line, "volume_mm3"),
                 Figure(line, "temp_rise_c"));
}

void ExpectWordsGiveTheFigures(const Json& member) {
  const std::vector<std::string> words = member["words"];
  SCOPED_TRACE(member.dump());
  MemoryFieldSet fields(kPoint);
  const Result<Reports> run = RunWords(fields, Actions(words), {});
  ASSERT_EQ(ErrorOf(run), nullptr);
  const Reports& r = ValueOf(run);
  ASSERT_TRUE(r.build && r.tolerance && r.check);
  double loss = 0;
  for (const magnetics::LossTerm& term : r.build->losses) loss += term.mw;
  EXPECT_EQ(FloatToStr(loss, kPoint), member["loss_mw"]);
  EXPECT_EQ(FloatToStr(r.build->temp_rise_c, kPoint), member["temp_rise_c"]);
  EXPECT_EQ(FloatToStr(r.build->efficiency_est_pct, kPoint), member["efficiency_est_pct"]);
  EXPECT_EQ(FloatToStr(r.tolerance->yield_pct, kPoint), member["yield_pct"]);
  EXPECT_EQ(fields.ReadText(Field::zNp), member["zNp"]);
  for (const signoff::CheckResult& c : *r.check) EXPECT_NE(c.verdict, signoff::Verdict::Fail) << CheckName(c.id);
}

TEST(ExploreProperties, OnSeededSuppliesTheFrontHoldsAndIsTheSameHoweverSplit) {
  std::mt19937_64 random(kSeed);
  std::size_t members_seen = 0;
  for (int n = 0; n < kSupplies; ++n) {
    const std::vector<std::string> words = DrawnSupply(random);
    SCOPED_TRACE(words[0] + " " + words[1]);
    const Result<ExploreAnswer> whole = Explored(words, 1);
    ASSERT_EQ(ErrorOf(whole), nullptr);
    const std::string text = AnswerText(ValueOf(whole));

    // 1. Four threads, and three shards merged: the same bytes.
    EXPECT_EQ(TextOf(Explored(words, 4)), text);
    std::vector<ExploreAnswer> shards;
    for (std::size_t k = 1; k <= 3; ++k) shards.push_back(ValueOf(Explored(words, 2, {k, 3})));
    EXPECT_EQ(TextOf(Merged(shards)), text);

    // 2. Each candidate alone: a passing one is its own front. Their merge
    //    is the same answer; no member is dominated by a passing candidate
    //    and every other passing candidate is dominated by a member.
    const std::size_t count = ValueOf(whole).summary.candidates;
    std::vector<ExploreAnswer> singles;
    std::vector<Standing> passing;
    for (std::size_t k = 1; k <= count; ++k) {
      singles.push_back(ValueOf(Explored(words, 1, {k, count})));
      for (const ExploreLine& line : singles.back().lines) {
        if (line.standing.passes) passing.push_back(StandingOfLine(Json::parse(line.json)));
      }
    }
    EXPECT_EQ(passing.size(), ValueOf(whole).summary.passed);
    EXPECT_EQ(TextOf(Merged(singles)), text);
    std::vector<Standing> members;
    for (const ExploreLine& line : ValueOf(whole).lines) {
      if (line.standing.passes) members.push_back(StandingOfLine(Json::parse(line.json)));
    }
    for (const Standing& s : passing) {
      const bool member =
          std::any_of(members.begin(), members.end(), [&](const Standing& m) { return m.number == s.number; });
      const bool dominated =
          std::any_of(passing.begin(), passing.end(), [&](const Standing& other) { return Dominates(other, s); });
      EXPECT_EQ(member, !dominated) << "candidate " << s.number;
      if (!member) {
        EXPECT_TRUE(std::any_of(members.begin(), members.end(), [&](const Standing& m) { return Dominates(m, s); }))
            << "candidate " << s.number;
      }
    }

    members_seen += members.size();

    // 3. A member's words give its figures again.
    std::size_t reproduced = 0;
    for (const ExploreLine& line : ValueOf(whole).lines) {
      if (line.standing.passes && reproduced++ < kReproduced) ExpectWordsGiveTheFigures(Json::parse(line.json));
    }
  }
  EXPECT_GT(members_seen, 2 * static_cast<std::size_t>(kSupplies)) << "the drawn supplies have fronts";
}

// core=auto's core at the Vor and f typed, with the library's first grade,
// is on the front of the exploration restricted to them.
TEST(ExploreProperties, TheCoreAutoChoosesIsOnTheFrontOfItsVorAndF) {
  std::mt19937_64 random(kSeed + 1);
  const std::string first = BuiltInPartsLibrary().materials.front().name;
  int agreed = 0;
  for (int n = 0; n < 2 * kSupplies; ++n) {
    std::vector<std::string> words = DrawnSupply(random);
    words.resize(2);
    MemoryFieldSet fields(kPoint);
    std::vector<std::string> built = words;
    built.insert(built.end(), {"design", "snap", "build"});
    const Result<Reports> run = RunWords(fields, Actions(built), {});
    ASSERT_EQ(ErrorOf(run), nullptr);
    const magnetics::BuildReport& report = *ValueOf(run).build;
    if (!report.auto_found_passing) continue;
    ++agreed;
    // The default Vor and f as one-value ranges.
    const std::string vor(kFieldTable[static_cast<std::size_t>(Field::Vor)].default_text);
    const std::string f(kFieldTable[static_cast<std::size_t>(Field::f)].default_text);
    words.insert(words.end(), {"explore_vor_v=" + vor + ":" + vor + ":1", "explore_f_khz=" + f + ":" + f + ":1",
                               "explore_materials=" + first});
    const Result<ExploreAnswer> front = Explored(words, 2);
    ASSERT_EQ(ErrorOf(front), nullptr);
    std::vector<std::string> cores;
    for (const ExploreLine& line : ValueOf(front).lines) cores.push_back(Json::parse(line.json)["core"]);
    EXPECT_NE(std::find(cores.begin(), cores.end(), report.core->name), cores.end())
        << words[0] << " " << words[1] << ": " << report.core->name;
  }
  EXPECT_GT(agreed, 0) << "no drawn supply passes at the default Vor and f";
}

}  // namespace
}  // namespace psr::app
