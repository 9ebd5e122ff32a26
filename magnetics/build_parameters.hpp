// The parameters of the transformer build: which core and grade, the current
// density and the fill limits, how the windings are laid and insulated, and
// the figures of the parts around the transformer that its losses depend on.
// Each is a setting (core/settings.hpp) in a table of the sign-off's form,
// each row with the member that holds its value.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "insulation.hpp"
#include "number_format.hpp"
#include "parts.hpp"
#include "result.hpp"
#include "settings.hpp"

namespace psr::magnetics {

// clang-format off
enum class BuildParam : std::uint8_t {
  core, material, j_a_mm2, fill_max_pct, ku_max_pct, wire_min_mm, gap_min_mm, margin_mm, secondary_wire, order,
  tape_mm, tapes_between, leakage_pct, pollution_degree, material_group, temp_ambient_c, temp_rise_max_c,
  rds_on_ohm, coss_pf, vf_bridge_v, ripple_mv, esr_mohm, cout_max_count, aux_ma,
  loss_material, loss_f_khz, loss_duty_rise, loss_duty_fall, loss_bpk_mt, loss_hdc_a_m, loss_temp_c,
  explore_cores, explore_materials, explore_vor_v, explore_f_khz,
};
// clang-format on
inline constexpr int kBuildParamCount = static_cast<int>(BuildParam::explore_f_khz) + 1;

enum class WindingOrder : std::uint8_t { Split, Simple };       // in the order of the words of order
enum class PollutionDegree : std::uint8_t { One, Two, Three };  // of pollution_degree; MaterialGroup of material_group

// A winding's wire and its strands as a design gives them (a MAS document's
// windings do), where the build would choose them by j_a_mm2 and the skin depth.
struct GivenWire {
  const Wire* wire;  // in the library the build reads
  int strands;
  friend bool operator==(const GivenWire&, const GivenWire&) = default;
};
struct GivenWires {
  std::optional<GivenWire> primary;  // both halves of a split primary
  std::optional<GivenWire> secondary;
  std::optional<GivenWire> auxiliary;
  friend bool operator==(const GivenWires&, const GivenWires&) = default;
};

// The build parameters as values, starting from the table's defaults.
struct BuildParameters {
  BuildParameters();

  std::string core;      // "auto" or a core's name
  std::string material;  // "first" or a material's name
  double j_a_mm2;
  double fill_max_pct;
  double ku_max_pct;
  double wire_min_mm;
  double gap_min_mm;
  double margin_mm;
  bool secondary_tiw;  // secondary_wire is its first word, tiw
  WindingOrder order;
  double tape_mm;
  int tapes_between;
  std::optional<double> leakage_pct;  // nothing: auto, from the winding stack
  PollutionDegree pollution_degree;
  MaterialGroup material_group;
  double temp_ambient_c;
  double temp_rise_max_c;
  double rds_on_ohm;
  double coss_pf;
  double vf_bridge_v;
  double ripple_mv;
  double esr_mohm;
  int cout_max_count;
  double aux_ma;
  // The point the core_loss word asks the loss of.
  std::string loss_material;
  double loss_f_khz;
  double loss_duty_rise;
  double loss_duty_fall;
  double loss_bpk_mt;
  double loss_hdc_a_m;
  double loss_temp_c;
  // The space the word explore designs over (app/explore_space.hpp): the
  // texts of a list of names and of two ranges, as their rules took them.
  std::string explore_cores;
  std::string explore_materials;
  std::string explore_vor_v;
  std::string explore_f_khz;
  // No setting: the wires a MAS document (psr-calc --mas) gives; a winding
  // without one has its wire chosen.
  GivenWires given_wires;

  // Reads the text as ReadSetting does and sets the parameter when it
  // keeps to its rule; otherwise the one-line reason, and nothing changes.
  Done Set(BuildParam p, std::string_view text, NumberFormat format);
  // Sets a value that ReadSetting gave for this parameter.
  void Set(BuildParam p, const Value& value);
  Value Get(BuildParam p) const;
  // The value as WriteSetting writes it: a name or choice as it is, a
  // number with FloatToStr.
  std::string Text(BuildParam p, NumberFormat format) const;

