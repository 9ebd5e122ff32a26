// The sign-off parameters: the controller's limits, the component ratings and
// tolerances, and the settings of the snap search and the Monte Carlo run.
// Each is a setting (core/settings.hpp) with a name, a default text, a unit
// and a rule for the values it takes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "number_format.hpp"
#include "result.hpp"
#include "settings.hpp"
#include "stock_ratings.hpp"

namespace psr::signoff {

// In table order; the enumerators are spelled as the parameter names.
// clang-format off
enum class Param : std::uint8_t {
  line_hz, cbulk_uf, t_conduction_ms, t_on_min_us, t_dm_min_us, ipk_min_pct, f_max_khz, t_idle_min_us,
  t_delay_ns, line_comp_pct, eta_x_pct, b_max_g, clamp_ratio, vds_rating_v, vds_derating_pct,
  vod_rating_v, vccd_rating_v, diode_derating_pct, vdd_off_v, vdd_max_v, vf_aux_v, cc_vo_min_pct,
  cc_window_pct, vo_window_pct, vthoc_tol_pct, rs_tol_pct, kt_tol_pct, eta_x_tol_pct, lp_tol_pct,
  vref_tol_pct, r_tol_pct, vf_tol_pct, mc_samples, mc_seed, series, rs_series, lp_digits, keep, rup_kohm,
};
// clang-format on
inline constexpr int kParamCount = static_cast<int>(Param::rup_kohm) + 1;

// A row of the table: the parameter and its setting.
using ParamInfo = SettingRow<Param>;

// All parameters in table order; kParamTable[i].key == Param(i).
// clang-format off
inline constexpr std::array<ParamInfo, kParamCount> kParamTable = {{
    {Param::line_hz, {"line_hz", "47", Unit::Hertz, "lowest mains frequency", Rule::Positive}},
    {Param::cbulk_uf, {"cbulk_uf", "0", Unit::Microfarad, "bulk capacitor; 0 means 2 uF per watt of input power", Rule::NonNegative}},
    {Param::t_conduction_ms, {"t_conduction_ms", "3", Unit::Millisecond, "bridge conduction time per half cycle", Rule::Positive}},
    {Param::t_on_min_us, {"t_on_min_us", "0.3", Unit::Microsecond, "the controller's minimum on-time", Rule::NonNegative}},
    {Param::t_dm_min_us, {"t_dm_min_us", "1.2", Unit::Microsecond, "minimum demagnetisation time for output sensing", Rule::NonNegative}},
    {Param::ipk_min_pct, {"ipk_min_pct", "25", Unit::Percent, "peak current at minimum load, share of the full-load peak", Rule::Share}},
    {Param::f_max_khz, {"f_max_khz", "100", Unit::Kilohertz, "the controller's maximum switching frequency", Rule::Positive}},
    {Param::t_idle_min_us, {"t_idle_min_us", "1", Unit::Microsecond, "idle time that must remain in each period at low line", Rule::NonNegative}},
    {Param::t_delay_ns, {"t_delay_ns", "100", Unit::Nanosecond, "current-sense turn-off delay", Rule::NonNegative}},
    {Param::line_comp_pct, {"line_comp_pct", "90", Unit::Percent, "share of the delay's overshoot that line compensation cancels", Rule::PartialShare}},
    {Param::eta_x_pct, {"eta_x_pct", "95", Unit::Percent, "transformer power-transfer efficiency", Rule::Share}},
    {Param::b_max_g, {"b_max_g", "auto", Unit::Gauss, "flux density the core may reach at the highest peak current, held to the grade's Bsat at 100 degC less 10 %; auto: that limit alone", Rule::Positive, "auto"}},
    {Param::clamp_ratio, {"clamp_ratio", "1.5", Unit::None, "clamp voltage over reflected voltage", Rule::Positive}},
    {Param::vds_rating_v, {"vds_rating_v", "auto", Unit::Volt, "switch voltage rating; auto: the lowest stock rating that passes", Rule::Positive, "auto"}},
    {Param::vds_derating_pct, {"vds_derating_pct", "90", Unit::Percent, "share of the switch rating allowed", Rule::Share}},
    {Param::vod_rating_v, {"vod_rating_v", "auto", Unit::Volt, "output diode rating; auto: the lowest stock rating that passes; 0 means not checked", Rule::NonNegative, "auto"}},
    {Param::vccd_rating_v, {"vccd_rating_v", "auto", Unit::Volt, "supply diode rating; auto: the lowest stock rating that passes; 0 means not checked", Rule::NonNegative, "auto"}},
    {Param::diode_derating_pct, {"diode_derating_pct", "80", Unit::Percent, "share of a diode rating allowed", Rule::Share}},
    {Param::vdd_off_v, {"vdd_off_v", "7", Unit::Volt, "controller supply undervoltage-off", Rule::NonNegative}},
    {Param::vdd_max_v, {"vdd_max_v", "30", Unit::Volt, "controller supply maximum; 0 means not checked", Rule::NonNegative}},
    {Param::vf_aux_v, {"vf_aux_v", "0.7", Unit::Volt, "supply diode forward drop", Rule::NonNegative}},
    {Param::cc_vo_min_pct, {"cc_vo_min_pct", "50", Unit::Percent, "lowest output voltage in constant-current mode, share of Vo", Rule::Share}},
    {Param::cc_window_pct, {"cc_window_pct", "5", Unit::Percent, "allowed error of the constant-current point, +-", Rule::Positive}},
    {Param::vo_window_pct, {"vo_window_pct", "5", Unit::Percent, "allowed error of the output voltage, +-", Rule::Positive}},
    {Param::vthoc_tol_pct, {"vthoc_tol_pct", "2", Unit::Percent, "tolerance of the current-limit threshold, +-", Rule::Tolerance}},
    {Param::rs_tol_pct, {"rs_tol_pct", "1", Unit::Percent, "tolerance of the sense resistor, +-", Rule::Tolerance}},
    {Param::kt_tol_pct, {"kt_tol_pct", "2", Unit::Percent, "tolerance of the demagnetisation ratio, +-", Rule::Tolerance}},
    {Param::eta_x_tol_pct, {"eta_x_tol_pct", "2", Unit::Percent, "tolerance of the transfer efficiency, +-", Rule::Tolerance}},
    {Param::lp_tol_pct, {"lp_tol_pct", "10", Unit::Percent, "tolerance of the primary inductance, +-", Rule::Tolerance}},
    {Param::vref_tol_pct, {"vref_tol_pct", "1", Unit::Percent, "tolerance of the feedback reference, +-", Rule::Tolerance}},
    {Param::r_tol_pct, {"r_tol_pct", "1", Unit::Percent, "tolerance of the divider resistors, +-", Rule::Tolerance}},
    {Param::vf_tol_pct, {"vf_tol_pct", "25", Unit::Percent, "tolerance of the output diode drop, +-", Rule::Tolerance}},
    {Param::mc_samples, {"mc_samples", "10000", Unit::None, "Monte Carlo draws", Rule::Samples}},
    {Param::mc_seed, {"mc_seed", "1", Unit::None, "Monte Carlo seed", Rule::Seed}},
    {Param::series, {"series", "96", Unit::None, "E-series of the divider resistors", Rule::Series}},
    {Param::rs_series, {"rs_series", "96", Unit::None, "E-series of the sense resistor", Rule::Series}},
    {Param::lp_digits, {"lp_digits", "2", Unit::None, "significant digits of the chosen inductance", Rule::Digits}},
    {Param::keep, {"keep", "5", Unit::None, "candidates that snap reports", Rule::Count}},
    {Param::rup_kohm, {"rup_kohm", "0", Unit::Kilohm, "upper divider resistor fitted; 0 means the verification's zRup", Rule::NonNegative}},
}};
// clang-format on

static_assert(setting_rows::InKeyOrder(kParamTable), "one row per parameter, in the order of enum Param");
static_assert(setting_rows::UniqueNames(kParamTable), "each parameter has a name of its own");
static_assert(setting_rows::UnitsMatchNames(kParamTable), "each unit is the one its parameter's name ends in");
static_assert(setting_rows::RulesKeepTheirForms(kParamTable), "each default has the form of its rule");
static_assert(setting_rows::NumbersAndTheirWords(kParamTable),
              "Parameters holds numbers and the words they take: a name or a choice needs a place of its own");
static_assert(kParamCount <= 64, "one bit of Parameters' word mask per parameter");

constexpr const Setting& Info(Param p) { return kParamTable[static_cast<std::size_t>(p)].setting; }
std::optional<Param> FindParam(std::string_view name);

// What the word auto stands for in the sign-off's settings: figures from
// outside them, which the application gives (the grade's saturation, the
// stock ratings). Without them, a setting that holds auto is not checked.
struct AutoFigures {
  // The grade's Bsat at 100 degC less the margin, in G; nothing when the
  // grade has no such figure.
  std::optional<double> saturation_limit_g;
  // The ratings auto chooses from; it outlives the parameters.
  const StockRatings* stock = nullptr;

