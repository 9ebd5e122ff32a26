// The parts a transformer is built from, as plain data: core shapes with
// their effective parameters and bobbin, ferrite grades with their loss
// coefficients, and round winding wires. The library that fills them from a
// data file lives above this layer.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace psr::magnetics {

// A core shape (a pair of halves) with the bobbin that goes with it.
struct Core {
  std::string name;
  double ae_mm2;       // effective area
  double le_mm;        // effective magnetic path length
  double ve_mm3;       // effective volume
  double aw_mm2;       // window area of the core (one window)
  double breadth_mm;   // bobbin winding breadth
  double height_mm;    // bobbin winding height
  double mlt_mm;       // mean length of a turn on the bobbin
  double surface_cm2;  // outer surface of the wound transformer, for its temperature rise
  std::string source;
  // What a library may say besides (empty where it does not): the shape's
  // family ("E", "EFD", "PQ", ...), its smallest cross-section, and the
  // names of its shape and coil former in the MAS data set it comes from.
  std::string family;
  std::optional<double> amin_mm2;
  std::string mas_shape;
  std::string mas_bobbin;
};

// Core loss density Pv = k f^alpha B^beta at 100 degC, in mW/cm3, with f in
// kHz and B the peak flux density of a symmetric swing in mT, fitted between
// f_min_khz and f_max_khz.
struct Steinmetz {
  double k;
  double alpha;
  double beta;
  double f_min_khz;
  double f_max_khz;
};

struct Material {
  std::string name;
  double mu_i;                         // initial permeability
  std::optional<double> bsat_100c_mt;  // saturation flux density at 100 degC; nothing where none is published
  Steinmetz steinmetz;
  std::string source;
};

enum class WireKind { Enamel, TripleInsulated };

// A round copper wire. An enamelled wire has two overall diameters (the
// maximum of grade 1 and grade 2 enamel); a triple-insulated wire has one,
// given as both.
struct Wire {
  std::string name;
  double diameter_mm;  // nominal conductor diameter
  double grade1_mm;
  double grade2_mm;
  std::optional<int> awg;  // the American wire gauge of about the same conductor
  WireKind kind;
  std::string source;
};

struct PartsLibrary {
  std::vector<Core> cores;
  std::vector<Material> materials;
  std::vector<Wire> wires;
};

}  // namespace psr::magnetics
