// The JSON Lines mode: one array of words in, one object of fields out (the
// answer to each line is app::AnswerJsonLine's).
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "number_format.hpp"
#include "session.hpp"
#include "summary_answer.hpp"

namespace psr::cli {

// The longest input line that is read: far beyond any real list of words,
// small enough that a hostile line cannot exhaust memory.
inline constexpr std::size_t kDefaultMaxLineBytes = std::size_t{16} * 1024 * 1024;

struct JsonLinesOptions {
  std::size_t max_line_bytes = kDefaultMaxLineBytes;
  NumberFormat format = {};
  bool explain = false;
  app::ParameterSet parameters = {};  // the parameters and parts library each line starts from
  app::AnswerShape shape = app::AnswerShape::Full;
};

enum class JsonLinesEnd {
  InputEnded,   // every line was answered
  ReadFailed,   // the input's stream buffer threw; the answers so far are out
  WriteFailed,  // the output stream failed; the run stopped at once
};

// Answers every non-blank line of in, one line each, in order; a line longer
// than options.max_line_bytes is answered with an error without being
// stored. Output is flushed whenever the next line is not already waiting
// in the input.
JsonLinesEnd RunJsonLines(std::istream& in, std::ostream& out, const JsonLinesOptions& options = {});

}  // namespace psr::cli
