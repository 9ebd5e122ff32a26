#include "explore_space.hpp"

#include <algorithm>
#include <string>

#include "number_to_text.hpp"

namespace psr::app {
namespace {

using magnetics::BuildParam;

// The entries of the library the list names, in the library's order, or
// the name it does not hold.
template <typename Entry>
Result<std::vector<const Entry*>> Listed(const std::vector<Entry>& entries, BuildParam param, const std::string& list,
                                         std::string_view what) {
  const std::vector<std::string> names = ListedNames(list);
  for (const std::string& name : names) {
    const bool held = std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
    if (!held) {
      return Error{std::string(magnetics::Info(param).name) + ": '" + name + "' is no " + std::string(what) +
                   " of the parts library"};
    }
  }
  std::vector<const Entry*> taken;
  for (const Entry& e : entries) {
    if (names.empty() || std::find(names.begin(), names.end(), e.name) != names.end()) taken.push_back(&e);
  }
  return taken;
}

}  // namespace

Candidate ExploreSpace::At(std::size_t number) const {
  std::size_t k = number - 1;
  const std::size_t f = k % f_khz.size();
  k /= f_khz.size();
  const std::size_t vor = k % vor_v.size();
  k /= vor_v.size();
  const std::size_t material = k % materials.size();
  k /= materials.size();
  return {number, cores[k], materials[material], vor_v[vor], f_khz[f]};
}

Result<ExploreSpace> SpaceOf(const magnetics::BuildParameters& b, const signoff::Parameters& p,
                             const magnetics::PartsLibrary& library, NumberFormat format) {
  ExploreSpace space;
  auto cores = Listed(library.cores, BuildParam::explore_cores, b.explore_cores, "core");
  if (Error* error = ErrorOf(cores)) return std::move(*error);
  space.cores = std::move(ValueOf(cores));
  std::stable_sort(space.cores.begin(), space.cores.end(), [](const magnetics::Core* a, const magnetics::Core* c) {
    return a->ve_mm3 != c->ve_mm3 ? a->ve_mm3 < c->ve_mm3 : a->name < c->name;
  });
  auto materials = Listed(library.materials, BuildParam::explore_materials, b.explore_materials, "material");
  if (Error* error = ErrorOf(materials)) return std::move(*error);
  space.materials = std::move(ValueOf(materials));
  if (space.cores.empty()) return Error{"explore_cores: the parts library holds no core"};
  if (space.materials.empty()) return Error{"explore_materials: the parts library holds no material"};
  space.vor_v = RangeValues(b.explore_vor_v, format);
  const double f_max_khz = p[signoff::Param::f_max_khz];
  for (const double f : RangeValues(b.explore_f_khz, format)) {
    if (f <= f_max_khz) space.f_khz.push_back(f);
  }
  if (space.f_khz.empty()) {
    return Error{"explore_f_khz: no frequency of " + b.explore_f_khz + " lies at or below f_max_khz " +
                 FloatToStr(f_max_khz, format)};
  }
  // Each factor is at most the library's entries or a range's 1000 values.
  if (space.Count() > kMaxCandidates) {
    return Error{"the space holds " + std::to_string(space.Count()) + " candidates, more than " +
                 std::to_string(kMaxCandidates) +
                 ": narrow explore_cores, explore_materials, explore_vor_v or explore_f_khz"};
  }
  return space;
}

CandidateRange ShardOf(std::size_t count, std::size_t k, std::size_t n) {
  return {((k - 1) * count) / n + 1, (k * count) / n};
}

}  // namespace psr::app
