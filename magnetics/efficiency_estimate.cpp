#include "efficiency_estimate.hpp"

#include <cmath>
#include <span>

#include "winding.hpp"

namespace psr::magnetics {

WindingAc WindingAcOf(const Winding& w) { return {w.rdc_mohm / 1000, w.wire->diameter_mm, w.porosity, w.field_layers}; }

std::vector<HarmonicLoss> WindingLosses(const DesignFigures& d, const BuiltTransformer& t, double aux_ma,
                                        const OperatingPoint& op) {
  const double is_pk = op.ipk_a * (d.np / d.ns);
  const double ia_pk = (2 * ((aux_ma / 1000) * op.period_s)) / op.t_dm_s;
  const double skin_mm = SkinDepth_mm(1 / op.period_s);
  std::vector<HarmonicLoss> losses;
  for (const Winding& w : t.windings) {
    const bool primary = w.name.front() == 'P';
    const RampPulse current = primary ? RampPulse{op.period_s, op.t_on_s, 0, op.ipk_a}
                                      : RampPulse{op.period_s, op.t_dm_s, w.name == "S" ? is_pk : ia_pk, 0};
    losses.push_back(HarmonicCopperLoss(current, WindingAcOf(w), skin_mm));
  }
  return losses;
}

CoreLossFigure CoreLossAt(const DesignFigures& d, const BuiltTransformer& t, const OperatingPoint& op, double core_c) {
  const double swing_t = (d.lp_h * op.ipk_a) / (d.np * (t.core->ae_mm2 * 1e-6));
  const double f_khz = (1 / op.period_s) / 1000;
  const Material& m = *t.material;
  unsigned outside = 0;
  if (m.measured) {
    // 1. The flyback's waveform on its bias, by the measured tables.
    const double d_on = op.t_on_s / op.period_s;
    const double d_dm = op.t_dm_s / op.period_s;
    const FlybackFlux w = FlybackSegments(d_on, d_dm);
    const double h_a_per_m = FerriteBiasField_a_per_m(FlybackDcFlux_t(swing_t, d_on, d_dm), m.mu_i);
    const CoreLoss loss =
        MeasuredCoreLoss(*m.measured->model, *m.measured->grade, std::span(w.segments.data(), w.count), f_khz * 1000,
                         swing_t / 2, h_a_per_m, core_c);
    if ((loss.outside & kInvalidPoint) == 0) {
      return {loss.pv_kw_per_m3 * (t.core->ve_mm3 / 1000), loss.pv_kw_per_m3, loss.in_range, loss.outside};
    }
    outside = kInvalidPoint;
  }
  // 2. Steinmetz at half the swing.
  const Steinmetz& s = m.steinmetz;
  if (f_khz < s.f_min_khz || f_khz > s.f_max_khz) outside = outside | kOutsideFrequency;
  const double mw = CoreLoss_mw(*t.core, s, f_khz, swing_t * 1000);
  return {mw, mw / (t.core->ve_mm3 / 1000), outside == 0, outside};
}

EfficiencyEstimate EstimateAt(const DesignFigures& d, const BuiltTransformer& t, const LossParameters& p,
                              const OperatingPoint& op) {
  EfficiencyEstimate e;
  e.point = op;
  const double f_hz = 1 / op.period_s;
  // 1. Each winding's copper over the harmonics of its current.
  e.windings = WindingLosses(d, t, p.aux_ma, op);
  double copper_mw = 0;
  for (const HarmonicLoss& h : e.windings) copper_mw = copper_mw + h.loss_w * 1000;
  // 2. The core at this point's swing, the clamp, the output diode, the
  //    primary's conduction in the sense resistor and the switch.
  const double clamp_v = d.clamp_ratio * d.vor_v;
  const double ip_rms2 = (op.ipk_a * op.ipk_a) * ((op.t_on_s / op.period_s) / 3);
  e.turn_on_v = TurnOnVoltage_v(op.vb_v, d.vor_v, p.turn_on);
  e.core = CoreLossAt(d, t, op, p.core_c);
  e.losses = {
      {"copper", copper_mw},
      {"core", e.core.mw},
      {"clamp", ClampLoss_w(t.leakage_h, op.ipk_a, f_hz, clamp_v, d.vor_v) * 1000},
      {"output_diode", (d.vf_v * d.io_a) * 1000},
      {"sense_resistor", (d.rs_ohm * ip_rms2) * 1000},
      {"switch", (p.rds_on_ohm * ip_rms2) * 1000},
      {"switch_turn_on", TurnOnLoss_w(p.capacitance_pf, e.turn_on_v, f_hz) * 1000},
      {"controller", ControllerSupplyLoss_w(p.aux_ma, p.vdd_v) * 1000},
  };
  // 3. The bridge: its two diodes carry the mean input current Pin / VB,
  //    solved together with Pin.
  double others_mw = 0;
  for (const LossTerm& l : e.losses) others_mw = others_mw + l.mw;
  const double bridge_share = (2 * p.vf_bridge_v) / op.vb_v;
  if (!(bridge_share < 1)) {
    e.reason = "the bridge's drop is not below half the bulk voltage";
    return e;
  }
  const double po_w = d.vo_v * d.io_a;
  const double pin_w = (po_w + others_mw / 1000) / (1 - bridge_share);
  e.losses.push_back({"bridge", (bridge_share * pin_w) * 1000});
  double total_mw = 0;
  for (const LossTerm& l : e.losses) total_mw = total_mw + l.mw;
  e.input_power_w = po_w + total_mw / 1000;
  e.efficiency_pct = (po_w / e.input_power_w) * 100;
  return e;
}

const EfficiencyEstimate& LowerEstimate(const EfficiencyEstimate& a, const EfficiencyEstimate& b) {
  if (!a.reason.empty()) return a;
  return !b.reason.empty() || b.efficiency_pct < a.efficiency_pct ? b : a;
}

EfficiencyEstimate LowestEstimate(const DesignFigures& d, const BuiltTransformer& t, const LossParameters& p,
                                  const std::vector<OperatingPoint>& points) {
  EfficiencyEstimate lowest = EstimateAt(d, t, p, points.front());
  for (std::size_t k = 1; k < points.size() && lowest.reason.empty(); ++k) {
    EfficiencyEstimate e = EstimateAt(d, t, p, points[k]);
    if (&LowerEstimate(lowest, e) == &e) lowest = std::move(e);
  }
  return lowest;
}

}  // namespace psr::magnetics
