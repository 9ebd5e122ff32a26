// The preferred number series of IEC 60063 for resistors: E24, E48, E96 and
// E192. Their values are decimal texts, read with the number rules, so a
// series value is exactly the double that its printed value reads as.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace psr::signoff {

// The mantissas of one decade, 1.0 up to below 10, as texts with '.'.
// Series 24, 48, 96 or 192; anything else gives an empty span.
std::span<const std::string_view> SeriesMantissas(int series);

// The series values next to x: below <= x <= above, both equal to x when x
// is itself a series value. Nothing when x is not a number in 1e-30 ... 1e30.
struct Bracket {
  double below;
  double above;
};
std::optional<Bracket> SeriesBracket(int series, double x);

// The series value nearest to x, the lower one when x lies halfway.
std::optional<double> SeriesNearest(int series, double x);

}  // namespace psr::signoff
