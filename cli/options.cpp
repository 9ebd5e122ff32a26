#include "options.hpp"

#include <getopt.h>

#include <algorithm>
#include <charconv>

namespace psr::cli {
namespace {

enum OptionId {
  kSeparator = 1000,
  kJson,
  kJsonl,
  kExplain,
  kMaxLineBytes,
  kMaxFileBytes,
  kHelp,
  kProfile,
  kDesign,
  kSaveDesign,
  kLibrary,
  kMas,
  kSaveMas,
  kAnswer,
  kThreads,
  kShard,
  kMergeFronts
};

constexpr option kOptions[] = {
    {"decimal-separator", required_argument, nullptr, kSeparator},
    {"json", no_argument, nullptr, kJson},
    {"jsonl", no_argument, nullptr, kJsonl},
    {"explain", no_argument, nullptr, kExplain},
    {"max-line-bytes", required_argument, nullptr, kMaxLineBytes},
    {"max-file-bytes", required_argument, nullptr, kMaxFileBytes},
    {"help", no_argument, nullptr, kHelp},
    {"profile", required_argument, nullptr, kProfile},
    {"design", required_argument, nullptr, kDesign},
    {"save-design", required_argument, nullptr, kSaveDesign},
    {"library", required_argument, nullptr, kLibrary},
    {"mas", required_argument, nullptr, kMas},
    {"save-mas", required_argument, nullptr, kSaveMas},
    {"answer", required_argument, nullptr, kAnswer},
    {"threads", required_argument, nullptr, kThreads},
    {"shard", required_argument, nullptr, kShard},
    {"merge-fronts", no_argument, nullptr, kMergeFronts},
    {nullptr, 0, nullptr, 0},
};

constexpr const char* kValidOptions =
    "--decimal-separator=C, --profile=FILE, --library=FILE, --json, --design=FILE, --save-design=FILE, --mas=FILE, "
    "--save-mas=FILE, --jsonl, --explain, --answer=full|summary, --max-line-bytes=N, --max-file-bytes=N, "
    "--threads=N, --shard=K/N, --merge-fronts, --help";

std::optional<std::size_t> ByteCount(const std::string& value) {
  std::size_t count = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, count);
  if (error != std::errc() || stop != end || count == 0) return std::nullopt;
  return count;
}

// The message for the option word that getopt_long refused (optopt names
// it when it is one of ours).
Error RefusedOption(const std::string& word) {
  for (const option& o : kOptions) {
    if (o.name == nullptr || o.val != optopt) continue;
    if (o.has_arg == no_argument) return Error{"option '" + word + "': --" + o.name + " takes no value"};
    return Error{"option '" + word + "' needs a value, as in --" + o.name +
                 (optopt == kSeparator                                 ? "=,"
                  : optopt == kMaxLineBytes || optopt == kMaxFileBytes ? "=16777216"
                  : optopt == kAnswer                                  ? "=summary"
                  : optopt == kThreads                                 ? "=4"
                  : optopt == kShard                                   ? "=1/4"
                                                                       : "=FILE")};
  }
  return Error{"unknown option '" + word + "'; valid options: " + kValidOptions};
}

// Sets the path of a file option, given once.
Done SetPath(std::optional<std::string>& path, const char* name, const char* value) {
  if (path) return Error{std::string(name) + " is given twice ('" + *path + "' and '" + value + "'): give it once"};
  path = value;
  return Done();
}

// The option c with its value, or the error it gives.
Done Take(int c, const char* value, Options& o, bool& max_line_bytes_given, bool& max_file_bytes_given) {
  switch (c) {
    case kSeparator: {
      const std::string text = value;
      if (!IsUnambiguousSeparator(text)) {
        return Error{"bad decimal separator '" + text +
                     "': give one ASCII character that is not a digit, a sign, an exponent letter, "
                     "white space or a control character, as in --decimal-separator=, or --decimal-separator=."};
      }
      o.format.decimal_separator = text[0];
      return Done();
    }
    case kJson: o.json = true; return Done();
    case kJsonl: o.jsonl = true; return Done();
    case kExplain: o.explain = true; return Done();
    case kHelp: o.help = true; return Done();
    case kMaxLineBytes:
    case kMaxFileBytes: {
      const bool line = c == kMaxLineBytes;
      const std::optional<std::size_t> bytes = ByteCount(value);
      if (!line && bytes && *bytes > app::kMaxFileBytesCeiling) {
        return Error{std::string("bad file length '") + value + "': give a number of bytes from 1 to " +
                     std::to_string(app::kMaxFileBytesCeiling) + ", as in --max-file-bytes=16777216"};
      }
      if (!bytes) {
        return Error{std::string(line ? "bad line length '" : "bad file length '") + value +
                     "': give a number of bytes of at least 1, as in --" +
                     (line ? "max-line-bytes" : "max-file-bytes") + "=16777216"};
      }
      (line ? o.max_line_bytes : o.max_file_bytes) = *bytes;
      (line ? max_line_bytes_given : max_file_bytes_given) = true;
      return Done();
    }
    case kAnswer: {
      const std::string_view shape = value;
      if (shape != "full" && shape != "summary") {
        return Error{std::string("bad answer '") + value + "': give full or summary, as in --answer=summary"};
      }
      o.answer = shape == "summary" ? app::AnswerShape::Summary : app::AnswerShape::Full;
      return Done();
    }
    case kDesign: return SetPath(o.design, "--design", value);
    case kSaveDesign: return SetPath(o.save_design, "--save-design", value);
    case kLibrary: return SetPath(o.library, "--library", value);
    case kMas: return SetPath(o.mas, "--mas", value);
    case kSaveMas: return SetPath(o.save_mas, "--save-mas", value);
    case kProfile: return SetPath(o.profile, "--profile", value);
    case kThreads: {
      const std::optional<std::size_t> n = ByteCount(value);
      if (!n || *n > kMaxThreads) {
        return Error{std::string("bad thread count '") + value + "': give a number from 1 to " +
                     std::to_string(kMaxThreads) + ", as in --threads=4"};
      }
      o.threads = static_cast<unsigned>(*n);
      return Done();
    }
    case kShard: {
      const std::string text = value;
      const std::size_t slash = text.find('/');
      const std::optional<std::size_t> k = slash == std::string::npos ? std::nullopt : ByteCount(text.substr(0, slash));
      const std::optional<std::size_t> n =
          slash == std::string::npos ? std::nullopt : ByteCount(text.substr(slash + 1));
      if (!k || !n || *k > *n) {
        return Error{"bad shard '" + text + "': give K/N with 1 <= K <= N, as in --shard=1/4"};
      }
      o.shard_k = *k;
      o.shard_n = *n;
      return Done();
    }
    case kMergeFronts: o.merge_fronts = true; return Done();
    default: return Error{"unknown option"};
  }
}

}  // namespace

