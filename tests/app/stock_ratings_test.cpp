// The stock ratings chooser: the defaults' sign-off stresses and the steps'
// edges against tests/magnetics/model_rules.py, and the rating chosen passes
// the check's own comparison while the step below does not.
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engineering_tables.hpp"
#include "stock_ratings.hpp"

namespace psr::signoff {
namespace {

const std::optional<PartKind> kNone = std::nullopt;

TEST(StockRatings, TheChoiceMatchesTheModel) {
  // tests/magnetics/model_rules.py prints these rows (the kinds by label).
  const struct {
    const char* label;
    double stress_v, derating_pct;
    std::optional<PartKind> kind;
    double rating_v;
  } cases[] = {
      {"switch, the defaults' vds", 481.545237609354, 90, PartKind::Switch, 600},
      {"output diode, the defaults' vod", 31.4946666666667, 80, PartKind::Schottky, 40},
      {"supply diode, the defaults' vccd", 94.2459594928933, 80, PartKind::FastRecovery, 200},
      {"output diode at a Schottky's limit", 160.0, 80, PartKind::Schottky, 200},
      {"output diode past the Schottkys", 160.5, 80, PartKind::FastRecovery, 400},
      {"switch past the largest", 811.0, 90, kNone, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string label = c.label;
    const std::span<const PartKind> kinds = label.rfind("switch", 0) == 0 ? std::span<const PartKind>(kSwitchKinds)
                                            : label.rfind("supply diode", 0) == 0
                                                ? std::span<const PartKind>(kSupplyDiodeKinds)
                                                : std::span<const PartKind>(kOutputDiodeKinds);
    const std::optional<RatingChoice> choice =
        ChooseRating(app::BuiltInStockRatings(), kinds, c.stress_v, c.derating_pct);
    ASSERT_EQ(choice.has_value(), c.kind.has_value());
    if (!choice) continue;
    EXPECT_EQ(choice->kind, *c.kind);
    EXPECT_EQ(choice->rating_v, c.rating_v);
  }
}

TEST(StockRatings, TheLowestPassingRatingAndNoLower) {
  // Over every stress of a sweep, the rating chosen passes as the sign-off
  // check compares (stress <= rating x derating / 100) and the kind's step
  // below it does not.
  const StockRatings& stock = app::BuiltInStockRatings();
  for (double stress = 1; stress < 1000; stress *= 1.07) {
    const std::optional<RatingChoice> choice = ChooseRating(stock, kOutputDiodeKinds, stress, 80);
    if (!choice) {
      EXPECT_GT(stress, stock.fast_recovery_v.back() * 80 / 100) << stress;
      continue;
    }
    EXPECT_LE(stress, choice->rating_v * 80 / 100) << stress;
    const std::vector<double>& steps = choice->kind == PartKind::Schottky ? stock.schottky_v : stock.fast_recovery_v;
    for (const double lower : steps) {
      if (lower < choice->rating_v) {
        EXPECT_GT(stress, lower * 80 / 100) << stress;
      }
    }
    // A fast recovery rectifier only where no Schottky would do.
    if (choice->kind == PartKind::FastRecovery) {
      EXPECT_GT(stress, stock.schottky_v.back() * 80 / 100);
    }
  }
  EXPECT_STREQ(KindName(PartKind::FastRecovery), "fast_recovery");
}

TEST(StockRatings, TheBuiltInListReadsInRisingSteps) {
  const StockRatings& stock = app::BuiltInStockRatings();
  EXPECT_EQ(stock.schottky_v.front(), 20);
  EXPECT_EQ(stock.schottky_v.back(), 200);
  EXPECT_EQ(stock.fast_recovery_v.back(), 1000);
  EXPECT_EQ(stock.switch_v.front(), 500);
  EXPECT_EQ(stock.switch_v.back(), 900);
  std::string text(app::BuiltInStockRatingsText());
  text.replace(text.find("\"rating_v\": 30"), 14, "\"rating_v\": 10");
  const auto parsed = app::ParseStockRatings(text);
  ASSERT_NE(ErrorOf(parsed), nullptr);
  EXPECT_EQ(ErrorOf(parsed)->message, "ratings[1] is not above its kind's row before it");
}

}  // namespace
}  // namespace psr::signoff
