// psr-calc: the calculator without its window, for scripts and sweeps.
#include <getopt.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "decimal_separator.hpp"
#include "json_lines.hpp"
#include "profile.hpp"
#include "signoff_output.hpp"
#include "signoff_session.hpp"
#include "words.hpp"

namespace {

constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "Usage: psr-calc [--decimal-separator=C] [--profile=FILE] [--json] [WORD...]\n"
    "       psr-calc [--decimal-separator=C] [--profile=FILE] --jsonl\n"
    "\n"
    "Starts from the default field texts and applies the words left to right:\n"
    "  NAME=TEXT   sets the text of the field NAME (case-sensitive)\n"
    "  design      runs the design calculation\n"
    "  verify      runs the verification of the chosen design\n"
    "  clear       clears the input and results panels to 0\n"
    "  check       verifies the chosen design and checks it against the limits\n"
    "  snap        picks whole turns and stock parts near the design, ranks the\n"
    "              candidates and writes the best into the verification panel\n"
    "  tolerance   worst case and Monte Carlo spread of the CC point and of Vo\n"
    "  name=TEXT   sets a sign-off parameter (listed below)\n"
    "Then prints the 46 fields in table order, one NAME=TEXT line each, and a\n"
    "section for each sign-off report.\n"
    "\n"
    "Options:\n"
    "  --decimal-separator=C  the decimal separator, one ASCII character\n"
    "                         (default: the locale's decimal point, else '.')\n"
    "  --profile=FILE         start from the sign-off parameters in FILE, a JSON\n"
    "                         object of names to number texts with '.'\n"
    "  --json                 print one JSON object of NAME to TEXT instead; with\n"
    "                         sign-off words {\"fields\": {...}, \"check\": ...}\n"
    "  --jsonl                read JSON arrays of words from standard input, one\n"
    "                         per line, and answer each with one JSON object line\n"
    "  --help                 print this help\n"
    "\n"
    "Exit status: 0 on success (a calculation that fails is no error), 2 on a\n"
    "usage error.\n";

constexpr const char* kValidOptions = "--decimal-separator=C, --profile=FILE, --json, --jsonl, --help";

int UsageError(const std::string& message) {
  std::cerr << "psr-calc: " << message << "\n";
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  enum { kSeparator = 1000, kJson, kJsonl, kHelp, kProfile };
  const option options[] = {
      {"decimal-separator", required_argument, nullptr, kSeparator},
      {"json", no_argument, nullptr, kJson},
      {"jsonl", no_argument, nullptr, kJsonl},
      {"help", no_argument, nullptr, kHelp},
      {"profile", required_argument, nullptr, kProfile},
      {nullptr, 0, nullptr, 0},
  };
  opterr = 0;  // our own messages name the word and the valid choices

  char separator = psr::LocaleDecimalSeparator();
  bool json = false;
  bool jsonl = false;
  psr::signoff::Parameters parameters;
  for (;;) {
    const int previous = optind;
    const int c = getopt_long(argc, argv, "", options, nullptr);
    if (c == -1) break;
    switch (c) {
      case kSeparator: {
        const std::string value = optarg;
        if (value.size() != 1 || static_cast<unsigned char>(value[0]) >= 0x80) {
          return UsageError("bad decimal separator '" + value +
                            "': give exactly one ASCII character, as in --decimal-separator=, or "
                            "--decimal-separator=.");
        }
        separator = value[0];
        break;
      }
      case kJson: json = true; break;
      case kJsonl: jsonl = true; break;
      case kHelp: std::cout << kUsage << psr::cli::ParameterHelp(); return 0;
      case kProfile: {
        auto loaded = psr::cli::LoadProfile(optarg);
        if (const std::string* error = std::get_if<std::string>(&loaded)) return UsageError(*error);
        parameters = std::get<psr::signoff::Parameters>(loaded);
        break;
      }
      default: {
        const std::string word = optind > previous ? argv[optind - 1] : argv[previous];
        if (optopt == kSeparator) {
          return UsageError("option '" + word + "' needs a value, as in --decimal-separator=,");
        }
        if (optopt == kProfile) return UsageError("option '" + word + "' needs a value, as in --profile=FILE");
        return UsageError("unknown option '" + word + "'; valid options: " + kValidOptions);
      }
    }
  }
  psr::SetDecimalSeparator(separator);

  std::vector<psr::cli::Action> actions;
  for (int i = optind; i < argc; ++i) {
    std::variant<psr::cli::Action, psr::cli::WordError> parsed = psr::cli::ParseWord(argv[i]);
    if (auto* error = std::get_if<psr::cli::WordError>(&parsed)) return UsageError(error->message);
    actions.push_back(std::move(std::get<psr::cli::Action>(parsed)));
  }

  std::ios::sync_with_stdio(false);
  if (jsonl) {
    if (!actions.empty()) return UsageError(std::string("--jsonl takes its words from standard input, not '") + argv[optind] + "'");
    psr::cli::RunJsonLines(std::cin, std::cout, parameters);
    return 0;
  }
  if (auto error = psr::cli::CheckParameters(actions, parameters)) return UsageError(error->message);
  psr::MemoryFieldSet fields;
  const psr::cli::Reports reports = psr::cli::RunWords(fields, actions, parameters);
  if (json) {
    std::cout << psr::cli::AnswerAsJson(fields, reports) << '\n';
  } else {
    std::cout << psr::cli::AnswerAsLines(fields, reports);
  }
  std::cout.flush();
  return 0;
}
