// psr-calc's command line read in process: the options and the words among
// them, and every kind of misuse with its one message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options.hpp"

namespace psr::cli {
namespace {

// The arguments after the program's name, parsed with ',' as the locale's separator.
Result<Options> Parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "psr-calc");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return ParseOptions(static_cast<int>(arguments.size()), argv.data(), ',');
}

TEST(Options, DefaultsAndTheWordsAmongTheOptions) {
  const Result<Options> none = Parse({});
  ASSERT_EQ(ErrorOf(none), nullptr);
  EXPECT_EQ(ValueOf(none).format, NumberFormat{','});
  EXPECT_FALSE(ValueOf(none).json || ValueOf(none).jsonl || ValueOf(none).help || ValueOf(none).profile);
  EXPECT_EQ(ValueOf(none).max_file_bytes, app::kDefaultMaxFileBytes);
  EXPECT_EQ(ValueOf(none).answer, app::AnswerShape::Full);

  const Result<Options> mixed = Parse({"Vo=12", "--json", "design", "--decimal-separator=.", "--explain", "snap",
                                       "--design=d.json", "--max-file-bytes=99", "--", "--help"});
  ASSERT_EQ(ErrorOf(mixed), nullptr) << ErrorOf(mixed)->message;
  const Options& o = ValueOf(mixed);
  EXPECT_EQ(o.words, (std::vector<std::string>{"Vo=12", "design", "snap", "--help"}));
  EXPECT_TRUE(o.json && o.explain && !o.help);
  EXPECT_EQ(o.format, NumberFormat{'.'});
  EXPECT_EQ(o.design, "d.json");
  EXPECT_EQ(o.max_file_bytes, 99u);

  const Result<Options> lines =
      Parse({"--jsonl", "--answer=summary", "--max-line-bytes=40", "--profile=p", "--library=l", "--help"});
  ASSERT_EQ(ErrorOf(lines), nullptr);
  EXPECT_TRUE(ValueOf(lines).jsonl && ValueOf(lines).help);
  EXPECT_EQ(ValueOf(lines).max_line_bytes, 40u);
  EXPECT_EQ(ValueOf(lines).answer, app::AnswerShape::Summary);
  EXPECT_EQ(ValueOf(lines).profile, "p");
  EXPECT_EQ(ValueOf(lines).library, "l");

  const Result<Options> ceiling = Parse({"--max-file-bytes=268435456", "--library=l"});
  ASSERT_EQ(ErrorOf(ceiling), nullptr);
  EXPECT_EQ(ValueOf(ceiling).max_file_bytes, app::kMaxFileBytesCeiling);
}

TEST(Options, MisuseIsNamedInOneMessage) {
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"--bogus"},
       "unknown option '--bogus'; valid options: --decimal-separator=C, --profile=FILE, --library=FILE, "
       "--json, --design=FILE, --save-design=FILE, --mas=FILE, --save-mas=FILE, --jsonl, --explain, "
       "--answer=full|summary, --max-line-bytes=N, --max-file-bytes=N, --threads=N, --shard=K/N, --merge-fronts, "
       "--help"},
      {{"-x"},
       "unknown option '-x'; valid options: --decimal-separator=C, --profile=FILE, --library=FILE, --json, "
       "--design=FILE, --save-design=FILE, --mas=FILE, --save-mas=FILE, --jsonl, --explain, --answer=full|summary, "
       "--max-line-bytes=N, --max-file-bytes=N, --threads=N, --shard=K/N, --merge-fronts, --help"},
      {{"--mas"}, "option '--mas' needs a value, as in --mas=FILE"},
      {{"--save-mas=a", "--save-mas=b"}, "--save-mas is given twice ('a' and 'b'): give it once"},
      {{"--json=1"}, "option '--json=1': --json takes no value"},
      {{"--design"}, "option '--design' needs a value, as in --design=FILE"},
      {{"design", "--decimal-separator"}, "option '--decimal-separator' needs a value, as in --decimal-separator=,"},
      {{"--answer"}, "option '--answer' needs a value, as in --answer=summary"},
      {{"--answer=short"}, "bad answer 'short': give full or summary, as in --answer=summary"},
      {{"--max-line-bytes"}, "option '--max-line-bytes' needs a value, as in --max-line-bytes=16777216"},
      {{"--decimal-separator=e"},
       "bad decimal separator 'e': give one ASCII character that is not a digit, a sign, an "
       "exponent letter, white space or a control character, as in --decimal-separator=, "
       "or --decimal-separator=."},
      {{"--max-line-bytes=0", "--jsonl"},
       "bad line length '0': give a number of bytes of at least 1, as in "
       "--max-line-bytes=16777216"},
      {{"--max-file-bytes=x"},
       "bad file length 'x': give a number of bytes of at least 1, as in "
       "--max-file-bytes=16777216"},
      // A file is held whole while it is read: no bound above the ceiling.
      {{"--max-file-bytes=268435457", "--design=d"},
       "bad file length '268435457': give a number of bytes from 1 to 268435456, as in --max-file-bytes=16777216"},
      {{"--max-file-bytes=18446744073709551615", "--design=d"},
       "bad file length '18446744073709551615': give a number of bytes from 1 to 268435456, as in "
       "--max-file-bytes=16777216"},
      {{"--profile=a", "--profile=b"}, "--profile is given twice ('a' and 'b'): give it once"},
      {{"--json", "--jsonl"}, "--json and --jsonl exclude each other: --jsonl answers in JSON already"},
      {{"--explain"}, "--explain adds to JSON answers: give it with --json or --jsonl"},
      {{"--max-line-bytes=10"}, "--max-line-bytes limits the lines that --jsonl reads: give it with --jsonl"},
      {{"--max-file-bytes=10"},
       "--max-file-bytes limits the files that --design, --profile, --library and --mas read: give "
       "it with one of them"},
      // explore's options.
      {{"--threads=0", "explore"}, "bad thread count '0': give a number from 1 to 1024, as in --threads=4"},
      {{"--threads=1025", "explore"}, "bad thread count '1025': give a number from 1 to 1024, as in --threads=4"},
      {{"--shard=3/2", "explore"}, "bad shard '3/2': give K/N with 1 <= K <= N, as in --shard=1/4"},
      {{"--shard=1", "explore"}, "bad shard '1': give K/N with 1 <= K <= N, as in --shard=1/4"},
      {{"--shard"}, "option '--shard' needs a value, as in --shard=1/4"},
      {{"--threads=2", "design"},
       "--threads and --shard share out explore's candidates: give them with the word explore"},
      {{"explore", "design"}, "explore is the last word: the words before it set the supply and the space"},
      {{"--jsonl", "explore"}, "explore answers with its front: not with --jsonl or --save-design"},
      {{"--merge-fronts"}, "--merge-fronts needs the answers' files: FILE..."},
      {{"--merge-fronts", "--design=d", "a"},
       "--merge-fronts reads explore's answers, the files after it: no other input"},
  };
  for (const auto& c : cases) {
    const Result<Options> parsed = Parse(c.arguments);
    ASSERT_NE(ErrorOf(parsed), nullptr) << c.arguments.front();
    EXPECT_EQ(ErrorOf(parsed)->message, c.message);
  }
}

}  // namespace
}  // namespace psr::cli
