// The JSON Lines mode: one array of words in, one object of fields out.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "parameters.hpp"

namespace psr::cli {

// The output line (without its line break) for one input line: the 46
// fields after the words were applied to a fresh default field set (with
// the sign-off reports when it asks for any, starting from the parameters
// base), or {"error": "..."} when the line is not a JSON array of strings or
// one of its words is unknown.
std::string AnswerJsonLine(std::string_view line, const signoff::Parameters& base = {});

// Answers every non-blank line of in, one line each, in order. Output is
// flushed whenever the next line is not already waiting in the input.
void RunJsonLines(std::istream& in, std::ostream& out, const signoff::Parameters& base = {});

}  // namespace psr::cli
