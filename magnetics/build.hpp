// The transformer built from a verified design on one core of the parts
// library: grade, air gap, wire and strands of each winding, the fit in the
// window, copper (over each winding's harmonics) and core losses with the
// temperature rise, the leakage from the winding stack and the clamp, the
// output capacitor bank, the efficiency estimate at the line where it is
// lowest, the insulation to IEC 62368-1, and what the transformer maker is
// given. The windings, their losses and the temperature are worked out at
// the constant-current point and the valley of the bulk voltage at low line,
// where the currents are highest; the insulation at high line, where the
// working voltage is.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "build_parameters.hpp"
#include "insulation.hpp"
#include "number_format.hpp"
#include "output_capacitor_bank.hpp"
#include "parts.hpp"
#include "settings.hpp"

namespace psr::magnetics {

// The most turns a winding may have, as the snap search's cap.
inline constexpr int kMostTurns = 100000;

// The constant-current point at one bulk voltage.
struct OperatingPoint {
  double vb_v;
  double ipk_a;
  double period_s, t_on_s, t_dm_s;
};

// What the build takes from the verified design.
struct DesignFigures {
  double np, ns, nf;  // turns of the primary, secondary and auxiliary windings
  double lp_h;        // primary inductance
  // The constant-current point in the valley of the bulk voltage at low line.
  double ipk_a;              // primary peak current there
  double vb_min_v;           // that valley voltage
  double period_s;           // switching period there
  double t_on_s;             // on-time there
  double t_dm_s;             // demagnetisation time there
  OperatingPoint high_line;  // the same at the bulk voltage of the highest mains voltage
  double mains_max_vrms;     // that mains voltage
  double vo_v, io_a, vf_v;
  double vor_v;                 // reflected voltage
  double clamp_ratio;           // clamp voltage over reflected voltage
  double ae_mm2;                // the effective area the design was made for (the field Ae)
  double efficiency_pct;        // the efficiency the design was sized on
  double lp_tol_pct;            // tolerance of the primary inductance, +-
  double rs_ohm;                // sense resistor
  double rup_kohm, rdown_kohm;  // feedback divider fitted
  double vdd_v;                 // the controller's supply voltage

