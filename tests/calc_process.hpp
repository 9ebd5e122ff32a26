// Runs the psr-calc executable as a script would, without a shell: its
// arguments as they are (any bytes), its standard input from a private
// unnamed file, its output caught in private unnamed files, so that tests
// running in parallel share nothing.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace psr::cli {

// Where the process's standard input comes from.
enum class CalcInput {
  Text,       // the given text
  Directory,  // a directory, which cannot be read
};

// Where the process's standard output goes.
enum class CalcOutput {
  File,             // a private file, read back afterwards
  FullDisk,         // /dev/full: every write fails with ENOSPC
  ClosedPipe,       // a pipe without reader, SIGPIPE ignored: EPIPE
  SlowNonBlocking,  // a non-blocking pipe read only after a pause: EAGAIN
};

// A standard input: a text, a piece repeated some times, and another text.
// It is written to the process piece by piece, so that a hostile input of
// megabytes is never held in the test's memory, which a child's peak memory
// counts until it starts the program.
struct CalcStdin {
  std::string before;
  std::string piece;
  std::size_t times = 0;
  std::string after;
};

struct CalcRun {
  int status = -1;  // the exit status, -1 when the process did not exit
  std::string out;
  std::string err;
  long peak_kib = 0;  // the process's peak resident memory, measured apart from the test's own
};

CalcRun RunCalc(const std::vector<std::string>& arguments, const CalcStdin& input, CalcInput from = CalcInput::Text,
                CalcOutput to = CalcOutput::File);
inline CalcRun RunCalc(const std::vector<std::string>& arguments, const std::string& input = "") {
  return RunCalc(arguments, CalcStdin{input, "", 0, ""});
}

}  // namespace psr::cli
