// The answer of psr-calc when sign-off words were given: the fields and the
// reports, as plain aligned text or as one JSON object.
#pragma once

#include <string>

#include "fields.hpp"
#include "signoff_session.hpp"

namespace psr::cli {

// {"fields": {...46...}, "check": [...], "snap": [...], "tolerance": {...}}
// with only the reports asked for, every number a text; without any report
// the plain object of the 46 fields (FieldsAsJson). No line break.
std::string AnswerAsJson(const FieldSet& fields, const Reports& reports);
// The same answer appended to out.
void AppendAnswerJson(std::string& out, const FieldSet& fields, const Reports& reports);

// The 46 NAME=TEXT lines, then one aligned section per report.
std::string AnswerAsLines(const FieldSet& fields, const Reports& reports);

// The sign-off parameters for --help: name, default, unit and meaning.
std::string ParameterHelp();

}  // namespace psr::cli
