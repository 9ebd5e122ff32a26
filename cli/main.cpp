// psr-calc: the calculator without its window, for scripts and sweeps.
#include <getopt.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "decimal_separator.hpp"
#include "design_file.hpp"
#include "json_lines.hpp"
#include "words.hpp"

namespace {

constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "Usage: psr-calc [--decimal-separator=C] [--json] [--design=FILE] [--save-design=FILE] [WORD...]\n"
    "       psr-calc [--decimal-separator=C] --jsonl\n"
    "\n"
    "Starts from the default field texts and applies the words left to right:\n"
    "  NAME=TEXT   sets the text of the field NAME (case-sensitive)\n"
    "  design      runs the design calculation\n"
    "  verify      runs the verification of the chosen design\n"
    "  clear       clears the input and results panels to 0\n"
    "Then prints the 46 fields in table order, one NAME=TEXT line each.\n"
    "\n"
    "Options:\n"
    "  --decimal-separator=C  the decimal separator, one ASCII character\n"
    "                         (default: the locale's decimal point, else '.')\n"
    "  --json                 print one JSON object of NAME to TEXT instead\n"
    "  --design=FILE          start from the design in FILE (a design file as the\n"
    "                         workbench saves it) before the words\n"
    "  --save-design=FILE     write the design after the words into FILE\n"
    "  --jsonl                read JSON arrays of words from standard input, one\n"
    "                         per line, and answer each with one JSON object line\n"
    "  --help                 print this help\n"
    "\n"
    "Exit status: 0 on success (a calculation that fails is no error), 2 on a\n"
    "usage error.\n";

constexpr const char* kValidOptions =
    "--decimal-separator=C, --json, --design=FILE, --save-design=FILE, --jsonl, --help";

int UsageError(const std::string& message) {
  std::cerr << "psr-calc: " << message << "\n";
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  enum { kSeparator = 1000, kJson, kJsonl, kHelp, kDesign, kSaveDesign };
  const option options[] = {
      {"decimal-separator", required_argument, nullptr, kSeparator},
      {"json", no_argument, nullptr, kJson},
      {"jsonl", no_argument, nullptr, kJsonl},
      {"help", no_argument, nullptr, kHelp},
      {"design", required_argument, nullptr, kDesign},
      {"save-design", required_argument, nullptr, kSaveDesign},
      {nullptr, 0, nullptr, 0},
  };
  opterr = 0;  // our own messages name the word and the valid choices

  char separator = psr::LocaleDecimalSeparator();
  bool json = false;
  bool jsonl = false;
  std::string design_path;
  std::string save_design_path;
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
      case kHelp: std::cout << kUsage; return 0;
      case kDesign: design_path = optarg; break;
      case kSaveDesign: save_design_path = optarg; break;
      default: {
        const std::string word = optind > previous ? argv[optind - 1] : argv[previous];
        if (optopt == kSeparator) {
          return UsageError("option '" + word + "' needs a value, as in --decimal-separator=,");
        }
        if (optopt == kDesign || optopt == kSaveDesign) {
          return UsageError("option '" + word + "' needs a file name, as in " + word + "=design.json");
        }
        return UsageError("unknown option '" + word + "'; valid options: " + kValidOptions);
      }
    }
  }
  psr::SetDecimalSeparator(separator);

  std::vector<psr::cli::Action> actions;
  std::vector<psr::cli::ParamText> params;
  if (jsonl && (!design_path.empty() || !save_design_path.empty())) {
    return UsageError("--design and --save-design work on the words of the command line, not with --jsonl");
  }
  if (!design_path.empty()) {
    if (auto error = psr::cli::AddDesignActions(design_path, actions, params)) return UsageError(*error);
  }
  for (int i = optind; i < argc; ++i) {
    std::variant<psr::cli::Action, psr::cli::WordError> parsed = psr::cli::ParseWord(argv[i]);
    if (auto* error = std::get_if<psr::cli::WordError>(&parsed)) return UsageError(error->message);
    actions.push_back(std::move(std::get<psr::cli::Action>(parsed)));
  }

  std::ios::sync_with_stdio(false);
  if (jsonl) {
    if (!actions.empty()) return UsageError(std::string("--jsonl takes its words from standard input, not '") + argv[optind] + "'");
    psr::cli::RunJsonLines(std::cin, std::cout);
    return 0;
  }
  psr::MemoryFieldSet fields;
  psr::cli::Apply(fields, actions);
  if (!save_design_path.empty()) {
    const auto written = psr::cli::WriteDesignFile(save_design_path, psr::cli::DesignAsJson(fields, params));
    if (auto* error = std::get_if<psr::cli::DesignFileError>(&written)) return UsageError(error->message);
  }
  if (json) {
    std::cout << psr::cli::FieldsAsJson(fields) << '\n';
  } else {
    std::cout << psr::cli::FieldsAsLines(fields);
  }
  std::cout.flush();
  return 0;
}
