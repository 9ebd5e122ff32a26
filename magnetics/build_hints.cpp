#include "build_hints.hpp"

#include <functional>
#include <string>

#include "build_checks.hpp"
#include "hint_rules.hpp"
#include "losses.hpp"
#include "number_to_text.hpp"
#include "winding_fit.hpp"

namespace psr::magnetics {
namespace {

// Whether the check passes on the core with these parameters: the fit
// alone for fill and ku, the fit and the heat for temp_rise.
bool Passes(const std::string& check, const DesignFigures& d, const BuildParameters& p, const PartsLibrary& lib,
            const Core& core, const Material& material) {
  const Result<WindingFit> laid = FitWindings(d, p, lib, core, NumberFormat{});
  if (ErrorOf(laid)) return false;
  const WindingFit& fit = ValueOf(laid);
  if (check == "fill") return fit.unfit.empty() && fit.fill_pct <= p.fill_max_pct;
  if (check == "ku") return fit.ku_pct <= p.ku_max_pct;
  const BuiltTransformer t{&core, &material, fit.windings, LeakageOf(d, p, fit, core)};
  return HeatOf(d, p, t).rise_c <= p.temp_rise_max_c;
}

// j_a_mm2 within its rule's reach, else the smallest core of the library on
// which the same windings pass (not the core already built on).
std::optional<BuildHint> SearchedHint(const BuildCheck& c, const BuildReport& r, const DesignFigures& d,
                                      const BuildParameters& p, const PartsLibrary& lib) {
  const HintRule* rule = RuleFor(c.name);
  if (!rule) return std::nullopt;
  std::optional<BuildHint> hint = SearchHint(*rule, p.j_a_mm2, [&](double j) {
    BuildParameters with = p;
    with.j_a_mm2 = j;
    return Passes(c.name, d, with, lib, *r.core, *r.material);
  });
  if (hint) return hint;
  const Core* core = SmallestPassingCore(
      lib, [&](const Core& other) { return &other != r.core && Passes(c.name, d, p, lib, other, *r.material); });
  if (core) return BuildHint{"core", "=", core->name};
  return std::nullopt;
}

// The primary turns whose gap lies within the limits: at least the fewest
// while the gap is too short, at most the most while it is too long.
std::optional<BuildHint> GapHint(const BuildCheck& c, const BuildReport& r, const DesignFigures& d) {
  const std::optional<TurnsRange> turns = TurnsForGap(*r.core, *r.material, d.lp_h, r.gap_min_mm, r.gap_max_mm);
  if (!turns) return std::nullopt;
  if (c.value < r.gap_min_mm) return BuildHint{"zNp", ">=", static_cast<double>(turns->np_min)};
  return BuildHint{"zNp", "<=", static_cast<double>(turns->np_max)};
}

// A triple-insulated secondary is reinforced by itself; with three layers of
// tape already, the margins that give the path do it too, where they leave
// the former some breadth to wind on.
std::optional<BuildHint> InsulationHint(const BuildReport& r, const BuildParameters& p, NumberFormat format,
                                        std::string& alternative) {
  std::optional<InsulationFix> fix = r.insulation.fix;
  if (fix && !(r.core->breadth_mm - 2 * fix->margin_mm > 0)) fix.reset();
  if (fix && p.tapes_between >= fix->tapes_between) return BuildHint{"margin_mm", ">=", fix->margin_mm};
  if (fix) {
    alternative = "or tapes_between >= " + std::to_string(fix->tapes_between) +
                  " and margin_mm >= " + FloatToStr(fix->margin_mm, format);
  }
  return BuildHint{"secondary_wire", "=", std::string("tiw")};
}

}  // namespace

void AddHints(BuildReport& r, const DesignFigures& d, const BuildParameters& p, const BuildTables& tables,
              NumberFormat format) {
  for (BuildCheck& c : r.checks) {
    if (c.verdict != BuildVerdict::Fail || c.hint || !c.reason.empty()) continue;
    if (c.name == "gap") {
      c.hint = GapHint(c, r, d);
    } else if (c.name == "insulation") {
      c.hint = InsulationHint(r, p, format, c.reason);
    } else {
      c.hint = SearchedHint(c, r, d, p, tables.library);
    }
    if (!c.hint) c.reason = kNoFixInRange;
  }
}

}  // namespace psr::magnetics
