#include "json_lines.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "errors.hpp"
#include "line_reader.hpp"
#include "signoff_output.hpp"
#include "signoff_session.hpp"
#include "words.hpp"

namespace psr::cli {
namespace {

constexpr std::string_view kNotJson = "not valid JSON: expected an array of word strings";
constexpr std::string_view kNotArray = "not a JSON array: expected an array of word strings";
constexpr std::string_view kNotString = "not a string in the array: every word must be a JSON string";

void AppendErrorLine(std::string& out, std::string_view message) {
  out += "{\"error\": ";
  AppendJsonString(out, message);
  out += '}';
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
  bool string(json::string_t& word) {
    if (!in_array_) return NotAWord();
    if (problem_) return true;  // the answer is the first problem; the rest is only checked as JSON
    std::variant<Action, WordError> parsed = ParseWord(word);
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

  // Ready for the next line; the list of words keeps its buffer.
  void Reset() {
    in_array_ = false;
    invalid_ = false;
    problem_.reset();
    actions_.clear();
  }

  // Appends the answer once the parse has ended, the words applied to fields,
  // which hold the defaults; valid_bytes is false when the line holds a byte
  // that no JSON text may hold (a raw NUL).
  void AppendAnswer(std::string& out, MemoryFieldSet& fields, bool valid_bytes, bool explain,
                    const signoff::Parameters& base) const {
    if (invalid_ || !valid_bytes) return AppendErrorLine(out, kNotJson);
    if (problem_) return AppendErrorLine(out, *problem_);
    if (std::optional<WordError> error = CheckParameters(actions_, base)) return AppendErrorLine(out, error->message);
    const Reports reports = RunWords(fields, actions_, base);
    AppendAnswerJson(out, fields, reports);
    if (explain) AppendStoppedEntry(out, reports.stopped);
  }

 private:
  bool NotAWord() {
    if (!problem_) problem_ = std::string(in_array_ ? kNotString : kNotArray);
    return false;
  }

  bool in_array_ = false;
  bool invalid_ = false;
  std::optional<std::string> problem_;
  std::vector<Action> actions_;
};

std::string TooLongLine(std::size_t max_line_bytes) {
  return "line longer than " + std::to_string(max_line_bytes) + " bytes: not read (--max-line-bytes sets the limit)";
}

// The default fields with their texts read once: copied over the fields of
// the last line, they bring back the texts, into the buffers that are
// there, and the numbers.
MemoryFieldSet ReadDefaults() {
  MemoryFieldSet defaults;
  for (const FieldInfo& info : kFieldTable) {
    try {
      defaults.ReadNumber(info.field);
    } catch (const Exception&) {
      // no number with this separator: read, and fail, when a step needs it
    }
  }
  return defaults;
}

}  // namespace

std::string AnswerJsonLine(std::string_view line, bool explain, const signoff::Parameters& base) {
  WordArrayReader words;
  nlohmann::json::sax_parse(line.begin(), line.end(), &words);
  MemoryFieldSet fields;
  std::string answer;
  // The parser takes a NUL byte for the end of its input.
  words.AppendAnswer(answer, fields, line.find('\0') == std::string_view::npos, explain, base);
  return answer;
}

// One line's answer goes out as it is written, from one buffer that every
// line reuses; the fields and the words keep their buffers from line to line.
JsonLinesEnd RunJsonLines(std::istream& in, std::ostream& out, const JsonLinesOptions& options) {
  LineReader lines(*in.rdbuf(), options.max_line_bytes);
  const MemoryFieldSet defaults = ReadDefaults();
  MemoryFieldSet fields;
  WordArrayReader words;
  std::string answer;
  while (lines.StartLine()) {
    words.Reset();
    nlohmann::json::sax_parse(lines.begin(), lines.end(), &words);
    lines.SkipRest();
    if (lines.Failed()) break;  // a line cut short by a read error gets no answer
    if (lines.Blank()) continue;
    answer.clear();
    if (lines.TooLong()) {
      AppendErrorLine(answer, TooLongLine(options.max_line_bytes));
    } else {
      fields = defaults;
      words.AppendAnswer(answer, fields, !lines.HasNul(), options.explain, options.parameters);
    }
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
