#include "winding_fit.hpp"

#include <cmath>

#include "number_to_text.hpp"
#include "winding.hpp"

namespace psr::magnetics {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct WindingPlan {
  const char* name;
  int turns;
  WireKind kind;
  double irms_a, ipk_a;
  std::optional<GivenWire> given;  // the design's wire, else the build chooses it
};

// 1. The currents at the constant-current point, low line, in the winding
//    order: the primary a ramp over tON (split in two halves around the
//    rest), the secondary and the auxiliary, which delivers its mean current
//    as a triangle, falling over tDM.
std::vector<WindingPlan> PlanOf(const DesignFigures& d, const BuildParameters& p) {
  const double duty_on = d.t_on_s / d.period_s;
  const double duty_dm = d.t_dm_s / d.period_s;
  const double is_pk = d.ipk_a * (d.np / d.ns);
  const double ia_pk = (2 * ((p.aux_ma / 1000) * d.period_s)) / d.t_dm_s;
  const double ip_rms = d.ipk_a * std::sqrt(duty_on / 3);
  const int np = static_cast<int>(d.np);
  const int nf = static_cast<int>(d.nf);
  const WireKind secondary_kind = p.secondary_tiw ? WireKind::TripleInsulated : WireKind::Enamel;
  const bool split = p.order == WindingOrder::Split && np >= 2;
  const int first_half = (np + 1) / 2;
  const GivenWires& given = p.given_wires;
  std::vector<WindingPlan> plan;
  plan.push_back({split ? "P1" : "P", split ? first_half : np, WireKind::Enamel, ip_rms, d.ipk_a, given.primary});
  plan.push_back({"S", static_cast<int>(d.ns), secondary_kind, is_pk * std::sqrt(duty_dm / 3), is_pk, given.secondary});
  if (nf > 0) plan.push_back({"A", nf, WireKind::Enamel, ia_pk * std::sqrt(duty_dm / 3), ia_pk, given.auxiliary});
  if (split) plan.push_back({"P2", np - first_half, WireKind::Enamel, ip_rms, d.ipk_a, given.primary});
  return plan;
}

}  // namespace

Done CanHold(const DesignFigures& d, const BuildParameters& p, const Core& core, NumberFormat format) {
  const double usable_mm = core.breadth_mm - 2 * p.margin_mm;
  if (!(usable_mm > 0)) return Error{"the margins leave no winding breadth"};
  const double thinnest_mm2 = (kPi * (p.wire_min_mm * p.wire_min_mm)) / 4;
  double copper_mm2 = 0;
  double height_mm = 0;
  for (const WindingPlan& w : PlanOf(d, p)) {
    const double needed_mm2 = w.irms_a / p.j_a_mm2;
    const double area_mm2 = (needed_mm2 > thinnest_mm2 ? needed_mm2 : thinnest_mm2) * w.turns;
    copper_mm2 = copper_mm2 + area_mm2;
    height_mm = height_mm + (((4 / kPi) * area_mm2) / usable_mm + p.tapes_between * p.tape_mm);
  }
  const double ku_pct = (copper_mm2 / core.aw_mm2) * 100;
  if (ku_pct > p.ku_max_pct) {
    return Error{"its window is too small: the windings' copper alone is " + FloatToStr(ku_pct, format) +
                 " % of it, above ku_max_pct"};
  }
  const double fill_pct = (height_mm / core.height_mm) * 100;
  if (fill_pct > p.fill_max_pct) {
    return Error{"its bobbin is too low: the windings packed without a gap fill " + FloatToStr(fill_pct, format) +
                 " % of it, above fill_max_pct"};
  }
  return Done();
}

Done CanHoldAtAll(const SpecificationDemand& demand, const BuildParameters& p, const Core& core, NumberFormat format) {
  const double usable_mm = core.breadth_mm - 2 * p.margin_mm;
  if (!(usable_mm > 0)) return Error{"the margins leave no winding breadth"};
  // 1. The secondary's least ampere-turns, then its copper at j_a_mm2.
  const double flux_wb = (demand.flux_limit_mt / 1000) * (core.ae_mm2 * 1e-6);
  const double ampere_turns = ((2 * demand.po_w) / (demand.f_max_hz * flux_wb)) * std::sqrt(1 / (3 * demand.kt));
  const double copper_mm2 = ampere_turns / p.j_a_mm2;
  // 2. Its share of the window, and the height it takes packed.
  const double ku_pct = (copper_mm2 / core.aw_mm2) * 100;
  if (ku_pct > p.ku_max_pct) {
    return Error{"its area product is too small: the secondary's copper alone is " + FloatToStr(ku_pct, format) +
                 " % of the window, above ku_max_pct"};
  }
  const double fill_pct = ((((4 / kPi) * copper_mm2) / usable_mm) / core.height_mm) * 100;
  if (fill_pct > p.fill_max_pct) {
    return Error{"its bobbin is too small: the secondary packed without a gap fills " + FloatToStr(fill_pct, format) +
                 " % of it, above fill_max_pct"};
  }
  return Done();
}

