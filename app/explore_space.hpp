// The space explore designs over: the cores and grades its lists name (all
// of the parts library by default), the reflected voltages and switching
// frequencies of its ranges (those above f_max_khz left out), and the
// candidates numbered from 1 in one fixed order: core by core in order of
// volume (then name), within a core grade by grade in the library's order,
// within a grade Vor by Vor, within a Vor f by f. A shard is a contiguous
// range of those numbers.
#pragma once

#include <cstddef>
#include <vector>

#include "build.hpp"
#include "build_parameters.hpp"
#include "number_format.hpp"
#include "parameters.hpp"
#include "result.hpp"

namespace psr::app {

// The most candidates a space may hold: some seventeen minutes of one core
// at a millisecond each, and a shard's slots a few tens of megabytes.
inline constexpr std::size_t kMaxCandidates = 1'000'000;

struct Candidate {
  std::size_t number;  // from 1
  const magnetics::Core* core;
  const magnetics::Material* material;
  double vor_v;
  double f_khz;
};

struct ExploreSpace {
  std::vector<const magnetics::Core*> cores;
  std::vector<const magnetics::Material*> materials;
  std::vector<double> vor_v;
  std::vector<double> f_khz;

  std::size_t Count() const { return cores.size() * materials.size() * vor_v.size() * f_khz.size(); }
  // The candidate of that number, 1 to Count().
  Candidate At(std::size_t number) const;
};

// The space of the build parameters' explore settings on the library, or
// why there is none: a name the library does not hold, no frequency at or
// below f_max_khz, more than kMaxCandidates candidates.
Result<ExploreSpace> SpaceOf(const magnetics::BuildParameters& b, const signoff::Parameters& p,
                             const magnetics::PartsLibrary& library, NumberFormat format);

// The candidates first to last, both included.
struct CandidateRange {
  std::size_t first;
  std::size_t last;
  friend bool operator==(const CandidateRange&, const CandidateRange&) = default;
};

// Shard k of n (1 <= k <= n) of count candidates: the k-th of n contiguous
// ranges whose lengths differ by at most one; empty (last < first) when
// there are fewer candidates than shards.
CandidateRange ShardOf(std::size_t count, std::size_t k, std::size_t n);

}  // namespace psr::app
