#include "build_session.hpp"

#include "checks.hpp"
#include "core_choice.hpp"
#include "engineering_tables.hpp"
#include "flux_limit.hpp"
#include "number_to_text.hpp"
#include "operating_point.hpp"

namespace psr::app {
namespace {

using F = Field;

magnetics::OperatingPoint PointOf(const signoff::SwitchingPeriod& s, double vb_v) {
  return {vb_v, s.peak_a, s.period_s, s.t_on_s, s.t_dm_s};
}

}  // namespace

Result<magnetics::DesignFigures> DesignFiguresOf(const FieldSet& fields, const std::optional<ChainStop>& stop,
                                                 const signoff::Parameters& p) {
  using signoff::Param;
  const signoff::Readings in(fields, stop);
  try {
    // The constant-current point at the valley voltage and at the bulk
    // voltage of the highest mains, as the checks take them:
    // Ipk(VB) = zIpeak + VB d / Lp, tDM = Lp Ipk / (zn (Vo + Vf)),
    // tON = Lp Ipk / VB, T = Kt tDM.
    const signoff::BulkVoltage bulk = signoff::BulkAt(in, p);
    const double vb_min = signoff::ValleyVoltage(bulk);
    const magnetics::OperatingPoint low = PointOf(signoff::SwitchingPeriodAt(in, p, vb_min), vb_min);
    magnetics::DesignFigures d{};
    d.np = in(F::zNp);
    d.ns = in(F::zNs);
    d.nf = in(F::zNf);
    d.lp_h = signoff::Inductance_H(in);
    d.ipk_a = low.ipk_a;
    d.vb_min_v = vb_min;
    d.period_s = signoff::Finite(low.period_s, "T");
    d.t_on_s = low.t_on_s;
    d.t_dm_s = low.t_dm_s;
    d.high_line = PointOf(signoff::SwitchingPeriodAt(in, p, bulk.vb_max_v), bulk.vb_max_v);
    d.mains_max_vrms = in(F::ACVmax);
    d.vo_v = in(F::Vo);
    d.io_a = in(F::Io);
    d.vf_v = in(F::Vf);
    d.vor_v = in(F::zVor);
    d.clamp_ratio = p[Param::clamp_ratio];
    d.ae_mm2 = in(F::Ae);
    d.efficiency_pct = in(F::efficiency);
    d.lp_tol_pct = p[Param::lp_tol_pct];
    d.rs_ohm = in(F::zRs);
    d.rup_kohm = signoff::RupInUse(in, p);
    d.rdown_kohm = in(F::zRdown);
    d.vdd_v = in(F::Vcc);
    return d;
  } catch (const signoff::NotComputed& missing) {
    return Error{missing.reason};
  }
}

signoff::AutoFigures AutosFor(const magnetics::BuildParameters& b, const magnetics::PartsLibrary& library) {
  signoff::AutoFigures autos;
  autos.stock = &BuiltInStockRatings();
  if (const magnetics::Material* grade = magnetics::FindMaterial(library, b.material)) {
    if (const std::optional<double> limit_mt = magnetics::SaturationLimit_mt(*grade)) {
      autos.saturation_limit_g = *limit_mt * kGaussPerMillitesla;
    }
  }
  return autos;
}

const magnetics::Core* CoreInUse(const magnetics::BuildParameters& b, const magnetics::PartsLibrary& library,
                                 const std::optional<magnetics::BuildReport>& last_build) {
  if (b.core != "auto") return magnetics::FindCore(library, b.core);
  if (last_build && last_build->reason.empty() && last_build->chosen_by_auto) return last_build->core;
  return nullptr;
}

CoreArea::CoreArea(FieldSet& fields, const magnetics::Core* core) : fields_(fields) {
  if (!core) return;
  typed_ = fields.ReadText(F::Ae);
  fields.WriteText(F::Ae, FloatToStr(core->ae_mm2, fields.Format()));
}

CoreArea::~CoreArea() {
  if (typed_) fields_.WriteText(F::Ae, *typed_);
}

std::optional<double> TypedAe(const FieldSet& fields) {
  const signoff::Readings in(fields, std::nullopt);
  if (!in.Has(F::Ae)) return std::nullopt;
  return in(F::Ae);
}

void AddRatings(magnetics::BuildReport& r, const FieldSet& fields, const std::optional<ChainStop>& stop,
                const signoff::Parameters& p) {
  using signoff::CheckId;
  const signoff::Readings in(fields, stop);
  for (const auto& [id, part] : {std::pair{CheckId::vds, "switch"}, std::pair{CheckId::vod, "output_diode"},
                                 std::pair{CheckId::vccd, "supply_diode"}}) {
    const signoff::CheckResult check = signoff::EvaluateCheck(id, in, p);
    const signoff::Param rating = signoff::CheckPart(id)->rating;
    if (check.stock) {
      r.ratings.push_back({part, signoff::KindName(check.stock->kind), check.stock->rating_v});
    } else if (!p.IsAuto(rating) && p[rating] > 0) {
      r.ratings.push_back({part, "", p[rating]});
    }
  }
}

BuildRun RunBuild(FieldSet& fields, signoff::Parameters& p, const magnetics::BuildParameters& b,
                  const magnetics::PartsLibrary& library) {
  p.SetAutos(AutosFor(b, library));
  const magnetics::BuildTables tables{library, BuiltInInsulationTables()};
  if (b.core == "auto") return ChooseCore(fields, p, b, tables);
  const std::optional<double> typed_ae = TypedAe(fields);
  const CoreArea area(fields, magnetics::FindCore(library, b.core));
  const std::optional<ChainStop> stop = RunVerification(fields);
  Result<magnetics::DesignFigures> figures = DesignFiguresOf(fields, stop, p);
  BuildRun run;
  if (Error* error = ErrorOf(figures)) {
    run.report.reason = std::move(error->message);
    return run;
  }
  magnetics::DesignFigures& d = ValueOf(figures);
  d.ae_mm2 = typed_ae.value_or(d.ae_mm2);
  run.report = magnetics::Build(d, b, tables, fields.Format());
  if (run.report.reason.empty()) AddRatings(run.report, fields, stop, p);
  return run;
}

}  // namespace psr::app
