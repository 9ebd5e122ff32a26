#include "snap.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "e_series.hpp"
#include "number_to_text.hpp"
#include "operations.hpp"
#include "text_to_number.hpp"

namespace psr::signoff {
namespace {

using F = Field;

// No winding of a switch-mode transformer has more turns; the search also
// counts turns one by one, which needs exact whole numbers.
constexpr double kMaxTurns = 100000;
// Decimal exponents beyond any double's, refused when a text is rounded.
constexpr double kMaxExponent = 100000;
// Errors that differ by less than this step, in percent, do not decide the ranking.
constexpr double kErrorStepPct = 0.5;

// The design results that snap starts from.
struct Ideal {
  double n, ns, nf, rdown_kohm;
  std::string lp_text;  // zLp, rounded
};

double PositiveOrThrow(const FieldSet& fields, const Readings& in, F f) {
  const double x = in(f);
  if (!(x > 0)) {
    throw NotComputed{"'" + std::string(Name(f)) + "' is " + fields.ReadText(f) +
                      ", not positive: snap needs the design results (run design first)"};
  }
  return x;
}

Ideal ReadIdeal(const FieldSet& fields, const Readings& in, const Parameters& p) {
  Ideal ideal{};
  ideal.n = PositiveOrThrow(fields, in, F::n);
  ideal.ns = PositiveOrThrow(fields, in, F::Ns);
  ideal.nf = in(F::Nf);
  if (!(ideal.nf >= 0)) throw NotComputed{"'Nf' is " + fields.ReadText(F::Nf) + ", negative"};
  for (const auto& [field, turns] : {std::pair{F::Ns, ideal.ns}, std::pair{F::Nf, ideal.nf},
                                     std::pair{F::Np, ideal.n * (ideal.ns + 2)}}) {
    if (!(turns <= kMaxTurns)) {
      throw NotComputed{"'" + std::string(Name(field)) + "' asks for more than 100000 turns"};
    }
  }
  const double lp = PositiveOrThrow(fields, in, F::Lp);
  // The rounded text is digits and a power of ten, without a separator.
  const NumberFormat format = fields.Format();
  const std::optional<std::string> rounded =
      RoundSignificant(FloatToStr(lp, format), static_cast<int>(p[Param::lp_digits]), format.decimal_separator);
  const std::optional<Extended> rounded_lp = rounded ? ParseDecimal(*rounded, '.') : std::nullopt;
  if (!rounded_lp) throw NotComputed{"'Lp' is " + fields.ReadText(F::Lp) + ", which cannot be rounded"};
  unsigned flags = 0;
  ideal.lp_text = FloatToStr(ExtToDouble(*rounded_lp, flags), format);
  const double rdown = PositiveOrThrow(fields, in, F::Rdown);
  const std::optional<double> stock_rdown = SeriesNearest(static_cast<int>(p[Param::series]), rdown);
  if (!stock_rdown) throw NotComputed{"'Rdown' lies outside 1e-30 ... 1e30, where no series value is sought"};
  ideal.rdown_kohm = *stock_rdown;
  return ideal;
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
    const double n_vdd = std::ceil((p[Param::vdd_off_v] + p[Param::vf_aux_v]) * ns /
                                   (vo * p[Param::cc_vo_min_pct] / 100 + vf));
    if (n_vdd > std::ceil(t) && n_vdd <= kMaxTurns) nf.insert(static_cast<int>(n_vdd));
  } catch (const NotComputed&) {
    // Without Vo or Vf there is no supply rule; the verification drops these candidates anyway.
  }
  return nf;
}

std::vector<Turns> CandidateTurns(const Readings& in, const Parameters& p, const Ideal& ideal) {
  std::vector<Turns> turns;
  const int ns_last = static_cast<int>(std::ceil(ideal.ns)) + 1;
  for (int ns = std::max(1, static_cast<int>(std::floor(ideal.ns)) - 1); ns <= ns_last; ++ns) {
    const double np_ideal = ideal.n * ns;
    const int np_last = static_cast<int>(std::ceil(np_ideal)) + 1;
    const std::set<int> nfs = AuxiliaryTurns(in, p, ideal, ns);
    for (int np = std::max(1, static_cast<int>(std::floor(np_ideal)) - 1); np <= np_last; ++np) {
      for (int nf : nfs) turns.push_back({np, ns, nf});
    }
  }
  return turns;
}

// The field set as it stands, in memory, to try a candidate on.
MemoryFieldSet Copy(const FieldSet& fields) {
  MemoryFieldSet copy(fields.Format());
  for (const FieldInfo& info : kFieldTable) copy.WriteText(info.field, fields.ReadText(info.field));
  return copy;
}

void WriteChoice(FieldSet& fields, const Turns& t, const std::string& lp_text, double rs, double rdown) {
  fields.WriteNumber(F::zNp, t.np);
  fields.WriteNumber(F::zNs, t.ns);
  fields.WriteNumber(F::zNf, t.nf);
  fields.WriteText(F::zLp, lp_text);
  fields.WriteNumber(F::zRs, rs);
  fields.WriteNumber(F::zRdown, rdown);
}

// The candidate verified and checked, or nothing when its verification
// stops or no stock Rup exists next to its zRup.
std::optional<SnapCandidate> Try(const FieldSet& fields, const Parameters& p, const Ideal& ideal, const Turns& t,
                                 double rs) {
  MemoryFieldSet trial = Copy(fields);
  WriteChoice(trial, t, ideal.lp_text, rs, ideal.rdown_kohm);
  if (RunVerification(trial)) return std::nullopt;
  const std::optional<Bracket> rup = SeriesBracket(static_cast<int>(p[Param::series]), trial.ReadNumber(F::zRup));
  if (!rup) return std::nullopt;

  // The neighbour with the smaller Vo error, the lower on a tie.
  auto vo_error = [](const CheckReport& r) {
    const std::optional<double>& v = r[static_cast<int>(CheckId::vo)].value;
    return v ? std::fabs(*v) : HUGE_VAL;
  };
  auto checks_with_rup = [&](double rup_kohm) {
    Parameters fitted = p;
    [[maybe_unused]] const std::optional<std::string> error = fitted.SetValue(Param::rup_kohm, rup_kohm, trial.Format());
    return EvaluateChecks(trial, std::nullopt, fitted);
  };
  CheckReport checks = checks_with_rup(rup->below);
  double rup_kohm = rup->below;
  if (rup->above != rup->below) {
    CheckReport above = checks_with_rup(rup->above);
    if (vo_error(above) < vo_error(checks)) {
      checks = std::move(above);
      rup_kohm = rup->above;
    }
  }

  SnapCandidate c;
  c.np = t.np;
  c.ns = t.ns;
  c.nf = t.nf;
  c.lp_mh = TextToDouble(ideal.lp_text, trial.Format());
  c.rs_ohm = rs;
  c.rdown_kohm = ideal.rdown_kohm;
  c.rup_kohm = rup_kohm;
  for (int k = 0; k < kVerificationResults; ++k) {
    c.verification[k] = trial.ReadText(static_cast<F>(static_cast<int>(F::zRup) + k));
  }
  c.checks = checks;
  const CheckResult& cc = checks[static_cast<int>(CheckId::cc_point)];
  const CheckResult& vo = checks[static_cast<int>(CheckId::vo)];
  const CheckResult& flux = checks[static_cast<int>(CheckId::flux)];
  c.cc_error_pct = cc.value;
  if (!cc.value) c.not_computed.emplace_back("cc_error_pct", cc.reason);
  c.vo_error_pct = vo.value;
  if (!vo.value) c.not_computed.emplace_back("vo_error_pct", vo.reason);
  if (flux.value) {
    // Beyond the double range for a limit near 0: no margin to show.
    const double margin_pct = (p[Param::b_max_g] - *flux.value) / p[Param::b_max_g] * 100;
    if (std::isfinite(margin_pct)) {
      c.flux_margin_pct = margin_pct;
    } else {
      c.not_computed.emplace_back("flux_margin_pct", "the flux margin is not finite (a zero divisor or an overflow)");
    }
  } else {
    c.not_computed.emplace_back("flux_margin_pct", flux.reason);
  }
  for (const CheckResult& r : checks) {
    if (r.verdict == Verdict::Fail || r.verdict == Verdict::NotComputed) c.failed.push_back(r.id);
  }
  return c;
}

// The ranking, smaller first: failed safety checks, other failed checks,
// the larger error in half-percent steps, the flux margin (larger first),
// the total turns, the distance from the intended reflected voltage, then
// the turns and the sense resistor themselves.
auto RankKey(const SnapCandidate& c, const Parameters& p, double vor, NumberFormat format) {
  int safety = 0;
  int other = 0;
  for (CheckId id : c.failed) ++(IsSafetyCheck(id) ? safety : other);
  const double error_steps = (c.cc_error_pct && c.vo_error_pct)
                                 ? std::floor(std::max(*c.cc_error_pct, std::fabs(*c.vo_error_pct)) / kErrorStepPct)
                                 : HUGE_VAL;
  const std::optional<double>& b = c.checks[static_cast<int>(CheckId::flux)].value;
  const double margin = b ? (p[Param::b_max_g] - *b) / p[Param::b_max_g] : -HUGE_VAL;
  const double zvor = TextToDouble(c.verification[static_cast<int>(F::zVor) - static_cast<int>(F::zRup)], format);
  // A Vor of 0 leaves no distance to rank by (NaN would break the sort).
  const double vor_distance = std::fabs(zvor - vor) / vor;
  return std::make_tuple(safety, other, error_steps, -margin, c.np + c.ns + c.nf,
                         std::isnan(vor_distance) ? HUGE_VAL : vor_distance, c.np, c.ns, c.nf, c.rs_ohm);
}

}  // namespace

