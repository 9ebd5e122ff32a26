// The built transformer's magnetic part of a MAS document: the core (the
// shape by its MAS name, the grade, the centre leg's gap) and the coil (the
// windings with their turns, parallels and wire, and the sections and
// layers in winding order, placed in the window).
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "build.hpp"

namespace psr::app {

// One electrical winding of the transformer, made of the build's windings
// of that name (P1 and P2 make the primary).
struct MasWindingOf {
  std::string name;            // Primary, Secondary, Auxiliary
  std::string isolation_side;  // primary, secondary
  int turns;
  int parallels;
  const magnetics::Wire* wire;
  std::vector<const magnetics::Winding*> parts;  // in winding order
};

// The electrical windings in MAS's order: the primary first (the one the
// turns ratios are taken against), the secondary, the auxiliary when there
// is one.
std::vector<MasWindingOf> MasWindings(const magnetics::BuildReport& r);

// {"core": {...}, "coil": {...}} of a report that built a transformer, in
// metres. Section and layer coordinates run from the centre of the centre
// leg (x) and of the window (y); the winding's inner face is taken at
// mlt / (2 pi) - height / 2 of the bobbin, where a round tube of that
// radius has the core's mean turn at half the bobbin's height.
nlohmann::ordered_json MasMagnetic(const magnetics::BuildReport& r, const magnetics::BuildParameters& b);

}  // namespace psr::app