Result<Options> ParseOptions(int argc, char** argv, char locale_separator) {
  Options o;
  o.format.decimal_separator = locale_separator;
  bool max_line_bytes_given = false;
  bool max_file_bytes_given = false;
  optind = 0;  // glibc: start afresh
  opterr = 0;  // our own messages name the word and the valid choices
  for (;;) {
    const int previous = optind == 0 ? 1 : optind;
    const int c = getopt_long(argc, argv, "", kOptions, nullptr);
    if (c == -1) break;
    if (c == '?') return RefusedOption(optind > previous ? argv[optind - 1] : argv[previous]);
    Done taken = Take(c, optarg, o, max_line_bytes_given, max_file_bytes_given);
    if (Error* error = ErrorOf(taken)) return std::move(*error);
  }
  if (o.json && o.jsonl) return Error{"--json and --jsonl exclude each other: --jsonl answers in JSON already"};
  if (o.explain && !o.json && !o.jsonl) {
    return Error{"--explain adds to JSON answers: give it with --json or --jsonl"};
  }
  if (max_line_bytes_given && !o.jsonl) {
    return Error{"--max-line-bytes limits the lines that --jsonl reads: give it with --jsonl"};
  }
  if (max_file_bytes_given && !o.design && !o.profile && !o.library && !o.mas && !o.merge_fronts) {
    return Error{
        "--max-file-bytes limits the files that --design, --profile, --library and --mas read: give it with one of "
        "them"};
  }
  for (int i = optind; i < argc; ++i) o.words.emplace_back(argv[i]);
  if (!o.merge_fronts && !o.words.empty() && o.words.back() == "explore") {
    o.explore = true;
    o.words.pop_back();
  }
  if (!o.merge_fronts && std::find(o.words.begin(), o.words.end(), "explore") != o.words.end()) {
    return Error{"explore is the last word: the words before it set the supply and the space"};
  }
  const bool shard_given = o.shard_n != 1;
  if ((o.threads || shard_given) && !o.explore && !o.merge_fronts) {
    return Error{"--threads and --shard share out explore's candidates: give them with the word explore"};
  }
  if (o.explore && (o.jsonl || o.save_design)) {
    return Error{"explore answers with its front: not with --jsonl or --save-design"};
  }
  if (o.merge_fronts && (o.jsonl || o.design || o.save_design || o.profile || o.library || shard_given)) {
    return Error{"--merge-fronts reads explore's answers, the files after it: no other input"};
  }
  if (o.merge_fronts && o.words.empty()) return Error{"--merge-fronts needs the answers' files: FILE..."};
  return o;
}

}  // namespace psr::cli