std::optional<std::string> RoundSignificant(std::string_view text, int digits, char separator) {
  // Split "-d.dddE-x" into sign, digit string, and the exponent of the
  // digit string's first digit read as units.
  std::size_t k = 0;
  const bool negative = k < text.size() && text[k] == '-';
  if (negative) ++k;
  std::string all;
  int point = -1;
  for (; k < text.size() && text[k] != 'E'; ++k) {
    if (text[k] == separator && point < 0) {
      point = static_cast<int>(all.size());
    } else if (text[k] >= '0' && text[k] <= '9') {
      all += text[k];
    } else {
      return std::nullopt;
    }
  }
  if (all.empty()) return std::nullopt;
  int exponent = 0;
  if (k < text.size()) {
    const std::optional<Extended> e = ParseDecimal(text.substr(k + 1), '.');
    unsigned flags = 0;
    if (!e) return std::nullopt;
    const double e10 = ExtToDouble(*e, flags);
    if (!(std::fabs(e10) <= kMaxExponent)) return std::nullopt;
    exponent = static_cast<int>(e10);
  }
  if (point < 0) point = static_cast<int>(all.size());
  const std::size_t first = all.find_first_not_of('0');
  if (first == std::string::npos) return std::string("0");
  // The value is 0.<significant> * 10^scale.
  std::string significant = all.substr(first);
  int scale = point - static_cast<int>(first) + exponent;

  if (static_cast<int>(significant.size()) > digits) {
    const bool up = significant[digits] >= '5';
    significant.resize(digits);
    if (up) {
      int i = digits - 1;
      while (i >= 0 && significant[i] == '9') significant[i--] = '0';
      if (i >= 0) {
        ++significant[i];
      } else {
        significant.insert(significant.begin(), '1');
        significant.pop_back();
        ++scale;
      }
    }
  }
  // Written as an integer and a power of ten: digits * 10^(scale - count).
  std::string out = negative ? "-" : "";
  out += significant;
  out += 'E';
  out += std::to_string(scale - static_cast<int>(significant.size()));
  return out;
}