  OperatingPoint LowLine() const { return {vb_min_v, ipk_a, period_s, t_on_s, t_dm_s}; }
};

// One winding as it is wound.
struct Winding {
  std::string name;  // P1, P2 (primary halves), P (whole primary), S, A
  int turns;
  const Wire* wire;
  double overall_mm;  // outer diameter of one strand
  int strands;
  int turns_per_layer;
  int layers;
  // The layers Dowell's factor takes: its own, half of them for the
  // secondary between the primary's halves (its field reverses in its middle).
  double field_layers;
  double porosity;   // copper width over the usable breadth in its fullest layer
  double height_mm;  // the height its layers take in the window
  bool starts_left;
  bool finishes_left;
  int tapes_after;
  double irms_a, ipk_a;
  double rdc_mohm;         // at 100 degC
  double dowell;           // AC over DC resistance at the switching frequency (the fundamental's)
  double harmonic_factor;  // the loss over Rdc Irms^2, summed over the current's harmonics
  double rac_mohm;         // Rdc harmonic_factor: the resistance the RMS current sees
  double loss_mw;          // summed over the harmonics (Rac Irms^2)
};

enum class BuildVerdict { Pass, Fail, NotComputed };
// What to change so that a failed check passes: a field or parameter named
// as in words, the relation its new value must keep ("<=", ">=", "="), and
// the value, a number or a word (secondary_wire = tiw, core = E25/13/7).
struct BuildHint {
  std::string change;
  std::string relation;
  Value value;
};
struct BuildCheck {
  std::string name;  // fill, ku, gap, temp_rise, insulation, output_cap, efficiency
  BuildVerdict verdict;
  double value;
  double limit;
  std::string unit;
  bool safety;
  // Why not computed; for a failed check without a hint, why none is given;
  // empty otherwise.
  std::string reason;
  std::optional<BuildHint> hint;
};

// The core's loss at one line.
struct CoreLossLine {
  std::string line;  // "low line" or "high line"
  double pv_kw_per_m3;
  double mw;
  bool in_range;  // within the grade's measured range (Steinmetz: its fitted frequencies)
};

struct LossTerm {
  std::string name;  // copper, core, clamp, output_diode, sense_resistor, switch, switch_turn_on, controller, bridge
  double mw;
};

struct Clamp {
  double voltage_v;
  double leakage_uh;
  bool leakage_from_stack;  // leakage_pct auto: worked out from the winding stack
  double power_mw;
  double resistor_kohm;
  double capacitor_nf;
};

// The output capacitor bank of equal capacitors of esr_mohm each.
struct OutputCapacitor {
  double esr_mohm;
  OutputBank bank;
};

// A part's voltage rating on the bill: the sign-off's check of it set its
// rating (a number), or auto chose it from the stock list.
struct PartRating {
  std::string part;  // switch, output_diode, supply_diode
  std::string kind;  // schottky, fast_recovery, switch; empty for a number set
  double rating_v;
};

// A core that core=auto did not choose, and why.
struct CoreVerdict {
  std::string core;
  std::string why;
};

struct BuildReport {
  std::string reason;  // set when nothing could be built; the rest is then empty
  const Core* core = nullptr;
  const Material* material = nullptr;
  std::vector<std::string> notes;
  double design_ae_mm2 = 0;  // the field Ae the design started from
  double switching_khz = 0;
  double gap_mm = 0;
  double gap_min_mm = 0, gap_max_mm = 0;  // the gap check's limits
  double fringing = 1;                    // fringing factor at the reported gap
  double gap_lp_h = 0;                    // the inductance that gap gives back
  double al_nh = 0;
  double al_tol_pct = 0;
  double flux_swing_mt = 0;  // peak flux density of the primary's current on this core
  double skin_depth_mm = 0;
  std::vector<Winding> windings;  // in winding order
  double winding_height_mm = 0;
  double fill_pct = 0;
  double ku_pct = 0;
  // The core's loss: the grade's model ("measured" or "steinmetz"), the
  // temperature it was taken at (a measured grade's own; Steinmetz's fit at
  // 100 degC), and at each line.
  std::string core_loss_model;
  double core_temp_c = 0;
  std::vector<CoreLossLine> core_losses;
  // Copper at low line and the core loss that drives the rise (Steinmetz:
  // low line's; measured: the larger of the two lines').
  double transformer_loss_mw = 0;
  double temp_rise_c = 0;
  double hot_spot_c = 0;
  Clamp clamp{};
  OutputCapacitor output_cap{};
  // The efficiency estimate at the line where it is lowest: its loss terms,
  // the bulk voltage there, the voltage the switch turns on at.
  std::vector<LossTerm> losses;
  std::string estimate_line;  // "low line" or "high line"
  double estimate_vb_v = 0;
  double turn_on_v = 0;
  double input_power_w = 0;
  double efficiency_est_pct = 0;
  Insulation insulation;
  std::vector<BuildCheck> checks;  // fill, ku, gap, temp_rise, insulation, output_cap, efficiency
  // For the transformer maker.
  double lp_uh = 0;
  double lp_tol_pct = 0;
  double lp_test_khz = 0;
  double leakage_max_uh = 0;
  double hipot_vrms = 0;  // for the insulation reached; 0 where it is functional only
  // The board side: the stock resistors as the design has them, and the
  // parts' voltage ratings (the application adds them from the sign-off).
  double rs_ohm = 0;
  double rup_kohm = 0;
  double rdown_kohm = 0;
  std::vector<PartRating> ratings;
  // core=auto: whether a core on which every check passes was found, and
  // the cores nearest the chosen one that were not chosen, with why.
  bool chosen_by_auto = false;
  bool auto_found_passing = false;
  std::vector<CoreVerdict> not_chosen;
};

// The engineering tables the build reads besides the parts library.
struct BuildTables {
  const PartsLibrary& library;
  const InsulationTables& insulation;
};

// Builds the transformer for the design on the named core (p.core) of the
// library, with the hints of the checks that fail; the numbers in its notes
// and reasons are written in the format. A parameter that names a part the
// library does not hold (core=auto, which designs again on every core, is
// the application's), or a design figure that is not a positive finite
// number, leaves only the reason.
BuildReport Build(const DesignFigures& design, const BuildParameters& p, const BuildTables& tables,
                  NumberFormat format = {});

// The build on that core and grade without the hints (what core=auto tries
// on each core), or only the reason.
BuildReport BuildOn(const DesignFigures& design, const BuildParameters& p, const BuildTables& tables, const Core& core,
                    const Material& material, NumberFormat format);

// The part of that name, or nullptr; material "first" is the library's first.
const Core* FindCore(const PartsLibrary& library, const std::string& name);
const Material* FindMaterial(const PartsLibrary& library, const std::string& name);

// The inductance the core gives with the gap, mm, and the fringing factor at
// that gap: what the maker measures.
double InductanceWithGap_h(const Core& core, const Material& material, double np, double gap_mm);
double FringingFactor(const Core& core, double gap_mm);

}  // namespace psr::magnetics