Result<WindingFit> FitWindings(const DesignFigures& d, const BuildParameters& p, const PartsLibrary& lib,
                               const Core& core, NumberFormat format) {
  WindingFit fit;
  fit.skin_depth_mm = SkinDepth_mm(1 / d.period_s);
  fit.usable_breadth_mm = core.breadth_mm - 2 * p.margin_mm;
  const double usable_mm = fit.usable_breadth_mm > 0 ? fit.usable_breadth_mm : 0;
  if (!(fit.usable_breadth_mm > 0)) fit.unfit = "the margins leave no winding breadth";
  double copper_area_mm2 = 0;
  // 2. Each winding's wire (the design's, else one for j_a_mm2), its
  //    layers and its DC resistance.
  const std::vector<WindingPlan> plan = PlanOf(d, p);
  const bool split = plan.front().name == std::string("P1");
  for (const WindingPlan& w : plan) {
    if (w.given) fit.given.push_back(w.name);
    const std::optional<WireChoice> choice =
        w.given ? WireChoice{w.given->wire, w.given->strands}
                : ChooseWire(lib.wires, w.kind, w.irms_a / p.j_a_mm2, fit.skin_depth_mm, p.wire_min_mm);
    if (!choice) {
      return Error{std::string("winding ") + w.name + ": the parts library has no " +
                   (w.kind == WireKind::Enamel ? "enamelled" : "triple-insulated") + " wire of at least " +
                   FloatToStr(p.wire_min_mm, format) + " mm for " + FloatToStr(w.irms_a, format) + " A at " +
                   FloatToStr(p.j_a_mm2, format) + " A/mm2"};
    }
    const Wire& wire = *choice->wire;
    const Layout lay = LayWinding(w.turns, choice->strands, wire, usable_mm);
    if (lay.turns_per_layer == 0 && fit.unfit.empty()) {
      fit.unfit = std::string("winding ") + w.name + ": one turn of " + std::to_string(choice->strands) +
                  " strands is wider than the winding breadth";
    }
    Winding out{};
    out.name = w.name;
    out.turns = w.turns;
    out.wire = &wire;
    out.overall_mm = OverallDiameter_mm(wire);
    out.strands = choice->strands;
    out.turns_per_layer = lay.turns_per_layer;
    out.layers = lay.layers;
    // Between the primary's halves the secondary's field runs from the
    // first half's ampere-turns to the second's, through 0 in its middle.
    out.field_layers = split && w.name == std::string("S") ? lay.layers / 2.0 : lay.layers;
    out.porosity = lay.porosity;
    out.height_mm = lay.height_mm;
    out.starts_left = true;
    out.finishes_left = lay.layers % 2 == 0;
    out.tapes_after = p.tapes_between;
    out.irms_a = w.irms_a;
    out.ipk_a = w.ipk_a;
    out.rdc_mohm = DcResistance_ohm(w.turns, choice->strands, wire.diameter_mm, core.mlt_mm) * 1000;
    out.dowell = DowellFactor(wire.diameter_mm, fit.skin_depth_mm, lay.porosity, out.field_layers);
    copper_area_mm2 =
        copper_area_mm2 + ((w.turns * choice->strands) * ((kPi * (wire.diameter_mm * wire.diameter_mm)) / 4));
    fit.height_mm = fit.height_mm + (lay.height_mm + p.tapes_between * p.tape_mm);
    fit.windings.push_back(out);
  }
  // 3. The fit: the height the windings and tapes take, the copper's share.
  fit.fill_pct = (fit.height_mm / core.height_mm) * 100;
  fit.ku_pct = (copper_area_mm2 / core.aw_mm2) * 100;
  return fit;
}

}  // namespace psr::magnetics
