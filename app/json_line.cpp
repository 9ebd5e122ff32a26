#include "json_line.hpp"

#include "answer_json.hpp"
#include "session.hpp"

namespace psr::app {
namespace {

constexpr std::string_view kNotJson = "not valid JSON: expected an array of word strings";
constexpr std::string_view kNotArray = "not a JSON array: expected an array of word strings";
constexpr std::string_view kNotString = "not a string in the array: every word must be a JSON string";

using LineWords = Result<std::vector<Action>>;

LineWords ReadLine(std::string_view line, NumberFormat format) {
  WordArrayReader words(format);
  nlohmann::json::sax_parse(line.begin(), line.end(), &words);
  // The parser takes a NUL byte for the end of its input.
  return words.Words(line.find('\0') == std::string_view::npos);
}

}  // namespace

bool WordArrayReader::start_array(std::size_t) {
  if (in_array_) return NotAWord();
  in_array_ = true;
  return true;
}

bool WordArrayReader::string(json::string_t& word) {
  if (!in_array_) return NotAWord();
  if (problem_) return true;  // the answer is the first problem; the rest is only checked as JSON
  Result<Action> parsed = ParseWord(word, format_);
  if (Error* error = std::get_if<Error>(&parsed)) {
    problem_ = std::move(error->message);
  } else {
    actions_.push_back(std::move(std::get<Action>(parsed)));
  }
  return true;
}

bool WordArrayReader::parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
  invalid_ = true;
  return false;
}

bool WordArrayReader::NotAWord() {
  if (!problem_) problem_ = std::string(in_array_ ? kNotString : kNotArray);
  return false;
}

LineWords WordArrayReader::Words(bool valid_bytes) const {
  if (invalid_ || !valid_bytes) return Error{std::string(kNotJson)};
  if (problem_) return Error{*problem_};
  return actions_;
}

std::string AnswerWords(const LineWords& words, NumberFormat format, bool explain, const signoff::Parameters& base) {
  if (const Error* error = std::get_if<Error>(&words)) return ErrorAsJson(error->message);
  const std::vector<Action>& actions = std::get<std::vector<Action>>(words);
  if (std::optional<Error> error = CheckParameters(actions, base, format)) return ErrorAsJson(error->message);
  MemoryFieldSet fields(format);
  const Reports reports = RunWords(fields, actions, base);
  std::string answer = AnswerAsJson(fields, reports);
  if (explain) AppendStoppedEntry(answer, reports.stopped);
  return answer;
}

std::string AnswerJsonLine(std::string_view line, NumberFormat format, bool explain, const signoff::Parameters& base) {
  return AnswerWords(ReadLine(line, format), format, explain, base);
}

}  // namespace psr::app
