#include "stock_ratings.hpp"

namespace psr::signoff {
namespace {

const std::vector<double>& RatingsOf(const StockRatings& stock, PartKind kind) {
  switch (kind) {
    case PartKind::Schottky: return stock.schottky_v;
    case PartKind::FastRecovery: return stock.fast_recovery_v;
    default: return stock.switch_v;
  }
}

}  // namespace

const char* KindName(PartKind kind) {
  switch (kind) {
    case PartKind::Schottky: return "schottky";
    case PartKind::FastRecovery: return "fast_recovery";
    default: return "switch";
  }
}

std::optional<RatingChoice> ChooseRating(const StockRatings& stock, std::span<const PartKind> kinds, double stress_v,
                                         double derating_pct) {
  for (const PartKind kind : kinds) {
    for (const double rating : RatingsOf(stock, kind)) {
      if (stress_v <= rating * derating_pct / 100) return RatingChoice{kind, rating};
    }
  }
  return std::nullopt;
}

std::optional<RatingChoice> HighestRating(const StockRatings& stock, std::span<const PartKind> kinds) {
  for (auto kind = kinds.rbegin(); kind != kinds.rend(); ++kind) {
    const std::vector<double>& ratings = RatingsOf(stock, *kind);
    if (!ratings.empty()) return RatingChoice{*kind, ratings.back()};
  }
  return std::nullopt;
}

}  // namespace psr::signoff
