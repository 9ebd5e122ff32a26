// Designs after snap as psr-calc builds them, worked out by the sign-off
// rules as tests/magnetics/model.py (snapped) takes them: the design
// figures the build tests start from.
#pragma once

#include <cmath>

#include "build.hpp"
#include "efficiency_estimate.hpp"
#include "engineering_tables.hpp"
#include "parts_library.hpp"

namespace psr::magnetics {

// A design after snap: the constant-current point at the valley voltage of
// the bulk capacitor (2 uF/W, 47 Hz, 3 ms conduction) at the lowest mains
// (90 V), and at the peak of the highest (264 V), with the peak current
// Vthoc / Rs plus the delay's overshoot (10 ns after the line compensation)
// and T = 2 tDM; the controller's supply at 14 V.
struct Snap {
  double np, ns, nf, lp_mh, rs_ohm, vo_v, io_a, vf_v, efficiency_pct, ae_mm2;
};

// The constant-current point of the design at a bulk voltage.
inline OperatingPoint OperatingPointAt(const DesignFigures& d, double vb_v) {
  const double ipk = 0.75 / d.rs_ohm + (vb_v * ((100 * 1e-9) * (1 - 90.0 / 100))) / d.lp_h;
  const double t_dm = (d.lp_h * ipk) / d.vor_v;
  return {vb_v, ipk, 2.0 * t_dm, (d.lp_h * ipk) / vb_v, t_dm};
}

inline DesignFigures SnappedDesign(const Snap& s) {
  const double sqrt2 = std::sqrt(2.0);
  const double p_in = (s.vo_v * s.io_a) / (s.efficiency_pct / 100);
  const double c = 2e-6 * p_in;
  const double vb_pk = sqrt2 * 90.0;
  DesignFigures f{};
  f.np = s.np;
  f.ns = s.ns;
  f.nf = s.nf;
  f.lp_h = s.lp_mh * 1e-3;
  f.vo_v = s.vo_v;
  f.io_a = s.io_a;
  f.vf_v = s.vf_v;
  f.vor_v = (s.np / s.ns) * (s.vo_v + s.vf_v);
  f.rs_ohm = s.rs_ohm;
  f.vb_min_v = std::sqrt(vb_pk * vb_pk - ((2 * p_in) * (1 / (2 * 47.0) - 3.0 * 0.001)) / c);
  const OperatingPoint low = OperatingPointAt(f, f.vb_min_v);
  f.ipk_a = low.ipk_a;
  f.period_s = low.period_s;
  f.t_on_s = low.t_on_s;
  f.t_dm_s = low.t_dm_s;
  f.high_line = OperatingPointAt(f, sqrt2 * 264.0);
  f.mains_max_vrms = 264;
  f.clamp_ratio = 1.5;
  f.ae_mm2 = s.ae_mm2;
  f.efficiency_pct = s.efficiency_pct;
  f.lp_tol_pct = 10.0;
  f.rup_kohm = 110;
  f.rdown_kohm = 39.2;
  f.vdd_v = 14;
  return f;
}

// The calculator's defaults after design and snap (psr-calc design snap):
// 127/9/27 turns, 1.1 mH, 1.05 Ohm on the field Ae 27 mm2.
inline DesignFigures DefaultDesign() { return SnappedDesign({127, 9, 27, 1.1, 1.05, 5, 2.4, 0.1, 85, 27}); }

// 3.3 V 0.5 A (Vf 0.4, Vor 50, f 55 kHz, efficiency 70 %, Ae 17 mm2) after
// snap: 109/8/31 turns, 3 mH, 4.87 Ohm.
inline DesignFigures Snapped3V3Design() { return SnappedDesign({109, 8, 31, 3, 4.87, 3.3, 0.5, 0.4, 70, 17}); }

// The built-in parts library and insulation tables.
inline BuildTables Tables() { return {app::BuiltInPartsLibrary(), app::BuiltInInsulationTables()}; }

// The build on the core the defaults' tests name: the smallest core the old
// rule took (E20/10/5), on which the new rules' figures are read.
inline constexpr const char* kDefaultsCore = "E20/10/5";

}  // namespace psr::magnetics
