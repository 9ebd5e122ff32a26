// A MAS document's transformer read as the chosen design to verify, check
// and build: psr-calc's --mas=FILE. Of the document only what maps onto the
// calculator is read, and only that is kept while it is read:
//  - magnetic.core.functionalDescription: the shape (a text, or an object's
//    name), a core of the parts library by its MAS shape or its name; the
//    grade (likewise), used when the library holds one of that name; the
//    gapping: the ground ("subtractive") gaps of the centre leg summed, the
//    mating faces' "residual" gaps left out as the build leaves them out;
//    one stack;
//  - magnetic.coil.functionalDescription: two or three windings, the first
//    the primary (on the primary side), then the secondary, then the
//    auxiliary; each one's turns, parallels and, when given, wire, a wire of
//    the library by its MAS name, its name, or the IEC 60317 name
//    "Round D - Grade 1" (or 2) of an enamelled wire of conductor D mm;
//  - inputs.designRequirements: the topology, when given, a flyback
//    ("flybackConverter", or "Flyback" as older documents write it), and the
//    magnetizing inductance's nominal, when given.
// What cannot be used is an error naming the entry: a shape or wire the
// library does not hold, a winding a PSR flyback has no place for, a gap in
// an outer leg or a spacer, a topology other than the flyback, a missing
// primary.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "build.hpp"
#include "number_format.hpp"
#include "parts.hpp"
#include "result.hpp"

namespace psr::app {

// A document nests no deeper than this: far beyond MAS's own depth (some
// twelve), small enough that no reader's recursion runs deep.
inline constexpr int kMasMaxNesting = 64;
// The values kept of the parts read: a hundred times what a real
// document's transformer holds, so that a hostile one of megabytes on
// those paths costs bounded memory (some 10 MB).
inline constexpr std::size_t kMasMostValues = 100000;

struct MasWinding {
  std::string name;  // as the document names it
  int turns;
  int parallels;
  const magnetics::Wire* wire;  // in the library read with; nullptr when the document gives none
};

struct MasTransformer {
  const magnetics::Core* core;
  const magnetics::Material* material;  // the document's grade when the library holds it, else nullptr
  std::string material_name;            // the document's grade as it names it, "" when it names none
  double gap_mm;                        // the centre leg's ground gap, 0 for none
  std::optional<double> lp_h;           // the magnetizing inductance's nominal, when given
  std::vector<MasWinding> windings;     // primary, secondary, and the auxiliary when given
};

// The transformer of a document's text on the library's parts, or the
// reason (without the file's name) that names the entry at fault.
Result<MasTransformer> ReadMas(std::string_view text, const magnetics::PartsLibrary& library);

// ReadMas with "MAS file 'NAME': " before a reason.
Result<MasTransformer> ParseMas(std::string_view text, std::string_view file_name,
                                const magnetics::PartsLibrary& library);

// The error for a reason about the file named file_name: "MAS file 'NAME': " and the reason.
Error MasFileFault(std::string_view file_name, const std::string& reason);

// The words that make the transformer the chosen design, in the format:
// zNp, zNs and (with an auxiliary) zNf its windings' turns (a document
// without an auxiliary leaves zNf as it is); zLp in mH, the document's
// magnetizing inductance, else the gap's by the core's AL rule
// (magnetics::InductanceWithGap_h) on the document's grade, else on the one
// the build parameter material names; Ae the core's; core its name;
// material the document's grade when the library holds it; secondary_wire
// the secondary's wire kind, when it gives the secondary's wire. Or why
// not: no grade for the gap's zLp.
Result<std::vector<std::string>> MasWords(const MasTransformer& t, const magnetics::PartsLibrary& library,
                                          const std::string& material, NumberFormat format);

// The wires and parallels the document gives its windings, which the build
// takes (magnetics::BuildParameters::given_wires) instead of choosing them.
magnetics::GivenWires MasGivenWires(const MasTransformer& t);

// What the build made otherwise than the document: a gap (for a zLp from the
// document's inductance) and a grade the library does not hold. Numbers in
// the format.
std::vector<std::string> MasDifferences(const MasTransformer& t, const magnetics::BuildReport& r, NumberFormat format);

}  // namespace psr::app
