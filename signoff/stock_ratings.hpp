// The voltage ratings stock parts come in, and the chooser that picks the
// lowest one a sign-off rating check passes with: stress <= rating x
// derating_pct / 100, with the check's own arithmetic, so that the rating
// chosen passes the check to the last bit.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace psr::signoff {

enum class PartKind { Schottky, FastRecovery, Switch };

// The rows of data/stock_ratings.json, each kind's ratings in rising order.
struct StockRatings {
  std::vector<double> schottky_v;
  std::vector<double> fast_recovery_v;
  std::vector<double> switch_v;
};

struct RatingChoice {
  PartKind kind;
  double rating_v;

  friend bool operator==(const RatingChoice&, const RatingChoice&) = default;
};

// The lowest rating of the first kind that has one passing, the kinds tried
// in the order given; nothing when no rating of any of them passes.
std::optional<RatingChoice> ChooseRating(const StockRatings& stock, std::span<const PartKind> kinds, double stress_v,
                                         double derating_pct);

// The highest rating of the kinds, the last of them first; nothing when
// none has a rating.
std::optional<RatingChoice> HighestRating(const StockRatings& stock, std::span<const PartKind> kinds);

// The kinds each sign-off rating is chosen from, in order of preference:
// the output diode a Schottky (low drop) where one is rated high enough, a
// fast recovery rectifier above that; the supply diode a fast recovery
// rectifier; the switch a MOSFET.
inline constexpr std::array kOutputDiodeKinds = {PartKind::Schottky, PartKind::FastRecovery};
inline constexpr std::array kSupplyDiodeKinds = {PartKind::FastRecovery};
inline constexpr std::array kSwitchKinds = {PartKind::Switch};

const char* KindName(PartKind kind);

}  // namespace psr::signoff
