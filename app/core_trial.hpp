// One core tried to the end, as core=auto and explore try each: the design
// on the core's own Ae, snap, the verification, whether the windings can
// lie in its window (the window and the area product), the build and every
// check, the sign-off's and the build's, and the snap ranking's order of
// what fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "build.hpp"
#include "build_session.hpp"
#include "chain_stop.hpp"
#include "fields.hpp"
#include "parameters.hpp"
#include "snap.hpp"
#include "winding_fit.hpp"

namespace psr::app {

// The snap ranking's order of a core whose checks fail: failed safety
// checks, other failed checks, the worst violation of a limit in percent,
// then the smaller core.
using Rank = std::tuple<int, int, double, double, std::string>;

// One core tried to the end: its fields after design and snap on its Ae,
// the parameters with the Rup snap fitted, the build and what fails.
struct Trial {
  const magnetics::Core* core = nullptr;
  MemoryFieldSet fields;
  signoff::Parameters parameters;
  signoff::SnapReport snap;
  std::optional<ChainStop> stop;
  magnetics::DesignFigures design{};
  magnetics::BuildReport build;
  std::vector<std::string> failed;
  Rank rank;
};

// Why a core was not tried to the end: its window cannot hold the windings
// (as expected of a small core), or its design, snap or build stopped on it.
enum class UntriedAt : std::uint8_t { Design, Snap, Window, Build };
struct Untried {
  std::string why;
  bool stopped;
  UntriedAt at;  // the step that stopped, or the window
};

// The design, snap, verification and build on the core with the grade, or
// why not; the parameters' autos are the grade's. typed_ae: the field Ae
// the design started from, when it is a number.
std::variant<Trial, Untried> TryCore(const FieldSet& fields, const signoff::Parameters& p,
                                     const magnetics::BuildParameters& b, const magnetics::BuildTables& tables,
                                     const magnetics::Core& core, const magnetics::Material& material,
                                     std::optional<double> typed_ae);

// What the supply says of every core's copper (CanHoldAtAll), or
// nothing when a figure it takes is not there.
std::optional<magnetics::SpecificationDemand> DemandOf(const FieldSet& fields, const signoff::Parameters& p);

}  // namespace psr::app
