// psr-calc's plain answer: the fields as NAME=TEXT lines and one aligned
// table for each sign-off report; and the parameter table of --help.
#pragma once

#include <string>

#include "fields.hpp"
#include "session.hpp"

namespace psr::cli {

// The 46 fields as "NAME=TEXT" lines, in table order, each text escaped to
// stay on its line (EscapeForLine).
std::string FieldsAsLines(const FieldSet& fields);

// The 46 NAME=TEXT lines, then one aligned section per report.
std::string AnswerAsLines(const FieldSet& fields, const app::Reports& reports);

// The sign-off parameters for --help: name, default, unit and meaning.
std::string ParameterHelp();

}  // namespace psr::cli
