#include "json_lines.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "line_reader.hpp"
#include "signoff_output.hpp"
#include "signoff_session.hpp"
#include "words.hpp"

namespace psr::cli {
namespace {

constexpr std::string_view kNotJson = "not valid JSON: expected an array of word strings";
constexpr std::string_view kNotArray = "not a JSON array: expected an array of word strings";
constexpr std::string_view kNotString = "not a string in the array: every word must be a JSON string";

std::string ErrorLine(std::string_view message) {
  std::string line = "{\"error\": ";
  AppendJsonString(line, message);
  line += '}';
  return line;
}

// The words of one line, taken from the parser's events as they come. It
// stops the parse at the first element that is not a string, so nothing but
// the words is ever held: no document tree, no nesting.
class WordArrayReader {
 public:
  using json = nlohmann::json;

  bool null() { return NotAWord(); }
  bool boolean(bool) { return NotAWord(); }
  bool number_integer(json::number_integer_t) { return NotAWord(); }
  bool number_unsigned(json::number_unsigned_t) { return NotAWord(); }
  bool number_float(json::number_float_t, const json::string_t&) { return NotAWord(); }
  bool binary(json::binary_t&) { return NotAWord(); }
  bool start_object(std::size_t) { return NotAWord(); }
  bool key(json::string_t&) { return NotAWord(); }
  bool end_object() { return NotAWord(); }
  bool start_array(std::size_t) {
    if (in_array_) return NotAWord();
    in_array_ = true;
    return true;
  }
  bool end_array() { return true; }
  explicit WordArrayReader(NumberFormat format) : format_(format) {}

  bool string(json::string_t& word) {
    if (!in_array_) return NotAWord();
    if (problem_) return true;  // the answer is the first problem; the rest is only checked as JSON
    std::variant<Action, WordError> parsed = ParseWord(word, format_);
    if (WordError* error = std::get_if<WordError>(&parsed)) {
      problem_ = std::move(error->message);
    } else {
      actions_.push_back(std::move(std::get<Action>(parsed)));
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    invalid_ = true;
    return false;
  }

  // The answer once the parse has ended; valid_bytes is false when the line
  // holds a byte that no JSON text may hold (a raw NUL).
  std::string Answer(bool valid_bytes, bool explain, const signoff::Parameters& base) const {
    if (invalid_ || !valid_bytes) return ErrorLine(kNotJson);
    if (problem_) return ErrorLine(*problem_);
    if (std::optional<WordError> error = CheckParameters(actions_, base, format_)) return ErrorLine(error->message);
    MemoryFieldSet fields(format_);
    const Reports reports = RunWords(fields, actions_, base);
    std::string answer = AnswerAsJson(fields, reports);
    if (explain) AppendStoppedEntry(answer, reports.stopped);
    return answer;
  }

 private:
  bool NotAWord() {
    if (!problem_) problem_ = std::string(in_array_ ? kNotString : kNotArray);
    return false;
  }

  NumberFormat format_;
  bool in_array_ = false;
  bool invalid_ = false;
  std::optional<std::string> problem_;
  std::vector<Action> actions_;
};

std::string TooLongLine(std::size_t max_line_bytes) {
  return ErrorLine("line longer than " + std::to_string(max_line_bytes) +
                   " bytes: not read (--max-line-bytes sets the limit)");
}

}  // namespace

std::string AnswerJsonLine(std::string_view line, NumberFormat format, bool explain, const signoff::Parameters& base) {
  WordArrayReader words(format);
  nlohmann::json::sax_parse(line.begin(), line.end(), &words);
  // The parser takes a NUL byte for the end of its input.
  return words.Answer(line.find('\0') == std::string_view::npos, explain, base);
}

JsonLinesEnd RunJsonLines(std::istream& in, std::ostream& out, const JsonLinesOptions& options) {
  LineReader lines(*in.rdbuf(), options.max_line_bytes);
  std::string answer;
  while (lines.StartLine()) {
    WordArrayReader words(options.format);
    nlohmann::json::sax_parse(lines.begin(), lines.end(), &words);
    lines.SkipRest();
    if (lines.Failed()) break;  // a line cut short by a read error gets no answer
    if (lines.Blank()) continue;
    answer = lines.TooLong() ? TooLongLine(options.max_line_bytes) : words.Answer(!lines.HasNul(), options.explain, options.parameters);
    answer += '\n';
    out.write(answer.data(), static_cast<std::streamsize>(answer.size()));
    // Whoever drives us line by line waits for each answer before sending the
    // next line; a batch already buffered is answered without a flush each.
    if (!lines.MoreWaiting()) out.flush();
    if (!out) return JsonLinesEnd::WriteFailed;
  }
  out.flush();
  if (!out) return JsonLinesEnd::WriteFailed;
  return lines.Failed() ? JsonLinesEnd::ReadFailed : JsonLinesEnd::InputEnded;
}

}  // namespace psr::cli
