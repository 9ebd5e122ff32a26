// The sign-off parameters: the controller's limits, the component ratings and
// tolerances, and the settings of the snap search and the Monte Carlo run.
// Each has a name, a default text, a unit and a rule for the values it takes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "number_format.hpp"

namespace psr::signoff {

// In table order; the enumerators are spelled as the parameter names.
enum class Param : std::uint8_t {
  line_hz, cbulk_uf, t_conduction_ms, t_on_min_us, t_dm_min_us, ipk_min_pct, f_max_khz, t_idle_min_us,
  t_delay_ns, line_comp_pct, eta_x_pct, b_max_g, clamp_ratio, vds_rating_v, vds_derating_pct,
  vod_rating_v, vccd_rating_v, diode_derating_pct, vdd_off_v, vdd_max_v, vf_aux_v, cc_vo_min_pct,
  cc_window_pct, vo_window_pct, vthoc_tol_pct, rs_tol_pct, kt_tol_pct, eta_x_tol_pct, lp_tol_pct,
  vref_tol_pct, r_tol_pct, vf_tol_pct, mc_samples, mc_seed, series, rs_series, lp_digits, keep, rup_kohm,
};
inline constexpr int kParamCount = 39;

// The values a parameter may take.
enum class Rule : std::uint8_t {
  Positive,      // > 0
  NonNegative,   // >= 0 (for ratings and limits: 0 means not checked)
  Share,         // a percentage in (0, 100]
  PartialShare,  // a percentage in [0, 100]
  Tolerance,     // a ± percentage in [0, 100)
  Samples,       // a whole number in 1 ... 1 000 000
  Seed,          // a whole number in 0 ... 2^53
  Series,        // 24, 48, 96 or 192
  Digits,        // a whole number in 1 ... 15
  Count,         // a whole number in 1 ... 1000
};

// Whether the rule takes whole numbers only (Samples ... Count). Their texts
// must be exactly whole ("1E4" and "10000.0" are, "1.00000000000000000001"
// is not), and they are written as plain integers.
bool IsWholeRule(Rule rule);

struct ParamInfo {
  Param param;
  std::string_view name;
  std::string_view default_text;  // read with '.' as the decimal separator
  std::string_view unit;
  std::string_view meaning;
  Rule rule;
};

// All parameters in table order; kParamTable[i].param == Param(i).
extern const std::array<ParamInfo, kParamCount> kParamTable;

inline const ParamInfo& Info(Param p) { return kParamTable[static_cast<int>(p)]; }
std::optional<Param> FindParam(std::string_view name);
// The names, separated by single spaces, in table order.
std::string ParamNameList();

// One value per parameter, starting from the defaults.
class Parameters {
 public:
  Parameters();
  double operator[](Param p) const { return values_[static_cast<int>(p)]; }
  // A percentage as the formulas take it: the value divided by 100.
  double Fraction(Param p) const { return (*this)[p] / 100; }

  // Reads the text with the number rules and the given decimal separator and
  // sets the parameter when the value keeps to its rule; otherwise returns a
  // one-line reason (without the parameter's name) and changes nothing.
  std::optional<std::string> Set(Param p, std::string_view text, char separator);
  // The same for a value that is already a number; the reason writes it
  // in the format.
  std::optional<std::string> SetValue(Param p, double value, NumberFormat format);

  // The value as a number text in the format: a whole-number parameter as
  // its exact integer ("9007199254740991"), any other with FloatToStr.
  std::string Text(Param p, NumberFormat format) const;

  // What the values say together: the bridge conducts for less than one half
  // cycle of the mains. A one-line reason, its numbers in the format, when
  // they do not fit.
  std::optional<std::string> Inconsistency(NumberFormat format) const;

  friend bool operator==(const Parameters&, const Parameters&) = default;

 private:
  std::array<double, kParamCount> values_{};
};

}  // namespace psr::signoff