  friend bool operator==(const BuildParameters&, const BuildParameters&) = default;
};

// The member that holds a parameter's value: a name's text, a number, a
// number or its word (nothing for auto), a whole number, or a choice (a
// bool holds two words, the first as true; an enum its words in order).
using BuildMember =
    std::variant<std::string BuildParameters::*, double BuildParameters::*, std::optional<double> BuildParameters::*,
                 int BuildParameters::*, bool BuildParameters::*, WindingOrder BuildParameters::*,
                 PollutionDegree BuildParameters::*, MaterialGroup BuildParameters::*>;

struct BuildParamInfo {
  BuildParam key;
  Setting setting;
  BuildMember member;
};

// Where the defaults come from: fill_max_pct 85, makers ask for a winding
// height of at most 85 to 90 % of the bobbin's; wire_min_mm 0.127 (36 AWG),
// nothing thinner in makers' winding guides; gap_min_mm 0.1, a ground gap
// shorter than that does not hold its tolerance (makers' gapping guides;
// Power Integrations AN-18 (7/96) p. 12 already avoids gaps below
// 0.051 mm); coss_pf 30, the output capacitance of a small off-line switch
// with its winding's; esr_mohm 10, one low-ESR polymer capacitor of the size
// a charger's output takes (a designer's figure, not one part's);
// cout_max_count 3, more is a bank no board of this size wants; the loss_
// defaults a point inside N49's measured rows (data/measured_core_loss.json):
// 100 kHz, a 30 % rise and fall with 40 % at rest, 100 mT, 15 A/m, 70 degC.
// clang-format off
inline constexpr std::array<BuildParamInfo, kBuildParamCount> kBuildParamTable = {{
    {BuildParam::core, {"core", "auto", Unit::None, "core shape from the parts library; auto: the design made again on every core that can hold the windings, the smallest by volume on which every check passes", Rule::PartName}, &BuildParameters::core},
    {BuildParam::material, {"material", "first", Unit::None, "ferrite grade from the parts library; first: the library's first", Rule::PartName}, &BuildParameters::material},
    {BuildParam::j_a_mm2, {"j_a_mm2", "6", Unit::AmperePerSquareMillimetre, "RMS current density of the windings", Rule::Positive}, &BuildParameters::j_a_mm2},
    {BuildParam::fill_max_pct, {"fill_max_pct", "85", Unit::Percent, "winding height allowed, share of the bobbin height", Rule::Share}, &BuildParameters::fill_max_pct},
    {BuildParam::ku_max_pct, {"ku_max_pct", "30", Unit::Percent, "copper area allowed, share of the window area", Rule::Share}, &BuildParameters::ku_max_pct},
    {BuildParam::wire_min_mm, {"wire_min_mm", "0.127", Unit::Millimetre, "thinnest wire a winding may take (36 AWG)", Rule::NonNegative}, &BuildParameters::wire_min_mm},
    {BuildParam::gap_min_mm, {"gap_min_mm", "0.1", Unit::Millimetre, "shortest centre-leg gap that holds its tolerance", Rule::NonNegative}, &BuildParameters::gap_min_mm},
    {BuildParam::margin_mm, {"margin_mm", "0", Unit::Millimetre, "creepage margin at each end of the winding breadth", Rule::NonNegative}, &BuildParameters::margin_mm},
    {BuildParam::secondary_wire, {"secondary_wire", "tiw", Unit::None, "secondary wire: tiw (triple-insulated) or enamel", Rule::Choice, "tiw enamel"}, &BuildParameters::secondary_tiw},
    {BuildParam::order, {"order", "split", Unit::None, "winding order: split (half primary, secondary, auxiliary, half primary) or simple (primary, secondary, auxiliary)", Rule::Choice, "split simple"}, &BuildParameters::order},
    {BuildParam::tape_mm, {"tape_mm", "0.05", Unit::Millimetre, "thickness of one layer of insulating tape", Rule::NonNegative}, &BuildParameters::tape_mm},
    {BuildParam::tapes_between, {"tapes_between", "1", Unit::None, "layers of tape after each winding", Rule::Layers}, &BuildParameters::tapes_between},
    {BuildParam::leakage_pct, {"leakage_pct", "auto", Unit::Percent, "leakage inductance, share of Lp; auto: from the winding stack", Rule::Share, "auto"}, &BuildParameters::leakage_pct},
    {BuildParam::pollution_degree, {"pollution_degree", "2", Unit::None, "pollution degree of the insulation's surroundings (IEC 62368-1)", Rule::Choice, "1 2 3"}, &BuildParameters::pollution_degree},
    {BuildParam::material_group, {"material_group", "IIIb", Unit::None, "material group of the bobbin and tape by tracking index (IEC 62368-1)", Rule::Choice, "I II IIIa IIIb"}, &BuildParameters::material_group},
    {BuildParam::temp_ambient_c, {"temp_ambient_c", "40", Unit::DegreeCelsius, "ambient temperature around the transformer", Rule::Temperature}, &BuildParameters::temp_ambient_c},
    {BuildParam::temp_rise_max_c, {"temp_rise_max_c", "45", Unit::DegreeCelsius, "temperature rise allowed", Rule::Positive}, &BuildParameters::temp_rise_max_c},
    {BuildParam::rds_on_ohm, {"rds_on_ohm", "4", Unit::Ohm, "switch on-resistance, hot", Rule::NonNegative}, &BuildParameters::rds_on_ohm},
    {BuildParam::coss_pf, {"coss_pf", "30", Unit::Picofarad, "capacitance at the drain (the switch's output capacitance and the primary winding's own), charged again at each turn-on", Rule::NonNegative}, &BuildParameters::coss_pf},
    {BuildParam::vf_bridge_v, {"vf_bridge_v", "0.9", Unit::Volt, "forward drop of one bridge diode", Rule::NonNegative}, &BuildParameters::vf_bridge_v},
    {BuildParam::ripple_mv, {"ripple_mv", "100", Unit::Millivolt, "output voltage ripple allowed, peak to peak", Rule::Positive}, &BuildParameters::ripple_mv},
    {BuildParam::esr_mohm, {"esr_mohm", "10", Unit::Milliohm, "equivalent series resistance of one output capacitor", Rule::NonNegative}, &BuildParameters::esr_mohm},
    {BuildParam::cout_max_count, {"cout_max_count", "3", Unit::None, "most output capacitors in parallel", Rule::Count}, &BuildParameters::cout_max_count},
    {BuildParam::aux_ma, {"aux_ma", "3", Unit::Milliampere, "mean current the auxiliary winding supplies to the controller", Rule::NonNegative}, &BuildParameters::aux_ma},
    {BuildParam::loss_material, {"loss_material", "N49", Unit::None, "core_loss: ferrite grade from the parts library", Rule::PartName}, &BuildParameters::loss_material},
    {BuildParam::loss_f_khz, {"loss_f_khz", "100", Unit::Kilohertz, "core_loss: frequency of the flux", Rule::Positive}, &BuildParameters::loss_f_khz},
    {BuildParam::loss_duty_rise, {"loss_duty_rise", "0.3", Unit::None, "core_loss: share of the period the flux rises in; -1 with loss_duty_fall -1: a sine", Rule::Duty}, &BuildParameters::loss_duty_rise},
    {BuildParam::loss_duty_fall, {"loss_duty_fall", "0.3", Unit::None, "core_loss: share of the period the flux falls in; the rest it stays flat", Rule::Duty}, &BuildParameters::loss_duty_fall},
    {BuildParam::loss_bpk_mt, {"loss_bpk_mt", "100", Unit::Millitesla, "core_loss: peak of the AC flux density, half its swing", Rule::Positive}, &BuildParameters::loss_bpk_mt},
    {BuildParam::loss_hdc_a_m, {"loss_hdc_a_m", "15", Unit::AmperePerMetre, "core_loss: DC bias field in the ferrite (MagNet's rows hold small negative ones)", Rule::Signed}, &BuildParameters::loss_hdc_a_m},
    {BuildParam::loss_temp_c, {"loss_temp_c", "70", Unit::DegreeCelsius, "core_loss: temperature of the core", Rule::Temperature}, &BuildParameters::loss_temp_c},
    {BuildParam::explore_cores, {"explore_cores", "all", Unit::None, "cores explore designs on: all of the parts library, or names separated by commas", Rule::NameList}, &BuildParameters::explore_cores},
    {BuildParam::explore_materials, {"explore_materials", "all", Unit::None, "ferrite grades explore designs with: all of the parts library, or names separated by commas", Rule::NameList}, &BuildParameters::explore_materials},
    {BuildParam::explore_vor_v, {"explore_vor_v", "60:100:5", Unit::Volt, "reflected voltages explore designs at, from:to:step", Rule::Range}, &BuildParameters::explore_vor_v},
    {BuildParam::explore_f_khz, {"explore_f_khz", "40:100:10", Unit::Kilohertz, "switching frequencies explore designs at, from:to:step; those above f_max_khz are left out", Rule::Range}, &BuildParameters::explore_f_khz},
}};
// clang-format on

namespace build_table {
// Whether each member holds what its rule reads: a name's text, a number
// (optional when the rule takes a word), a whole number, or a choice, two
// words for a bool.
constexpr bool MembersHoldTheirRules() {
  for (const BuildParamInfo& row : kBuildParamTable) {
    const Setting& s = row.setting;
    const std::size_t held = row.member.index();
    switch (KindOf(s.rule)) {
      case RuleKind::Name:
      case RuleKind::Text:
        if (held != 0) return false;
        break;
      case RuleKind::Choice:
        if (held == 4 ? WordAt(s, 1).empty() || !WordAt(s, 2).empty() : held < 5) return false;
        break;
      case RuleKind::Number:
      case RuleKind::Whole:
        if (s.words.empty() ? held != 1 && held != 3 : held != 2) return false;
        break;
    }
  }
  return true;
}

static_assert(setting_rows::InKeyOrder(kBuildParamTable),
              "one row per build parameter, in the order of enum BuildParam");
static_assert(setting_rows::UniqueNames(kBuildParamTable), "each build parameter has a name of its own");
static_assert(setting_rows::UnitsMatchNames(kBuildParamTable), "each unit is the one its parameter's name ends in");
static_assert(setting_rows::RulesKeepTheirForms(kBuildParamTable), "each default has the form of its rule");
static_assert(MembersHoldTheirRules(), "each member holds what its rule reads");
}  // namespace build_table

constexpr const Setting& Info(BuildParam p) { return kBuildParamTable[static_cast<std::size_t>(p)].setting; }
std::optional<BuildParam> FindBuildParam(std::string_view name);

inline std::string BuildParameters::Text(BuildParam p, NumberFormat format) const {
  return WriteSetting(Info(p), Get(p), format);
}

}  // namespace psr::magnetics
