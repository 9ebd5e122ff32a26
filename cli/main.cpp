// psr-calc: the calculator without its window, for scripts and sweeps.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "answer_json.hpp"
#include "design_file.hpp"
#include "explore_command.hpp"
#include "fd_streams.hpp"
#include "files.hpp"
#include "json_lines.hpp"
#include "line_escape.hpp"
#include "mas_document.hpp"
#include "mas_reader.hpp"
#include "number_format.hpp"
#include "options.hpp"
#include "parts_library.hpp"
#include "plain_answer.hpp"
#include "session.hpp"
#include "summary_answer.hpp"
#include "words.hpp"

namespace {

constexpr int kExitIoError = 1;  // the input could not be read or the output not written
// The command line, or a file it asks to read, was refused.
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "Usage: psr-calc [--decimal-separator=C] [--profile=FILE] [--library=FILE] [--json [--explain]]\n"
    "                [--answer=full|summary] [--design=FILE] [--save-design=FILE]\n"
    "                [--mas=FILE] [--save-mas=FILE]\n"
    "                [--max-file-bytes=N] [WORD...]\n"
    "       psr-calc [--decimal-separator=C] [--profile=FILE] [--library=FILE] [--explain]\n"
    "                [--answer=full|summary] [--max-line-bytes=N] --jsonl\n"
    "       psr-calc [--profile=FILE] [--library=FILE] [--design=FILE] [--json] [--threads=N]\n"
    "                [--shard=K/N] [WORD...] explore\n"
    "       psr-calc [--json] --merge-fronts FILE...\n"
    "\n"
    "Starts from the default field texts and applies the words left to right:\n"
    "  NAME=TEXT   sets the text of the field NAME (case-sensitive)\n"
    "  design      runs the design calculation\n"
    "  verify      runs the verification of the chosen design\n"
    "  clear       clears the input and results panels to 0\n"
    "  check       verifies the chosen design and checks it against the limits;\n"
    "              a failed check says what to change\n"
    "  snap        picks whole turns, stock parts and the inductance for the\n"
    "              design frequency near the design (wider, up to three turns\n"
    "              either side, while none passes), ranks the candidates, writes\n"
    "              the best into the verification panel and fits its stock\n"
    "              upper resistor (rup_kohm)\n"
    "  tolerance   worst case and Monte Carlo spread of the CC point, of Vo and\n"
    "              of the peak flux, and the yield\n"
    "  build       verifies the chosen design and builds its transformer on the\n"
    "              parts library: core, gap, wires, window fit, losses, clamp,\n"
    "              output capacitor and a winding specification; check then\n"
    "              also checks fill, ku, temp_rise and efficiency\n"
    "  core_loss   the loss density of the grade loss_material at the point of\n"
    "              the loss_ parameters, by its measured tables or Steinmetz\n"
    "  name=TEXT   sets a sign-off or build parameter (listed below)\n"
    "  explore     (the last word) designs, snaps, builds and checks every\n"
    "              candidate of explore_cores, explore_materials, explore_vor_v\n"
    "              and explore_f_khz with core= that core, and answers the front\n"
    "              of what passes in loss, core volume and temperature rise\n"
    "              (with --json one JSON line per member, then a summary line)\n"
    "Then prints the 46 fields in table order, one NAME=TEXT line each, and a\n"
    "section for each sign-off report; in a\n"
    "text, backslash and control characters are written as \\\\, \\n, \\r, \\t\n"
    "and \\xHH. A calculation that stops says why in one line on standard error.\n"
    "A sign-off or build word whose texts and parameters are as at its last run\n"
    "is answered from that run; a line's words, sign-off runs, Monte Carlo draws\n"
    "and build part pairs are bounded (see psr-calc(1)).\n"
    "\n"
    "Options:\n"
    "  --decimal-separator=C  the decimal separator, one ASCII character that is\n"
    "                         not a digit, sign, exponent letter, white space or\n"
    "                         control character (default: the locale's decimal\n"
    "                         point, else '.')\n"
    "  --profile=FILE         start from the sign-off and build parameters in\n"
    "                         FILE, a JSON object of names to texts, numbers\n"
    "                         with '.'\n"
    "  --library=FILE         add the cores, materials and wires of the parts\n"
    "                         library FILE to the built-in ones; an entry of\n"
    "                         the same name replaces the built-in one\n"
    "  --json                 print one JSON object of NAME to TEXT instead; with\n"
    "                         sign-off words {\"fields\": {...}, \"check\": ...}\n"
    "  --design=FILE          start from the design in FILE (a design file as the\n"
    "                         workbench saves it) before the words; its number\n"
    "                         texts move from the file's decimal separator to\n"
    "                         the current one; a text that is no number with\n"
    "                         the file's separator but one with the current is\n"
    "                         refused, as its meaning would change\n"
    "  --save-design=FILE     write the design after the words into FILE, with\n"
    "                         the current separator and the fitted rup_kohm; the\n"
    "                         file is replaced whole or not at all (a symbolic\n"
    "                         link stays and its file is replaced)\n"
    "  --mas=FILE             start from the transformer of the MAS document\n"
    "                         FILE, after --design and before the words: its\n"
    "                         windings' turns (zNp, zNs, zNf), zLp (the\n"
    "                         document's magnetizing inductance, else the gap's),\n"
    "                         the core and its Ae, the grade when the library\n"
    "                         holds it and the secondary's wire kind\n"
    "  --save-mas=FILE        write the transformer the word build made as a MAS\n"
    "                         document into FILE, replaced whole or not at all\n"
    "  --jsonl                read JSON arrays of words from standard input, one\n"
    "                         per line, and answer each with one JSON object line\n"
    "  --explain              with --json or --jsonl: end the object with a\n"
    "                         \"stopped\" entry for each calculation that stopped\n"
    "  --answer=summary       answer each line (or the words) in short: the\n"
    "                         verdict, the failed and not checked checks with\n"
    "                         their hints, the yield, the chosen turns, zLp,\n"
    "                         resistors and core (default: --answer=full)\n"
    "  --max-line-bytes=N     with --jsonl: answer a longer line with an error\n"
    "                         without reading it (default 16777216)\n"
    "  --max-file-bytes=N     refuse a design file, MAS file, profile or parts\n"
    "                         library that is longer (default 16777216, at most\n"
    "                         268435456)\n"
    "  --threads=N            explore's threads (default: every core); the answer\n"
    "                         is the same for any number\n"
    "  --shard=K/N            explore the K-th of N contiguous ranges of candidates\n"
    "  --merge-fronts         merge the --json answers of explore in the files\n"
    "                         given as words into the answer of one run\n"
    "  --help                 print this help\n"
    "\n"
    "--design, --profile, --library, --mas, --save-design and --save-mas may each\n"
    "be given once.\n"
    "\n"
    "Exit status: 0 on success (a calculation that stops is no error), 1 when\n"
    "standard input cannot be read, standard output or the --save-design or\n"
    "--save-mas file cannot be written, 2 on a usage error (a bad design file,\n"
    "MAS file, profile or parts library too, and --save-mas without a\n"
    "transformer built).\n";

// Escaping keeps the message on one line even if a quoted argument contains a line break. The exit
// status is returned so that main can report and leave in one statement.
int UsageError(const std::string& message) {
  std::cerr << "psr-calc: " << psr::app::EscapeForLine(message) << "\n";
  return kExitUsage;
}

// The error number is a parameter because the stream buffers keep their own: by the time a failed
// stream is noticed, errno may hold something else. The text in what is printed as it stands.
int IoError(const char* what, int error) {
  std::cerr << "psr-calc: " << what << ": " << std::strerror(error) << "\n";
  return kExitIoError;
}

// Ends a run whose output is all written: flushes and closes standard
// output, so that a failure of the last write is not lost.
int Finish(std::ostream& out, const psr::cli::FdOutputBuffer& buffer) {
  out.flush();
  if (!out) return IoError("cannot write standard output", buffer.Error());
  // close can still report a write error that the flush did not see. An interrupted close is not
  // counted as a failure. Standard output is gone after this, so nothing may be written to it
  // later.
  if (::close(STDOUT_FILENO) != 0 && errno != EINTR) return IoError("cannot write standard output", errno);
  return 0;
}

// What the words start from and the words: the profile's parameters and the
// parts library over the built-in one, then the design file's words and the
// command line's. The library lives in library.
struct Start {
  psr::app::ParameterSet parameters;
  std::vector<psr::app::Action> actions;
  std::optional<psr::app::MasTransformer> mas;  // the --mas document's, on the library's parts
};

psr::Result<Start> ReadStart(const psr::cli::Options& o, std::optional<psr::magnetics::PartsLibrary>& library) {
  Start start;
  if (o.profile) {
    psr::Result<psr::app::ParameterSet> loaded = psr::cli::LoadProfile(*o.profile, o.max_file_bytes);
    if (psr::Error* error = ErrorOf(loaded)) return std::move(*error);
    start.parameters = ValueOf(loaded);
  }
  if (o.library) {
    psr::Result<psr::magnetics::PartsLibrary> loaded = psr::cli::LoadLibraryFile(*o.library, o.max_file_bytes);
    if (psr::Error* error = ErrorOf(loaded)) return std::move(*error);
    library = std::move(ValueOf(loaded));
    start.parameters.library = &*library;
  }
  if (o.jsonl && (o.design || o.save_design)) {
    return psr::Error{"--design and --save-design work on the words of the command line, not with --jsonl"};
  }
  if (o.jsonl && (o.mas || o.save_mas)) {
    return psr::Error{"--mas and --save-mas work on the words of the command line, not with --jsonl"};
  }
  if (o.design) {
    psr::Done added = psr::cli::AddDesignActions(*o.design, o.max_file_bytes, o.format, start.actions);
    if (psr::Error* error = ErrorOf(added)) return std::move(*error);
  }
  if (o.merge_fronts) return start;  // the words are the answers' files
  if (o.mas) {
    const psr::magnetics::PartsLibrary& parts =
        start.parameters.library ? *start.parameters.library : psr::app::BuiltInPartsLibrary();
    psr::Result<psr::app::MasTransformer> read = psr::cli::AddMasActions(
        *o.mas, o.max_file_bytes, o.format, parts, start.parameters.build.material, start.actions);
    if (psr::Error* error = ErrorOf(read)) return std::move(*error);
    start.mas = std::move(ValueOf(read));
    start.parameters.build.given_wires = psr::app::MasGivenWires(*start.mas);
  }
  for (const std::string& word : o.words) {
    psr::Result<psr::app::Action> parsed = psr::app::ParseWord(word, o.format);
    if (psr::Error* error = ErrorOf(parsed)) return std::move(*error);
    start.actions.push_back(std::move(ValueOf(parsed)));
  }
  const auto builds = [](const psr::app::Action& a) {
    const auto* command = std::get_if<psr::app::Command>(&a);
    return command && *command == psr::app::Command::Build;
  };
  if (o.save_mas && std::none_of(start.actions.begin(), start.actions.end(), builds)) {
    return psr::Error{"--save-mas writes the transformer the word build makes: give the word build"};
  }
  return start;
}

// The words applied, the design saved when asked, and the answer written.
int Answer(const psr::cli::Options& o, const Start& start, std::ostream& out,
           const psr::cli::FdOutputBuffer& out_buffer) {
  const psr::Done consistent = psr::app::CheckParameters(start.actions, start.parameters, o.format);
  if (const psr::Error* error = ErrorOf(consistent)) return UsageError(error->message);
  psr::MemoryFieldSet fields(o.format);
  const psr::Result<psr::app::Reports> run = psr::app::RunWords(fields, start.actions, start.parameters);
  if (const psr::Error* error = ErrorOf(run)) return UsageError(error->message);
  const psr::app::Reports& reports = ValueOf(run);
  for (const psr::app::StoppedChain& chain : reports.stopped) std::cerr << "psr-calc: " << chain.message << '\n';
  if (start.mas && reports.build) {
    for (const std::string& note : psr::app::MasDifferences(*start.mas, *reports.build, o.format)) {
      std::cerr << "psr-calc: MAS file '" << psr::app::EscapeForLine(*o.mas) << "': " << note << '\n';
    }
  }
  // The document is made before any file is written, so that a design whose
  // build made nothing saves neither.
  std::optional<std::string> mas;
  if (o.save_mas) {
    psr::Result<std::string> document = psr::app::MasDocument(fields, reports);
    if (const psr::Error* error = ErrorOf(document)) return UsageError("--save-mas: " + error->message);
    mas = std::move(ValueOf(document));
  }
  if (o.save_design) {
    const std::string design = psr::app::DesignAsJson(fields, psr::app::ParameterTexts(reports, o.format));
    const psr::Done written = psr::cli::WriteDesignFile(*o.save_design, design);
    if (const psr::Error* error = ErrorOf(written)) {
      std::cerr << "psr-calc: " << psr::app::EscapeForLine(error->message) << "\n";
      return kExitIoError;
    }
  }
  if (mas) {
    const psr::Done written = psr::cli::WriteMasFile(*o.save_mas, *mas);
    if (const psr::Error* error = ErrorOf(written)) {
      std::cerr << "psr-calc: " << psr::app::EscapeForLine(error->message) << "\n";
      return kExitIoError;
    }
  }
  const bool summary = o.answer == psr::app::AnswerShape::Summary;
  if (o.json && summary) {
    std::string answer;
    psr::app::AppendSummaryJson(answer, fields, reports, o.explain);
    out << answer << '\n';
  } else if (o.json) {
    out << psr::app::AnswerAsJson(fields, reports, o.explain) << '\n';
  } else if (summary) {
    out << psr::app::SummaryAsLines(fields, reports);
  } else {
    out << psr::cli::AnswerAsLines(fields, reports);
  }
  return Finish(out, out_buffer);
}

int Run(const psr::cli::Options& o) {
  std::optional<psr::magnetics::PartsLibrary> library;
  psr::Result<Start> read = ReadStart(o, library);
  if (const psr::Error* error = ErrorOf(read)) return UsageError(error->message);
  const Start& start = ValueOf(read);

  std::ios::sync_with_stdio(false);
  psr::cli::FdOutputBuffer out_buffer(STDOUT_FILENO);
  std::ostream out(&out_buffer);
  if (o.help) {
    out << kUsage << psr::cli::ParameterHelp();
    return Finish(out, out_buffer);
  }
  if (o.explore || o.merge_fronts) {
    const psr::Result<std::string> text =
        o.explore ? psr::cli::ExploreText(o, start.parameters, start.actions) : psr::cli::MergedFrontsText(o);
    if (const psr::Error* error = ErrorOf(text)) return UsageError(error->message);
    out << ValueOf(text);
    return Finish(out, out_buffer);
  }
  if (!o.jsonl) return Answer(o, start, out, out_buffer);
  if (!start.actions.empty()) {
    return UsageError("--jsonl takes its words from standard input, not '" + o.words.front() + "'");
  }
  psr::cli::FdInputBuffer in_buffer(STDIN_FILENO);
  std::istream in(&in_buffer);
  psr::cli::JsonLinesOptions jsonl{o.max_line_bytes, o.format, o.explain, start.parameters, o.answer};
  switch (psr::cli::RunJsonLines(in, out, jsonl)) {
    case psr::cli::JsonLinesEnd::InputEnded: break;
    case psr::cli::JsonLinesEnd::ReadFailed: return IoError("cannot read standard input", in_buffer.Error());
    case psr::cli::JsonLinesEnd::WriteFailed: return IoError("cannot write standard output", out_buffer.Error());
  }
  return Finish(out, out_buffer);
}

}  // namespace

int main(int argc, char** argv) {
  const psr::Result<psr::cli::Options> options = psr::cli::ParseOptions(argc, argv, psr::LocaleDecimalSeparator());
  if (const psr::Error* error = ErrorOf(options)) return UsageError(error->message);
  return Run(ValueOf(options));
}
