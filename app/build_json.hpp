// The build in the JSON answer: the "build" object and the build's checks
// as items of the check report, every number a text in the answer's format.
#pragma once

#include <nlohmann/json.hpp>

#include "build.hpp"
#include "core_loss_answer.hpp"
#include "number_format.hpp"

namespace psr::app {

// {"core": {...}, "material": {...}, "gap_mm": ..., "windings": [...], ...},
// every number a text; {"reason": "..."} when nothing could be built.
nlohmann::ordered_json BuildJson(const magnetics::BuildReport& r, NumberFormat format);

// The core_loss word's answer: {"material", "pv_kw_m3", "model",
// "inside_measured_range", "outside"} (the inputs it lies outside of, ""
// for none), or {"reason"}.
nlohmann::ordered_json CoreLossJson(const CoreLossAnswer& a, NumberFormat format);

// The build's checks (fill, ku, gap, temp_rise, insulation, output_cap,
// efficiency) in the form of the check report's items, appended to checks;
// when nothing could be built, each is not computed with the reason.
void AppendBuildChecks(nlohmann::ordered_json& checks, const magnetics::BuildReport& r, NumberFormat format);

// The report's checks, or each one not computed when nothing was built.
std::vector<magnetics::BuildCheck> BuildChecksOf(const magnetics::BuildReport& r);
std::string_view BuildVerdictName(magnetics::BuildVerdict v);
std::string_view WireKindName(magnetics::WireKind kind);
// Whether the efficiency estimate was made (the bridge's drop left room for it).
bool HasEfficiency(const magnetics::BuildReport& r);
// A hint's value as the answers write it: a word as it is, a number in the format.
std::string HintValueText(const Value& value, NumberFormat format);

}  // namespace psr::app
