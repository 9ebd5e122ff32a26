// psr-calc's command line: the options and the words after them, read with
// glibc's getopt_long, and the usage errors that name what is wrong. No
// file is opened here; the options name them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "design_file.hpp"
#include "json_lines.hpp"
#include "number_format.hpp"
#include "result.hpp"
#include "summary_answer.hpp"

namespace psr::cli {

struct Options {
  NumberFormat format;  // --decimal-separator, else the locale's
  bool json = false;
  bool jsonl = false;
  bool explain = false;
  bool help = false;
  app::AnswerShape answer = app::AnswerShape::Full;  // --answer
  std::size_t max_line_bytes = kDefaultMaxLineBytes;
  std::size_t max_file_bytes = app::kDefaultMaxFileBytes;
  // Each names one file, given at most once.
  std::optional<std::string> profile;
  std::optional<std::string> design;
  std::optional<std::string> save_design;
  std::optional<std::string> library;
  std::optional<std::string> mas;
  std::optional<std::string> save_mas;
  std::vector<std::string> words;  // in the order given, wherever they stood among the options
  // explore: the last word, taken off words; its threads and shard.
  bool explore = false;
  std::optional<unsigned> threads;  // nothing: every core of the machine
  std::size_t shard_k = 1;
  std::size_t shard_n = 1;
  // --merge-fronts: the words are the answers' files.
  bool merge_fronts = false;
};

inline constexpr unsigned kMaxThreads = 1024;

// The options of argv (argv[0] the program) with locale_separator as the
// default separator, or the usage error's message: an unknown or misused
// option, a file option given twice, options that exclude or need each
// other. Starts getopt_long afresh, so it may be called again in a process;
// getopt_long puts the words after the options in argv.
Result<Options> ParseOptions(int argc, char** argv, char locale_separator);

}  // namespace psr::cli
