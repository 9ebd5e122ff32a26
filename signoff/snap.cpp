#include "snap.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "candidate_parts.hpp"
#include "candidate_trial.hpp"
#include "e_series.hpp"
#include "errors.hpp"
#include "number_to_text.hpp"
#include "operations.hpp"
#include "significant_digits.hpp"

namespace psr::signoff {
namespace {

using F = Field;

// No winding of a switch-mode transformer has more turns; the search also
// counts turns one by one, which needs exact whole numbers.
constexpr double kMaxTurns = 100000;
// Errors that differ by less than this step, in percent, do not decide the ranking.
constexpr double kErrorStepPct = 0.5;

// The design results that snap starts from.
struct Ideal {
  double n, ns, nf, rdown_kohm;
};

// What a candidate's sense resistor and inductance follow from.
struct Controller {
  double vo_vf_v;  // Vo + Vf
  double vthoc_v, kt, io_a;
  double f_khz;     // the design frequency
  double vb_max_v;  // the bulk voltage at high line
  double vor_v;     // the reflected voltage asked for
};

double PositiveOrThrow(const FieldSet& fields, const Readings& in, F f,
                       std::string_view need = "snap needs the design results (run design first)") {
  const double x = in(f);
  if (!(x > 0)) {
    throw NotComputed{"'" + std::string(Name(f)) + "' is " + fields.ReadText(f) +
                      ", not positive: " + std::string(need)};
  }
  return x;
}

Ideal ReadIdeal(const FieldSet& fields, const Readings& in, const Parameters& p) {
  Ideal ideal{};
  ideal.n = PositiveOrThrow(fields, in, F::n);
  ideal.ns = PositiveOrThrow(fields, in, F::Ns);
  ideal.nf = in(F::Nf);
  if (!(ideal.nf >= 0)) throw NotComputed{"'Nf' is " + fields.ReadText(F::Nf) + ", negative"};
  const double widest = kWidestSearchLevel + 1;
  for (const auto& [field, turns] : {std::pair{F::Ns, ideal.ns}, std::pair{F::Nf, ideal.nf},
                                     std::pair{F::Np, ideal.n * (ideal.ns + widest) + widest}}) {
    if (!(turns <= kMaxTurns)) {
      throw NotComputed{"'" + std::string(Name(field)) + "' asks for more than 100000 turns"};
    }
  }
  const double rdown = PositiveOrThrow(fields, in, F::Rdown);
  const std::optional<double> stock_rdown = SeriesNearest(static_cast<int>(p[Param::series]), rdown);
  if (!stock_rdown) throw NotComputed{"'Rdown' lies outside 1e-30 ... 1e30, where no series value is sought"};
  ideal.rdown_kohm = *stock_rdown;
  return ideal;
}

Controller ReadController(const FieldSet& fields, const Readings& in) {
  return {Finite(in(F::Vo) + in(F::Vf), "Vo + Vf"),
          in(F::Vthoc),
          in(F::Kt),
          in(F::Io),
          PositiveOrThrow(fields, in, F::f, "snap needs the design frequency"),
          HighLinePeak_V(in),
          in(F::Vor)};
}

// The inductance of a candidate with turns ratio n and sense resistor rs, as
// the text for zLp. 1. The controller holds the period at Kt tDM at the CC
// point, tDM = L (Vthoc / Rs) / (n (Vo + Vf)): the L at which that period
// is the design frequency's, rounded to lp_digits. 2. At minimum load the
// on-time at high line and the demagnetisation time must stay above the
// controller's minimums; when the rounded L falls below the least that
// does, that least, rounded up, and the supply runs below the design
// frequency. Nothing when the figures give no positive inductance.
std::optional<std::string> CandidateInductance(const Controller& c, const Parameters& p, double n, double rs,
                                               NumberFormat format) {
  const int digits = static_cast<int>(p[Param::lp_digits]);
  const double reflected_v = n * c.vo_vf_v;
  std::optional<double> lp_mh =
      RoundedToDigits((reflected_v * rs) / (c.kt * c.vthoc_v * c.f_khz), digits, Rounding::HalfAwayFromZero);
  if (!lp_mh) return std::nullopt;
  const double ipk_min_a = ((c.vthoc_v / rs) * p[Param::ipk_min_pct]) / 100;
  const double on_h = (p[Param::t_on_min_us] * 1e-6 * c.vb_max_v) / ipk_min_a;
  const double demagnetise_h = (p[Param::t_dm_min_us] * 1e-6 * reflected_v) / ipk_min_a;
  // Beyond the double range, or rounded up past it, the least inductance has no number text.
  constexpr std::string_view kLeast = "the least inductance for the minimum on- and demagnetisation times";
  const double lp_min_mh = Finite(std::max(on_h, demagnetise_h) * 1000, kLeast);
  if (*lp_mh < lp_min_mh) lp_mh = RoundedToDigits(lp_min_mh, digits, Rounding::TowardPositive);
  if (!lp_mh) return std::nullopt;
  return FloatToStr(Finite(*lp_mh, kLeast), format);
}

struct Turns {
  int np, ns, nf;
};

// The auxiliary turns for Ns' secondary turns: the two next to the ideal
// ratio, and the fewest that keep the controller's supply above its
// undervoltage-off at the lowest constant-current output voltage.
std::set<int> AuxiliaryTurns(const Readings& in, const Parameters& p, const Ideal& ideal, int ns) {
  const double t = ideal.nf * ns / ideal.ns;
  if (!(t <= kMaxTurns)) return {};
  std::set<int> nf = {std::max(1, static_cast<int>(std::floor(t))), std::max(1, static_cast<int>(std::ceil(t)))};
  try {
    const double vo = in(F::Vo);
    const double vf = in(F::Vf);
    const double n_vdd =
        std::ceil((p[Param::vdd_off_v] + p[Param::vf_aux_v]) * ns / (vo * p[Param::cc_vo_min_pct] / 100 + vf));
    if (n_vdd > std::ceil(t) && n_vdd <= kMaxTurns) nf.insert(static_cast<int>(n_vdd));
  } catch (const NotComputed&) {
    // Without Vo or Vf there is no supply rule; the verification drops these candidates anyway.
  }
  return nf;
}

// The turns of search level k: Ns' and Np' up to k either side of the ideal.
std::vector<Turns> CandidateTurns(const Readings& in, const Parameters& p, const Ideal& ideal, int level) {
  std::vector<Turns> turns;
  const int ns_last = static_cast<int>(std::ceil(ideal.ns)) + level;
  for (int ns = std::max(1, static_cast<int>(std::floor(ideal.ns)) - level); ns <= ns_last; ++ns) {
    const double np_ideal = ideal.n * ns;
    const int np_last = static_cast<int>(std::ceil(np_ideal)) + level;
    const std::set<int> nfs = AuxiliaryTurns(in, p, ideal, ns);
    for (int np = std::max(1, static_cast<int>(std::floor(np_ideal)) - level); np <= np_last; ++np) {
      for (int nf : nfs) turns.push_back({np, ns, nf});
    }
  }
  return turns;
}

// The ranking, smaller first: failed safety checks, other failed checks,
// the worst violation of a limit, the larger error in half-percent steps,
// the total turns (the CC point is trimmed with Rs, and every turn costs
// copper, leakage and capacitance), the distance from the intended
// reflected voltage, the flux margin (larger first), then the turns and the
// sense resistor themselves.
auto RankKey(const SnapCandidate& c, double vor, double zvor) {
  int safety = 0;
  int other = 0;
  double worst_violation_pct = 0;  // a failed bulk has none; it counts as a safety failure
  for (CheckId id : c.failed) {
    ++(IsSafetyCheck(id) ? safety : other);
    worst_violation_pct = std::max(worst_violation_pct, ViolationPct(c.checks[static_cast<int>(id)]));
  }
  const double error_steps = (c.cc_error_pct && c.vo_error_pct)
                                 ? std::floor(std::max(*c.cc_error_pct, std::fabs(*c.vo_error_pct)) / kErrorStepPct)
                                 : HUGE_VAL;
  const CheckResult& flux = c.checks[static_cast<int>(CheckId::flux)];
  const double margin = flux.value && flux.limit ? (*flux.limit - *flux.value) / *flux.limit : -HUGE_VAL;
  // A Vor of 0 leaves no distance to rank by (NaN would break the sort).
  const double vor_distance = std::fabs(zvor - vor) / vor;
  return std::make_tuple(safety, other, worst_violation_pct, error_steps, c.np + c.ns + c.nf,
                         std::isnan(vor_distance) ? HUGE_VAL : vor_distance, -margin, c.np, c.ns, c.nf, c.rs_ohm);
}

// The candidates of each search level, each tried once: a wider level
// holds every candidate of the narrower ones.
class CandidateSearch {
 public:
  CandidateSearch(const FieldSet& fields, const Readings& in, const Parameters& p, const Ideal& ideal,
                  const Controller& controller)
      : format_(fields.Format()),
        in_(in),
        p_(p),
        ideal_(ideal),
        controller_(controller),
        trial_(fields, p),
        rs_series_(static_cast<int>(p[Param::rs_series])) {}

