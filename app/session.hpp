// The words run one after another with the sign-off and build settings and
// the reports of check, snap, tolerance and build that they ask for.
#pragma once

#include <cstdint>

#include <optional>
#include <vector>

#include "build.hpp"
#include "chain_stop.hpp"
#include "checks.hpp"
#include "core_loss_answer.hpp"
#include "parameters.hpp"
#include "snap.hpp"
#include "tolerance.hpp"
#include "words.hpp"

namespace psr::app {

// What the words start from: the sign-off and build parameters, and the
// parts library the build takes its parts from.
struct ParameterSet {
  signoff::Parameters signoff;
  magnetics::BuildParameters build;
  bool build_given = false;  // a build parameter was set (a profile's)
  // The settings a profile gave, as the words that set them: the texts
  // stand for the values, as a word's do.
  std::vector<SetSetting> given;
  // nullptr: the built-in library; else one that outlives the reports.
  const magnetics::PartsLibrary* library = nullptr;

  ParameterSet() = default;
  ParameterSet(const signoff::Parameters& p) : signoff(p) {}  // NOLINT: the build's defaults
};

// The last report of each sign-off word that was given.
struct Reports {
  std::optional<signoff::CheckReport> check;
  std::optional<signoff::SnapReport> snap;
  std::optional<signoff::ToleranceReport> tolerance;
  std::optional<magnetics::BuildReport> build;
  std::optional<CoreLossAnswer> core_loss;
  // The design and verification words whose chain stopped, in order.
  std::vector<StoppedChain> stopped;
  // The sign-off parameters at the end: base, then what the words set and
  // the stock Rup that a snap fitted.
  signoff::Parameters parameters;
  // The build parameters at the end, and whether the build was used (a
  // build word, a build parameter set, or one given in base).
  magnetics::BuildParameters build_parameters;
  bool build_used = false;
  // The last word of each setting whose text stands for its value, in the
  // order they were given: a build parameter's, and a sign-off parameter's
  // with a rule for decimals that no later snap replaced.
  std::vector<SetSetting> setting_words;

  bool Any() const { return check || snap || tolerance || build || core_loss; }
};

// Every sign-off parameter in table order with its text at the end: the
// text of the last word or profile entry that set it, as it was given (a
// whole number as its exact integer text, "1E4" as "10000"), the stock Rup
// that a later snap fitted, else the default's value written as a number
// text. The build parameters follow, the same way, when the build was used.
// So every text reads back as the value it stands for.
// Written, in the format, when asked for: only a saved design shows them.
std::vector<SettingText> ParameterTexts(const Reports& reports, NumberFormat format);

// The usage error when, at a sign-off word, the parameters set so far
// (from base, then the words) do not fit together; its numbers in the format.
Done CheckParameters(const std::vector<Action>& actions, const ParameterSet& base, NumberFormat format);

// Whether a repeated sign-off or build word is answered from its last run
// or worked out again (the measure that the first gives the same answers).
enum class Repeats : std::uint8_t { FromTheirRun, WorkedOut };

// Applies the actions left to right, starting from base; the texts are read
// and written in the field set's format. A sign-off or build word whose
// inputs (the texts, the parameters and the core in use) are as they were
// when the same word last ran, and which left them so, is answered from
// that run. The refusal, before any word runs or at the word that would
// pass it, of a line beyond one of the bounds of work_bounds.hpp.
Result<Reports> RunWords(FieldSet& fields, const std::vector<Action>& actions, const ParameterSet& base,
                         Repeats repeated = Repeats::FromTheirRun);

}  // namespace psr::app