  friend bool operator==(const AutoFigures&, const AutoFigures&) = default;
};

// One value per parameter, starting from the defaults: a number, or one of
// the words its setting takes besides its numbers (auto).
class Parameters {
 public:
  Parameters();
  // A parameter's number; NaN while it holds its word (IsAuto).
  double operator[](Param p) const { return values_[static_cast<std::size_t>(p)]; }
  // A percentage as the formulas take it: the value divided by 100.
  double Fraction(Param p) const { return (*this)[p] / 100; }
  // Whether the parameter holds its word auto rather than a number.
  bool IsAuto(Param p) const { return (words_ >> static_cast<unsigned>(p)) & 1u; }

  // Reads the text as ReadSetting does and sets the parameter when the
  // value keeps to its rule; otherwise the one-line reason (without the
  // parameter's name), and nothing changes.
  Done Set(Param p, std::string_view text, NumberFormat format);
  // The same for a value that is already a number; the reason writes it
  // in the format.
  Done SetValue(Param p, double value, NumberFormat format);
  // Sets a value that ReadSetting gave for this parameter.
  void Set(Param p, const Value& value);
  Value Get(Param p) const;

  // The value as WriteSetting writes it: a whole-number parameter as its
  // exact integer ("9007199254740991"), a word as it is, any other with
  // FloatToStr.
  std::string Text(Param p, NumberFormat format) const;

  // What auto stands for.
  const AutoFigures& Autos() const { return autos_; }
  void SetAutos(const AutoFigures& autos) { autos_ = autos; }

  // The flux density the core may reach, in G: the lower of b_max_g and the
  // grade's saturation limit, either alone when the other is missing
  // (b_max_g auto, a grade without Bsat); nothing when both are.
  std::optional<double> FluxLimit_G() const;

  // What the values say together: the bridge conducts for less than one half
  // cycle of the mains. A one-line reason, its numbers in the format, when
  // they do not fit.
  Done Consistency(NumberFormat format) const;

  // The same words, the same numbers where no word is held, the same autos.
  friend bool operator==(const Parameters& a, const Parameters& b);

 private:
  struct Blank {};
  explicit Parameters(Blank) {}

  std::array<double, kParamCount> values_{};
  std::uint64_t words_ = 0;  // bit p: parameter p holds its word
  AutoFigures autos_;
};

}  // namespace psr::signoff
