// Prints the build of the snapped defaults' design on every core of the
// built-in library in every grade, in both winding orders, and under a few
// parameter sets, as number texts: the windings with their harmonics'
// factors, the leakage, every loss term at the line the estimate takes,
// the insulation, the output bank and the checks with their hints. The
// check on aarch64 compares this output byte for byte with the x86-64 one.
#include <cstdio>
#include <string>

#include "build.hpp"
#include "build_json.hpp"
#include "engineering_tables.hpp"
#include "magnetics/design_fixture.hpp"
#include "number_to_text.hpp"
#include "parts_library.hpp"

namespace {

using namespace psr::magnetics;

std::string T(double x) { return psr::FloatToStr(x, psr::NumberFormat{}); }

void Print(const BuildReport& r) {
  if (!r.reason.empty()) {
    std::printf("reason %s\n", r.reason.c_str());
    return;
  }
  std::printf("core %s gap %s F %s AL %s B %s skin %s fill %s ku %s rise %s eta %s at %s von %s\n",
              r.core->name.c_str(), T(r.gap_mm).c_str(), T(r.fringing).c_str(), T(r.al_nh).c_str(),
              T(r.flux_swing_mt).c_str(), T(r.skin_depth_mm).c_str(), T(r.fill_pct).c_str(), T(r.ku_pct).c_str(),
              T(r.temp_rise_c).c_str(), T(r.efficiency_est_pct).c_str(), T(r.estimate_vb_v).c_str(),
              T(r.turn_on_v).c_str());
  for (const Winding& w : r.windings) {
    std::printf("  %s %d %s x%d %d/%d rdc %s dowell %s harmonics %s loss %s\n", w.name.c_str(), w.turns,
                w.wire->name.c_str(), w.strands, w.turns_per_layer, w.layers, T(w.rdc_mohm).c_str(),
                T(w.dowell).c_str(), T(w.harmonic_factor).c_str(), T(w.loss_mw).c_str());
  }
  for (const LossTerm& l : r.losses) std::printf("  loss %s %s\n", l.name.c_str(), T(l.mw).c_str());
  std::printf("  core loss %s at %s\n", r.core_loss_model.c_str(), T(r.core_temp_c).c_str());
  for (const CoreLossLine& c : r.core_losses) {
    std::printf("    %s %s kW/m3 %s mW %s\n", c.line.c_str(), T(c.pv_kw_per_m3).c_str(), T(c.mw).c_str(),
                c.in_range ? "inside" : "outside");
  }
  const OutputBank& bank = r.output_cap.bank;
  std::printf("  leakage %s clamp %s %s %s bank %d x %s uF %s A\n", T(r.clamp.leakage_uh).c_str(),
              T(r.clamp.power_mw).c_str(), T(r.clamp.resistor_kohm).c_str(), T(r.clamp.capacitor_nf).c_str(),
              bank.count, T(bank.capacitance_uf).c_str(), T(bank.ripple_current_a).c_str());
  const Insulation& ins = r.insulation;
  std::printf("  insulation %s rms %s peak %s creepage %s clearance %s hipot %s\n", GradeName(ins.reached),
              T(ins.working_rms_v).c_str(), T(ins.working_peak_v).c_str(), T(ins.creepage_reinforced_mm).c_str(),
              T(ins.clearance_reinforced_mm).c_str(), T(ins.hipot_vrms).c_str());
  for (const BuildCheck& c : r.checks) {
    std::printf("  check %s %s %s %s %s%s\n", c.name.c_str(), T(c.value).c_str(), T(c.limit).c_str(),
                std::string(psr::app::BuildVerdictName(c.verdict)).c_str(), c.reason.c_str(),
                c.hint ? (" hint " + c.hint->change + " " + c.hint->relation + " " +
                          psr::app::HintValueText(c.hint->value, psr::NumberFormat{}))
                             .c_str()
                       : "");
  }
}

}  // namespace

int main() {
  const PartsLibrary& lib = psr::app::BuiltInPartsLibrary();
  const BuildTables tables{lib, psr::app::BuiltInInsulationTables()};
  for (const Material& material : lib.materials) {
    for (const Core& core : lib.cores) {
      for (const WindingOrder order : {WindingOrder::Split, WindingOrder::Simple}) {
        BuildParameters p;
        p.core = core.name;
        p.material = material.name;
        p.order = order;
        Print(Build(DefaultDesign(), p, tables));
      }
    }
  }
  for (const double j : {3.0, 6.0, 12.0}) {
    BuildParameters p;
    p.core = "E25/13/7";
    p.j_a_mm2 = j;
    p.esr_mohm = 40;
    // An enamelled secondary behind three tapes and margins of 1, 2 and 4 mm.
    p.secondary_tiw = false;
    p.tapes_between = 3;
    p.margin_mm = j / 3;
    Print(Build(DefaultDesign(), p, tables));
  }
  return 0;
}