  // The indices into Tried() of the candidates of the level that verify.
  std::vector<std::size_t> Level(int level) {
    std::vector<std::size_t> found;
    const double eta_x = p_.Fraction(Param::eta_x_pct);
    const std::vector<Turns> turns = CandidateTurns(in_, p_, ideal_, level);
    tried_.reserve(2 * turns.size());  // at most two sense resistors each; no candidate moves
    for (const Turns& t : turns) {
      // The sense resistor centred on the candidate's own turns ratio.
      const double n = static_cast<double>(t.np) / t.ns;
      const double rs_ideal = n * controller_.vthoc_v * eta_x / (2 * controller_.kt * controller_.io_a);
      const std::optional<Bracket> rs = rs_series_.BracketOf(rs_ideal);
      if (!rs) continue;
      if (std::optional<std::size_t> k = TryOnce(t, n, rs->below)) found.push_back(*k);
      if (rs->above == rs->below) continue;
      if (std::optional<std::size_t> k = TryOnce(t, n, rs->above)) found.push_back(*k);
    }
    return found;
  }

  std::vector<TriedCandidate>& Tried() { return tried_; }

  // The texts of the verification results of a candidate taken from Tried().
  void WriteVerificationTexts(SnapCandidate& c) { trial_.WriteVerificationTexts(c); }

