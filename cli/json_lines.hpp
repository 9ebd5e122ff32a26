// The JSON Lines mode: one array of words in, one object of fields out.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace psr::cli {

// The output line (without its line break) for one input line: the 46
// fields after the words were applied to a fresh default field set, or
// {"error": "..."} when the line is not a JSON array of strings or one of
// its words is unknown.
std::string AnswerJsonLine(std::string_view line);

// Answers every non-blank line of in, one line each, in order. Output is
// flushed whenever the next line is not already waiting in the input.
void RunJsonLines(std::istream& in, std::ostream& out);

}  // namespace psr::cli
