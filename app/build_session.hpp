// The word build: the transformer of the design in the verification panel,
// worked out at the constant-current point and the valley of the bulk
// voltage at low line (its insulation at high line), on a core of the parts
// library: the one named, or, with core=auto, the one chosen by designing
// again on every core (core_choice.hpp). And what the sign-off takes from
// the build's settings: the core whose Ae its words use, and the figures
// its settings' auto stands for.
#pragma once

#include <optional>
#include <string>

#include "build.hpp"
#include "fields.hpp"
#include "operations.hpp"
#include "parameters.hpp"
#include "result.hpp"
#include "snap.hpp"

namespace psr::app {

inline constexpr double kGaussPerMillitesla = 10;  // 1 mT is 10 G

// The design figures the build takes from fields that the verification has
// just run on, or why they cannot be had (a stopped verification, a missing
// field, a bulk capacitor without a valley).
Result<magnetics::DesignFigures> DesignFiguresOf(const FieldSet& fields, const std::optional<ChainStop>& stop,
                                                 const signoff::Parameters& p);

// What auto stands for in the sign-off's settings: the saturation limit of
// the grade the build parameters name (the default grade without a build),
// the stock ratings.
signoff::AutoFigures AutosFor(const magnetics::BuildParameters& b, const magnetics::PartsLibrary& library);

// The core whose Ae the sign-off words use: the one named, or the one the
// last build chose with core=auto; nullptr while there is none (the field
// Ae stands).
const magnetics::Core* CoreInUse(const magnetics::BuildParameters& b, const magnetics::PartsLibrary& library,
                                 const std::optional<magnetics::BuildReport>& last_build);

// While it lives, the field Ae holds the core's Ae as a number text, so that
// the verification, the checks and snap work on the core; the text typed
// is put back when it ends. Nothing changes without a core.
class CoreArea {
 public:
  CoreArea(FieldSet& fields, const magnetics::Core* core);
  ~CoreArea();
  CoreArea(const CoreArea&) = delete;
  CoreArea& operator=(const CoreArea&) = delete;

 private:
  FieldSet& fields_;
  std::optional<std::string> typed_;
};

// The field Ae as typed, when it is a number.
std::optional<double> TypedAe(const FieldSet& fields);

// The build's report, and, for core=auto, the snap of the core chosen (its
// design is then in the verification panel and its stock Rup in the
// parameters).
struct BuildRun {
  magnetics::BuildReport report;
  std::optional<signoff::SnapReport> snap;
};

// Runs the verification on the named core's Ae and builds on its figures,
// or chooses the core with core=auto; its notes in the field set's format.
// A verification that stops leaves a report that holds only the reason.
BuildRun RunBuild(FieldSet& fields, signoff::Parameters& p, const magnetics::BuildParameters& b,
                  const magnetics::PartsLibrary& library);

// The parts' voltage ratings on the bill, from the sign-off's checks of the
// design in the fields: the number each rating is set to, or the stock
// rating auto took; none for a check that is not run or finds none.
void AddRatings(magnetics::BuildReport& r, const FieldSet& fields, const std::optional<ChainStop>& stop,
                const signoff::Parameters& p);

}  // namespace psr::app
