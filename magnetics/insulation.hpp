// The insulation between the primary side and the secondary, to IEC 62368-1:
// the working voltage across it, the creepage and clearance that basic and
// reinforced insulation need, which of the two the construction reaches,
// the electric strength (hi-pot) test the standard gives for that and the
// mains, and what would make it reinforced.
//
// 1. Working voltage (5.4.1.8.1). Between two windings it is the highest
//    voltage between any two of their points (c), with the supply at the
//    rated voltage or the one within the rated range that gives the highest
//    (f): the design's highest mains voltage is taken, which with a +10 %
//    design margin on a 240 V rating overstates it, on the safe side. The
//    secondary is accessible and so taken as earthed (a); the primary
//    circuit hangs on the mains, whose neutral is earthed, and its return
//    follows the lower line through the bridge,
//    v_ret = min(v_L, 0): mean -Vm/pi, mean square Vm^2/4. The drain end of
//    the primary is the winding's highest point: v_d = 0 in tON, VB + Vor in
//    tDM, then ringing about VB with amplitude up to Vor (taken undamped,
//    mean square VB^2 + Vor^2/2). The two are of unrelated frequencies, so
//    the r.m.s. working voltage is sqrt(Vm^2/4 + <v_d^2> - 2 (Vm/pi) <v_d>);
//    the recurring peak is VB + Vclamp, the leakage spike's crest.
// 2. Creepage: the basic figure for the r.m.s. working voltage, pollution
//    degree and material group (Table 17, the row at or above), twice that
//    for reinforced insulation. Clearance: the larger of the figure for the
//    required withstand voltage (the mains transient or the peak, whichever
//    is higher) and, above 30 kHz, the figure for the peak (Table 11).
// 3. Construction. A triple-insulated secondary certified as reinforced
//    insulation is reinforced by itself. Otherwise the enamel is functional
//    only: reinforced takes at least three layers of tape between the
//    windings and margins whose path, across both windings' margins (2 x
//    margin), meets the reinforced creepage and clearance; one layer of tape
//    and the basic distances make basic insulation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace psr::magnetics {

enum class MaterialGroup : std::uint8_t { I, II, IIIa, IIIb };  // in the order of the words of material_group
enum class InsulationGrade { Functional, Basic, Reinforced };

// The rows read from data/insulation_iec62368.json, each table in rising
// order of its voltage.
struct InsulationTables {
  struct CreepageRow {
    double v_rms;
    double group_i_mm, group_ii_mm, group_iii_mm;  // basic, pollution degree 2
  };
  struct TransientRow {
    double mains_max_vrms;
    double transient_v;
  };
  struct ClearanceRow {
    double voltage_v;  // required withstand voltage, or peak voltage above 30 kHz
    double basic_mm, reinforced_mm;
  };
  struct StrengthRow {
    double mains_max_vrms;
    double basic_vrms, reinforced_vrms;
  };
  int pollution_degree = 2;  // the creepage rows' pollution degree
  std::vector<CreepageRow> creepage;
  std::vector<TransientRow> transients;
  std::vector<ClearanceRow> clearance_transient;
  std::vector<ClearanceRow> clearance_above_30khz;
  std::vector<StrengthRow> electric_strength;
  int reinforced_tape_layers = 3;
};

struct InsulationInputs {
  // The working voltage, at the highest mains voltage.
  double mains_max_vrms;
  double vb_v;     // bulk voltage there
  double vor_v;    // reflected voltage
  double clamp_v;  // clamp voltage above the bulk
  double period_s, t_on_s, t_dm_s;
  // The construction.
  bool secondary_tiw;
  int tapes_between;
  double margin_mm;
  // The environment.
  int pollution_degree = 2;
  MaterialGroup group = MaterialGroup::IIIb;
};

// What makes the construction reinforced: a triple-insulated secondary, or
// at least tapes_between layers of tape with margins of at least margin_mm.
struct InsulationFix {
  int tapes_between;
  double margin_mm;  // rounded up to 0.1 mm
};

struct Insulation {
  std::string reason;  // set when a figure has no row in the tables; the rest is then empty
  double working_peak_v = 0;
  double working_rms_v = 0;
  double creepage_basic_mm = 0, creepage_reinforced_mm = 0;
  double clearance_basic_mm = 0, clearance_reinforced_mm = 0;
  double margin_path_mm = 0;  // 2 x margin: the creepage and clearance the margins give
  InsulationGrade reached = InsulationGrade::Functional;
  double hipot_vrms = 0;             // the test for the grade reached and the mains; 0 for functional insulation
  std::optional<InsulationFix> fix;  // when not reinforced: besides secondary_wire=tiw, which always fixes it
};

Insulation InsulationOf(const InsulationInputs& in, const InsulationTables& tables);

// The name the winding specification gives the grade.
const char* GradeName(InsulationGrade grade);

}  // namespace psr::magnetics