 private:
  std::optional<std::size_t> TryOnce(const Turns& t, double n, double rs) {
    const auto [at, is_new] = index_.try_emplace({t.np, t.ns, t.nf, rs}, std::nullopt);
    if (!is_new) return at->second;
    const std::optional<std::string>& lp_text = Inductance(t, n, rs);
    if (!lp_text) return std::nullopt;
    TriedCandidate& tried = tried_.emplace_back();
    SnapCandidate& c = tried.candidate;
    c.np = t.np;
    c.ns = t.ns;
    c.nf = t.nf;
    c.lp_mh = TextToDouble(*lp_text, format_);
    c.rs_ohm = rs;
    c.rdown_kohm = ideal_.rdown_kohm;
    if (!trial_.Try(tried)) {
      tried_.pop_back();
      return std::nullopt;
    }
    at->second = tried_.size() - 1;
    return at->second;
  }

  // The inductance's text for the turns ratio and the sense resistor, worked
  // out once for the auxiliary turns that share them.
  const std::optional<std::string>& Inductance(const Turns& t, double n, double rs) {
    const auto [at, is_new] = inductances_.try_emplace({t.np, t.ns, rs});
    if (is_new) at->second = CandidateInductance(controller_, p_, n, rs, format_);
    return at->second;
  }

  NumberFormat format_;
  const Readings& in_;
  const Parameters& p_;
  const Ideal& ideal_;
  const Controller& controller_;
  CandidateTrial trial_;
  SeriesValues rs_series_;
  std::vector<TriedCandidate> tried_;
  std::map<std::tuple<int, int, int, double>, std::optional<std::size_t>> index_;
  std::map<std::tuple<int, int, double>, std::optional<std::string>> inductances_;
};

// The levels of candidates searched and ranked, the best written into the
// fields and its stock Rup into p; throws NotComputed or a figure's
// Exception, before anything is written, when the search cannot go on.
SnapReport Search(FieldSet& fields, const Readings& in, Parameters& p, const Ideal& ideal,
                  const Controller& controller) {
  // Wider and wider until a level holds a candidate that passes every check.
  CandidateSearch search(fields, in, p, ideal, controller);
  std::vector<std::size_t> found;
  int level = 1;
  for (;; ++level) {
    found = search.Level(level);
    const bool passes = std::any_of(found.begin(), found.end(),
                                    [&](std::size_t k) { return search.Tried()[k].candidate.failed.empty(); });
    if (passes || level == kWidestSearchLevel) break;
  }
  if (found.empty()) return {"no candidate passes the verification with a stock Rup", level, {}};

  std::vector<TriedCandidate>& tried = search.Tried();
  std::vector<std::pair<decltype(RankKey(tried[0].candidate, 0.0, 0.0)), std::size_t>> ranked;
  for (std::size_t k : found) {
    // zVor as the ranking reads its text, which may overflow.
    if (!tried[k].zvor) throw EOverflow();
    ranked.emplace_back(RankKey(tried[k].candidate, controller.vor_v, *tried[k].zvor), k);
  }
  std::sort(ranked.begin(), ranked.end());
  const std::size_t keep = std::min(ranked.size(), static_cast<std::size_t>(p[Param::keep]));
  std::vector<SnapCandidate> kept;
  for (std::size_t k = 0; k < keep; ++k) {
    kept.push_back(std::move(tried[ranked[k].second].candidate));
    search.WriteVerificationTexts(kept.back());
  }
  const NumberFormat format = fields.Format();

  const SnapCandidate& best = kept.front();
  WriteCandidateFields(best, fields);
  RunVerification(fields);
  SetCandidateParameters(best, p, format);

  return {"", level, std::move(kept)};
}

}  // namespace

bool RanksBefore(const SnapCandidate& a, const SnapCandidate& b, double vor_v, NumberFormat format) {
  constexpr std::size_t kZVor = static_cast<std::size_t>(F::zVor) - static_cast<std::size_t>(F::zRup);
  const auto key_a = RankKey(a, vor_v, TextToDouble(a.verification[kZVor], format));
  const auto key_b = RankKey(b, vor_v, TextToDouble(b.verification[kZVor], format));
  return key_a < key_b;
}

SnapReport RunSnap(FieldSet& fields, Parameters& p) {
  const Readings in(fields, std::nullopt);
  try {
    const Ideal ideal = ReadIdeal(fields, in, p);
    const Controller controller = ReadController(fields, in);
    return Search(fields, in, p, ideal, controller);
  } catch (const NotComputed& missing) {
    return {missing.reason, 0, {}};
  } catch (const Exception& fault) {
    // Thrown before the search wrote anything: the fields and p stay as they were.
    return {"the search stopped at a figure beyond the double range (" + fault.Message() + ")", 0, {}};
  }
}

}  // namespace psr::signoff
