// explore's answer and its merge: one JSON line per front member, in order
// of core volume, then estimated loss, then candidate number (when no
// candidate passes, the best failing ones by the snap ranking), then the
// summary line. Shards' answers merge into the answer of one run: the
// front of the shards' fronts is the front of all their candidates, and the
// best failing of the shards' best are the best of all, so the lines are
// taken as they were written and only the choice among them is made again.
// Every figure is chosen on as its text reads back, so a run and a merge of
// texts choose alike.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "explore_space.hpp"
#include "number_format.hpp"
#include "result.hpp"

namespace psr::app {

// The failing candidates shown when none passes.
inline constexpr std::size_t kFailingShown = 3;

// Why a candidate was not built, in the summary's order: the area product
// (before any design), its design on the core's Ae, its snap, the window
// (before the build), the build.
inline constexpr std::array<std::string_view, 5> kPruneReasons = {"area_product", "design_stops", "snap_stops",
                                                                  "window", "build_stops"};

// What a candidate is chosen on. Passing: the front's three figures;
// failing: the snap ranking's failed safety and other checks and the worst
// violation, then the volume.
struct Standing {
  std::size_t number = 0;
  bool passes = false;
  double loss_mw = 0;
  double volume_mm3 = 0;
  double temp_rise_c = 0;
  int failed_safety = 0;
  int failed_other = 0;
  double worst_pct = 0;
};

// a is no worse than b in loss, volume and temperature rise, and better in one.
bool Dominates(const Standing& a, const Standing& b);

// The positions in all of the front's members among the passing, in order
// of volume, loss and number; when none passes, the kFailingShown best
// failing by the snap ranking (then the number).
std::vector<std::size_t> Chosen(const std::vector<Standing>& all);

// The counts of the candidates explored.
struct ExploreSummary {
  std::size_t candidates = 0;  // in the whole space
  CandidateRange explored{1, 0};
  std::array<std::size_t, kPruneReasons.size()> pruned{};
  std::size_t built = 0;
  std::size_t passed = 0;
};

// A line of the answer (without its line break) and what it is chosen on.
struct ExploreLine {
  Standing standing;
  std::string json;
};

struct ExploreAnswer {
  std::vector<ExploreLine> lines;  // as Chosen orders them
  ExploreSummary summary;
};

// The lines, then the summary line: the counts, the front's size, the
// failing shown, and the front's members best by loss and by volume.
std::string AnswerText(const ExploreAnswer& answer);

// The answer as a table's rows, the header first: each member's figures,
// the best by loss and by volume marked, or each failing one's failed
// checks; and the summary as one sentence.
std::vector<std::vector<std::string>> AnswerRows(const ExploreAnswer& answer);
std::string SummarySentence(const ExploreAnswer& answer);

// An answer as AnswerText wrote it, its figures read in the format; or why
// it is none.
Result<ExploreAnswer> ReadAnswer(std::string_view text, NumberFormat format);

// The answers of shards of one space, merged into the answer of one run
// over their candidates; or why not (other spaces, ranges that overlap or
// leave a gap).
Result<ExploreAnswer> Merged(std::vector<ExploreAnswer> shards);

// A figure as its text in the format reads back: the value the answer
// holds. Not finite: infinity, written as an empty text.
double AsWritten(double x, NumberFormat format);
std::string WrittenText(double x, NumberFormat format);

}  // namespace psr::app
