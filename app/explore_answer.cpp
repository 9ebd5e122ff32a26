#include "explore_answer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

#include <nlohmann/json.hpp>

#include "answer_json.hpp"
#include "extended.hpp"
#include "number_to_text.hpp"
#include "text_to_number.hpp"

namespace psr::app {
namespace {

using Json = nlohmann::ordered_json;

auto FrontOrder(const Standing& s) { return std::tuple(s.volume_mm3, s.loss_mw, s.number); }
auto FailingOrder(const Standing& s) {
  return std::tuple(s.failed_safety, s.failed_other, s.worst_pct, s.volume_mm3, s.number);
}

double ReadFigure(std::string_view text, NumberFormat format) {
  if (text.empty()) return std::numeric_limits<double>::infinity();
  const std::optional<Extended> read = ParseDecimal(text, format);
  if (!read) return std::numeric_limits<double>::quiet_NaN();
  unsigned flags = 0;
  return ExtToDouble(*read, flags);
}

std::optional<std::size_t> ReadCount(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(std::stoull(text));
}

// The line's standing from its entries, or nothing when one is missing.
std::optional<Standing> StandingOf(const Json& line, NumberFormat format) {
  Standing s;
  const auto text = [&](const char* name) -> std::optional<std::string> {
    if (!line.contains(name) || !line[name].is_string()) return std::nullopt;
    return line[name].get<std::string>();
  };
  const std::optional<std::size_t> number = line.contains("candidate") ? ReadCount(line["candidate"]) : std::nullopt;
  const std::optional<std::string> passes = text("passes");
  const std::optional<std::string> volume = text("volume_mm3");
  if (!number || !passes || !volume) return std::nullopt;
  s.number = *number;
  s.passes = *passes == "yes";
  s.volume_mm3 = ReadFigure(*volume, format);
  if (s.passes) {
    const std::optional<std::string> loss = text("loss_mw");
    const std::optional<std::string> rise = text("temp_rise_c");
    if (!loss || !rise) return std::nullopt;
    s.loss_mw = ReadFigure(*loss, format);
    s.temp_rise_c = ReadFigure(*rise, format);
    return s;
  }
  const std::optional<std::size_t> safety =
      line.contains("failed_safety") ? ReadCount(line["failed_safety"]) : std::nullopt;
  const std::optional<std::size_t> other =
      line.contains("failed_other") ? ReadCount(line["failed_other"]) : std::nullopt;
  const std::optional<std::string> worst = text("worst_violation_pct");
  if (!safety || !other || !worst) return std::nullopt;
  s.failed_safety = static_cast<int>(*safety);
  s.failed_other = static_cast<int>(*other);
  s.worst_pct = ReadFigure(*worst, format);
  return s;
}

Json SummaryJson(const ExploreAnswer& answer) {
  const ExploreSummary& s = answer.summary;
  Json pruned = Json::object();
  for (std::size_t k = 0; k < kPruneReasons.size(); ++k)
    pruned[std::string(kPruneReasons[k])] = std::to_string(s.pruned[k]);
  std::size_t front = 0;
  const ExploreLine* by_loss = nullptr;
  const ExploreLine* by_volume = nullptr;
  for (const ExploreLine& line : answer.lines) {
    if (!line.standing.passes) continue;
    ++front;
    const auto loss_order = [](const Standing& a) { return std::tuple(a.loss_mw, a.volume_mm3, a.number); };
    if (!by_loss || loss_order(line.standing) < loss_order(by_loss->standing)) by_loss = &line;
    if (!by_volume || FrontOrder(line.standing) < FrontOrder(by_volume->standing)) by_volume = &line;
  }
  const auto number = [](const ExploreLine* line) { return line ? std::to_string(line->standing.number) : ""; };
  return {{"summary",
           {{"candidates", std::to_string(s.candidates)},
            {"first", std::to_string(s.explored.first)},
            {"last", std::to_string(s.explored.last)},
            {"pruned", std::move(pruned)},
            {"built", std::to_string(s.built)},
            {"passed", std::to_string(s.passed)},
            {"front", std::to_string(front)},
            {"failing_shown", std::to_string(answer.lines.size() - front)},
            {"best_by_loss", number(by_loss)},
            {"best_by_volume", number(by_volume)}}}};
}

}  // namespace

bool Dominates(const Standing& a, const Standing& b) {
  const bool no_worse = a.loss_mw <= b.loss_mw && a.volume_mm3 <= b.volume_mm3 && a.temp_rise_c <= b.temp_rise_c;
  const bool better = a.loss_mw < b.loss_mw || a.volume_mm3 < b.volume_mm3 || a.temp_rise_c < b.temp_rise_c;
  return no_worse && better;
}

std::vector<std::size_t> Chosen(const std::vector<Standing>& all) {
  // 1. The passing in order of volume, loss and temperature rise: one that
  //    dominates another comes before it, so each is held against the
  //    members found so far (one dominated by a non-member is dominated by
  //    the member that dominates that one). Then the front's order.
  std::vector<std::size_t> passing;
  std::vector<std::size_t> failing;
  for (std::size_t k = 0; k < all.size(); ++k) (all[k].passes ? passing : failing).push_back(k);
  const auto by = [&all](auto order) {
    return [&all, order](std::size_t a, std::size_t b) { return order(all[a]) < order(all[b]); };
  };
  std::sort(passing.begin(), passing.end(),
            by([](const Standing& s) { return std::tuple(s.volume_mm3, s.loss_mw, s.temp_rise_c, s.number); }));
  std::vector<std::size_t> front;
  for (const std::size_t k : passing) {
    const bool dominated =
        std::any_of(front.begin(), front.end(), [&](std::size_t m) { return Dominates(all[m], all[k]); });
    if (!dominated) front.push_back(k);
  }
  std::sort(front.begin(), front.end(), by(FrontOrder));
  if (!front.empty()) return front;
  // 2. None passes: the best failing by the snap ranking.
  std::sort(failing.begin(), failing.end(), by(FailingOrder));
  if (failing.size() > kFailingShown) failing.resize(kFailingShown);
  return failing;
}

std::string AnswerText(const ExploreAnswer& answer) {
  std::string text;
  for (const ExploreLine& line : answer.lines) text.append(line.json).append("\n");
  return text.append(JsonLine(SummaryJson(answer))).append("\n");
}

std::vector<std::vector<std::string>> AnswerRows(const ExploreAnswer& answer) {
  const Json summary = SummaryJson(answer)["summary"];
  const std::string best_loss = summary["best_by_loss"].get<std::string>();
  const std::string best_volume = summary["best_by_volume"].get<std::string>();
  std::vector<std::vector<std::string>> rows;
  const bool front = !answer.lines.empty() && answer.lines.front().standing.passes;
  if (front) {
    rows.push_back({"#", "core", "material", "Vor V", "f kHz", "loss mW", "volume mm3", "rise degC", "eff %", "yield %",
                    "zNp", "zNs", "best"});
  } else {
    rows.push_back({"#", "core", "material", "Vor V", "f kHz", "volume mm3", "fails", "hints"});
  }
  for (const ExploreLine& line : answer.lines) {
    const Json j = Json::parse(line.json);
    const auto t = [&j](const char* name) { return j.contains(name) ? j[name].get<std::string>() : ""; };
    std::vector<std::string> row = {t("candidate"), t("core"), t("material"), t("vor_v"), t("f_khz")};
    if (front) {
      std::string best;
      if (t("candidate") == best_loss) best = "loss";
      if (t("candidate") == best_volume) best += best.empty() ? "volume" : ", volume";
      for (const char* name :
           {"loss_mw", "volume_mm3", "temp_rise_c", "efficiency_est_pct", "yield_pct", "zNp", "zNs"}) {
        row.push_back(t(name));
      }
      row.push_back(best);
    } else {
      const auto joined = [&j](const char* name) {
        std::string list;
        for (const Json& item : j[name]) list += (list.empty() ? "" : ", ") + item.get<std::string>();
        return list;
      };
      row.push_back(t("volume_mm3"));
      row.push_back(joined("fails"));
      row.push_back(joined("hints"));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string SummarySentence(const ExploreAnswer& answer) {
  const ExploreSummary& s = answer.summary;
  std::string pruned;
  for (std::size_t k = 0; k < kPruneReasons.size(); ++k) {
    pruned += (k == 0 ? "" : ", ") + std::to_string(s.pruned[k]) + " " + std::string(kPruneReasons[k]);
  }
  const std::size_t front = static_cast<std::size_t>(std::count_if(
      answer.lines.begin(), answer.lines.end(), [](const ExploreLine& line) { return line.standing.passes; }));
  std::string sentence = "candidates " + std::to_string(s.explored.first) + " to " + std::to_string(s.explored.last) +
                         " of " + std::to_string(s.candidates) + ": pruned " + pruned + "; built " +
                         std::to_string(s.built) + ", passed " + std::to_string(s.passed) + ", front " +
                         std::to_string(front);
  if (front == 0) sentence += answer.lines.empty() ? "; none passes" : "; none passes, the best failing shown";
  return sentence + "\n";
}

Result<ExploreAnswer> ReadAnswer(std::string_view text, NumberFormat format) {
  ExploreAnswer answer;
  bool summary_read = false;
  std::size_t line_number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++line_number;
    const std::string where = "line " + std::to_string(line_number);
    if (summary_read) return Error{where + ": a line after the summary"};
    const Json json = Json::parse(line, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return Error{where + ": not a JSON object"};
    if (!json.contains("summary")) {
      const std::optional<Standing> standing = StandingOf(json, format);
      if (!standing) return Error{where + ": not a candidate of explore's answer"};
      answer.lines.push_back({*standing, std::string(line)});
      continue;
    }
    const Json& s = json["summary"];
    ExploreSummary& sum = answer.summary;
    const auto count = [&s](const char* name) {
      return s.is_object() && s.contains(name) ? ReadCount(s[name]) : std::nullopt;
    };
    const std::optional<std::size_t> candidates = count("candidates"), first = count("first"), last = count("last"),
                                     built = count("built"), passed = count("passed");
    if (!candidates || !first || !last || !built || !passed || !s.contains("pruned")) {
      return Error{where + ": a summary without its counts"};
    }
    sum.candidates = *candidates;
    sum.explored = {*first, *last};
    sum.built = *built;
    sum.passed = *passed;
    for (std::size_t k = 0; k < kPruneReasons.size(); ++k) {
      const std::string reason(kPruneReasons[k]);
      const std::optional<std::size_t> n = s["pruned"].contains(reason) ? ReadCount(s["pruned"][reason]) : std::nullopt;
      if (!n) return Error{where + ": a summary without the count pruned for " + reason};
      sum.pruned[k] = *n;
    }
    summary_read = true;
  }
  if (!summary_read) return Error{"no summary line: not explore's answer, or cut short"};
  return answer;
}

Result<ExploreAnswer> Merged(std::vector<ExploreAnswer> shards) {
  if (shards.empty()) return Error{"no answer to merge"};
  std::sort(shards.begin(), shards.end(), [](const ExploreAnswer& a, const ExploreAnswer& b) {
    return a.summary.explored.first < b.summary.explored.first;
  });
  ExploreAnswer merged;
  merged.summary.candidates = shards.front().summary.candidates;
  merged.summary.explored = {shards.front().summary.explored.first, shards.front().summary.explored.first - 1};
  std::vector<ExploreLine> all;
  for (ExploreAnswer& shard : shards) {
    const ExploreSummary& s = shard.summary;
    if (s.candidates != merged.summary.candidates) return Error{"the answers explore spaces of different sizes"};
    if (s.explored.first != merged.summary.explored.last + 1) {
      return Error{"the answers' candidates " + std::to_string(s.explored.first) + " to " +
                   std::to_string(s.explored.last) + " do not follow candidate " +
                   std::to_string(merged.summary.explored.last)};
    }
    merged.summary.explored.last = s.explored.last;
    for (std::size_t k = 0; k < kPruneReasons.size(); ++k) merged.summary.pruned[k] += s.pruned[k];
    merged.summary.built += s.built;
    merged.summary.passed += s.passed;
    for (ExploreLine& line : shard.lines) all.push_back(std::move(line));
  }
  std::vector<Standing> standings;
  for (const ExploreLine& line : all) standings.push_back(line.standing);
  for (const std::size_t k : Chosen(standings)) merged.lines.push_back(std::move(all[k]));
  return merged;
}

double AsWritten(double x, NumberFormat format) { return ReadFigure(WrittenText(x, format), format); }

std::string WrittenText(double x, NumberFormat format) { return std::isfinite(x) ? FloatToStr(x, format) : ""; }

}  // namespace psr::app
