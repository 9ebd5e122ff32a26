// The physical bounds of a parts library's figures, each with its reason, in
// one table: a core, grade or wire that breaks one cannot be made, and a
// build on it would give figures that mean nothing (a temperature rise of a
// thousandth of a degree on a turn 5e-324 mm long). The reader has already
// held every figure to a finite number in (0, 1e6]; these bounds say what
// real parts are. A library entry that breaks one is refused, naming it.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "parts.hpp"
#include "result.hpp"

namespace psr::app {

// What a bound may read besides its entry: the library the entry is in.
struct LibraryFacts {
  // The overall diameter of the library's thinnest wire, mm; 0 while the
  // library's wires are not known (the bounds that read it then hold).
  double thinnest_wire_mm = 0;
};

template <typename Part>
using PartBound = bool (*)(const Part&, const LibraryFacts&);

struct LibraryBound {
  std::string_view figure;  // the entry's figure or figures, as the file names them
  std::string_view bound;   // what they must be, after the figure's name in a message
  std::string_view reason;  // why no real part breaks it
  std::variant<PartBound<magnetics::Core>, PartBound<magnetics::Material>, PartBound<magnetics::Wire>> holds;
};

inline constexpr std::size_t kLibraryBoundCount = 18;
extern const std::array<LibraryBound, kLibraryBoundCount> kLibraryBounds;

// The names that the core and material settings give their choices of a
// part ("auto", "first"): no library entry may take one, as none could be
// named.
bool IsReservedCoreName(std::string_view name);
bool IsReservedMaterialName(std::string_view name);

// What a message says of an entry that breaks the bound: "figure bound (reason)".
std::string BrokenBound(const LibraryBound& bound);

// The first bound that the part breaks, or nullptr.
const LibraryBound* BrokenBy(const magnetics::Core& core, const LibraryFacts& facts);
const LibraryBound* BrokenBy(const magnetics::Material& material, const LibraryFacts& facts);
const LibraryBound* BrokenBy(const magnetics::Wire& wire, const LibraryFacts& facts);

// The facts of a library: its thinnest wire.
LibraryFacts FactsOf(const magnetics::PartsLibrary& library);

}  // namespace psr::app
