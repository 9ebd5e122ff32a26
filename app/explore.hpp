// The word explore: every candidate of the space (explore_space.hpp)
// designed on its own, as `design snap build check` does with core= that
// core, with the trial core=auto makes on each core (core_trial.hpp); what
// cannot pass pruned before its snap (the area product) or its build (the
// window), and counted with why; the front of what passes (explore_answer.hpp),
// whose members alone get the tolerance analysis, seeded by their
// candidate number. The candidates are shared among threads, each worked
// out alone into its own slot, so the answer's bytes never depend on the
// threads or on how the space was split into shards.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "explore_answer.hpp"
#include "fields.hpp"
#include "result.hpp"
#include "session.hpp"

namespace psr::app {

// Shard k of n of the space's candidates.
struct Shard {
  std::size_t k = 1;
  std::size_t n = 1;
};

struct ExploreRequest {
  signoff::Parameters parameters;
  magnetics::BuildParameters build;
  const magnetics::PartsLibrary* library = nullptr;  // nullptr: the built-in one
  // The words in front of each candidate's own (BaseWords).
  std::vector<std::string> words;
  Shard shard;
  unsigned threads = 1;
  // Called now and then with the candidates worked out and their count,
  // from the thread that worked the last of them out, one call at a time.
  std::function<void(std::size_t, std::size_t)> progress;
};

// The words that set what the words before explore set: the input panel's
// texts that are not the defaults', and the settings that are not, but for
// explore's own, core, material, mc_seed and rup_kohm, which each
// candidate sets or fits itself.
std::vector<std::string> BaseWords(const FieldSet& fields, const Reports& reports);

// The answer over the shard's candidates, the fields as the words left
// them; or why there is none (a list naming what the library does not
// hold, no frequency at or below f_max_khz, a shard beyond its count).
Result<ExploreAnswer> Explore(const FieldSet& fields, const ExploreRequest& request);

}  // namespace psr::app
