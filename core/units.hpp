// The units of the fields, the settings and the reports, each spelled once
// for every place that writes it: psr-calc's plain ASCII (the texts of its
// answers, --help and the design files), the window's labels, and the
// page's symbols (µ, Ω, °C, turns).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "table_rows.hpp"

namespace psr {

// clang-format off
enum class Unit : std::uint8_t {
  None, Percent, Volt, VoltAc, Millivolt, Ampere, Milliampere, Hertz, Kilohertz, Second, Millisecond,
  Microsecond, Nanosecond, Microfarad, Picofarad, Gauss, Ohm, Milliohm, Kilohm, Millihenry, Millimetre, SquareMillimetre,
  AmperePerSquareMillimetre, DegreeCelsius, Turns, Millitesla, AmperePerMetre,
};
// clang-format on

struct UnitInfo {
  Unit unit;
  std::string_view plain;   // as psr-calc writes it
  std::string_view window;  // as the window's label writes it
  std::string_view page;    // as the page shows it
};

namespace unit_table {
// clang-format off
inline constexpr std::array kUnitTable = std::to_array<UnitInfo>({
    {Unit::None, "", "", ""},
    {Unit::Percent, "%", "%", "%"},
    {Unit::Volt, "V", "V", "V"},
    {Unit::VoltAc, "Vac", "Vac", "Vac"},
    {Unit::Millivolt, "mV", "mV", "mV"},
    {Unit::Ampere, "A", "A", "A"},
    {Unit::Milliampere, "mA", "mA", "mA"},
    {Unit::Hertz, "Hz", "Hz", "Hz"},
    {Unit::Kilohertz, "kHz", "KHz", "kHz"},
    {Unit::Second, "s", "s", "s"},
    {Unit::Millisecond, "ms", "ms", "ms"},
    {Unit::Microsecond, "us", "us", "µs"},
    {Unit::Nanosecond, "ns", "ns", "ns"},
    {Unit::Microfarad, "uF", "uF", "µF"},
    {Unit::Picofarad, "pF", "pF", "pF"},
    {Unit::Gauss, "G", "Ts", "G"},
    {Unit::Ohm, "Ohm", "Ω", "Ω"},
    {Unit::Milliohm, "mOhm", "mOhm", "mΩ"},
    {Unit::Kilohm, "kOhm", "KΩ", "kΩ"},
    {Unit::Millihenry, "mH", "mH", "mH"},
    {Unit::Millimetre, "mm", "mm", "mm"},
    {Unit::SquareMillimetre, "mm2", "mm²", "mm²"},
    {Unit::AmperePerSquareMillimetre, "A/mm2", "A/mm2", "A/mm²"},
    {Unit::DegreeCelsius, "degC", "degC", "°C"},
    {Unit::Turns, "turns", "T", "turns"},
    {Unit::Millitesla, "mT", "mT", "mT"},
    {Unit::AmperePerMetre, "A/m", "A/m", "A/m"},
});
// clang-format on

static_assert(table_rows::InKeyOrder(kUnitTable, &UnitInfo::unit), "one row per unit, in the order of enum Unit");
static_assert(table_rows::UniqueNames(kUnitTable, &UnitInfo::plain), "each unit has a plain spelling of its own");
static_assert(table_rows::UniqueNames(kUnitTable, &UnitInfo::page), "each unit has a symbol of its own on the page");
}  // namespace unit_table
using unit_table::kUnitTable;

constexpr const UnitInfo& Info(Unit u) { return kUnitTable[static_cast<std::size_t>(u)]; }
constexpr std::string_view PlainText(Unit u) { return Info(u).plain; }
constexpr std::string_view WindowText(Unit u) { return Info(u).window; }
constexpr std::string_view PageText(Unit u) { return Info(u).page; }

}  // namespace psr