SnapReport RunSnap(FieldSet& fields, Parameters& p) {
  const Readings in(fields, std::nullopt);
  Ideal ideal;
  double vor = 0, vthoc = 0, kt = 0, io = 0;
  try {
    ideal = ReadIdeal(fields, in, p);
    vor = in(F::Vor);
    vthoc = in(F::Vthoc);
    kt = in(F::Kt);
    io = in(F::Io);
  } catch (const NotComputed& missing) {
    return {missing.reason, {}};
  }

  std::vector<SnapCandidate> candidates;
  const double eta_x = p.Fraction(Param::eta_x_pct);
  for (const Turns& t : CandidateTurns(in, p, ideal)) {
    // The sense resistor centred on the candidate's own turns ratio.
    const double n = static_cast<double>(t.np) / t.ns;
    const double rs_ideal = n * vthoc * eta_x / (2 * kt * io);
    const std::optional<Bracket> rs = SeriesBracket(static_cast<int>(p[Param::rs_series]), rs_ideal);
    if (!rs) continue;
    if (std::optional<SnapCandidate> c = Try(fields, p, ideal, t, rs->below)) candidates.push_back(std::move(*c));
    if (rs->above == rs->below) continue;
    if (std::optional<SnapCandidate> c = Try(fields, p, ideal, t, rs->above)) candidates.push_back(std::move(*c));
  }
  if (candidates.empty()) return {"no candidate passes the verification with a stock Rup", {}};

  const NumberFormat format = fields.Format();
  std::vector<std::pair<decltype(RankKey(candidates[0], p, vor, format)), std::size_t>> ranked;
  for (std::size_t k = 0; k < candidates.size(); ++k) ranked.emplace_back(RankKey(candidates[k], p, vor, format), k);
  std::sort(ranked.begin(), ranked.end());
  const std::size_t keep = std::min(candidates.size(), static_cast<std::size_t>(p[Param::keep]));
  std::vector<SnapCandidate> kept;
  for (std::size_t k = 0; k < keep; ++k) kept.push_back(std::move(candidates[ranked[k].second]));

  const SnapCandidate& best = kept.front();
  WriteChoice(fields, {best.np, best.ns, best.nf}, ideal.lp_text, best.rs_ohm, best.rdown_kohm);
  RunVerification(fields);
  [[maybe_unused]] const std::optional<std::string> error = p.SetValue(Param::rup_kohm, best.rup_kohm, fields.Format());

  return {"", std::move(kept)};
}

}  // namespace psr::signoff
