#include "json_line.hpp"

#include "answer_json.hpp"
#include "mas_document.hpp"
#include "operating_point_json.hpp"
#include "session.hpp"
#include "summary_answer.hpp"
#include "work_bounds.hpp"

namespace psr::app {
namespace {

constexpr std::string_view kNotJson = "not valid JSON: expected an array of word strings";
constexpr std::string_view kNotArray = "not a JSON array: expected an array of word strings";
constexpr std::string_view kNotString = "not a string in the array: every word must be a JSON string";

}  // namespace

bool WordArrayReader::start_array(std::size_t) {
  if (in_array_) return NotAWord();
  in_array_ = true;
  return true;
}

bool WordArrayReader::string(json::string_t& word) {
  if (!in_array_) return NotAWord();
  if (problem_) return true;  // the answer is the first problem; the rest is only checked as JSON
  if (actions_.size() == kMaxWordsPerLine) {
    problem_ = TooManyWords().message;  // and the words are not held
    return true;
  }
  Result<Action> parsed = ParseWord(word, format_);
  if (Error* error = ErrorOf(parsed)) {
    problem_ = std::move(error->message);
  } else {
    actions_.push_back(std::move(std::get<Action>(parsed)));
  }
  return true;
}

bool WordArrayReader::parse_error(std::size_t, const std::string&, const json::exception&) {
  invalid_ = true;
  return false;
}

bool WordArrayReader::NotAWord() {
  if (!problem_) problem_ = std::string(in_array_ ? kNotString : kNotArray);
  return false;
}

void WordArrayReader::Reset() {
  in_array_ = false;
  invalid_ = false;
  problem_.reset();
  actions_.clear();
}

Done WordArrayReader::Accepted(bool valid_bytes) const {
  if (invalid_ || !valid_bytes) return Error{std::string(kNotJson)};
  if (problem_) return Error{*problem_};
  return Done();
}

std::optional<Reports> WordArrayReader::Run(std::string& out, MemoryFieldSet& fields, bool valid_bytes,
                                            const ParameterSet& base) const {
  const Done accepted = Accepted(valid_bytes);
  if (const Error* error = ErrorOf(accepted)) {
    AppendErrorJson(out, error->message);
    return std::nullopt;
  }
  const Done consistent = CheckParameters(actions_, base, format_);
  if (const Error* error = ErrorOf(consistent)) {
    AppendErrorJson(out, error->message);
    return std::nullopt;
  }
  Result<Reports> reports = RunWords(fields, actions_, base);
  if (const Error* error = ErrorOf(reports)) {
    AppendErrorJson(out, error->message);
    return std::nullopt;
  }
  return std::move(ValueOf(reports));
}

void WordArrayReader::AppendAnswer(std::string& out, MemoryFieldSet& fields, bool valid_bytes, bool explain,
                                   const ParameterSet& base) const {
  const std::optional<Reports> reports = Run(out, fields, valid_bytes, base);
  if (!reports) return;
  AppendAnswerJson(out, fields, *reports, explain);
}

void WordArrayReader::AppendSummary(std::string& out, MemoryFieldSet& fields, bool valid_bytes, bool explain,
                                    const ParameterSet& base) const {
  const std::optional<Reports> reports = Run(out, fields, valid_bytes, base);
  if (!reports) return;
  AppendSummaryJson(out, fields, *reports, explain);
}

void WordArrayReader::AppendPageAnswer(std::string& out, MemoryFieldSet& fields, bool valid_bytes,
                                       const ParameterSet& base) const {
  const std::optional<Reports> reports = Run(out, fields, valid_bytes, base);
  if (!reports) return;
  nlohmann::ordered_json answer = ReportsJson(fields, *reports);
  if (reports->check) answer["periods"] = PeriodsJson(fields, reports->parameters);
  if (!reports->stopped.empty()) answer["stopped"] = StoppedJson(reports->stopped);
  out += JsonLine(answer);
}

void WordArrayReader::AppendPageMas(std::string& out, MemoryFieldSet& fields, bool valid_bytes,
                                    const ParameterSet& base) const {
  const std::optional<Reports> reports = Run(out, fields, valid_bytes, base);
  if (!reports) return;
  const Result<std::string> document = MasDocument(fields, *reports);
  if (const Error* error = ErrorOf(document)) {
    AppendErrorJson(out, error->message);
    return;
  }
  out += JsonLine({{"mas", ValueOf(document)}});
}

namespace {

// The answer of one line on fresh default fields, in the shape that append writes.
template <typename Append>
std::string AnswerOf(std::string_view line, NumberFormat format, Append append) {
  WordArrayReader words(format);
  nlohmann::json::sax_parse(line.begin(), line.end(), &words);
  MemoryFieldSet fields(format);
  std::string answer;
  // The parser takes a NUL byte for the end of its input.
  append(words, answer, fields, line.find('\0') == std::string_view::npos);
  return answer;
}

}  // namespace

std::string AnswerJsonLine(std::string_view line, NumberFormat format, bool explain, const ParameterSet& base) {
  return AnswerOf(line, format,
                  [&](const WordArrayReader& words, std::string& out, MemoryFieldSet& fields, bool valid) {
                    words.AppendAnswer(out, fields, valid, explain, base);
                  });
}

std::string SummaryJsonLine(std::string_view line, NumberFormat format, bool explain, const ParameterSet& base) {
  return AnswerOf(line, format,
                  [&](const WordArrayReader& words, std::string& out, MemoryFieldSet& fields, bool valid) {
                    words.AppendSummary(out, fields, valid, explain, base);
                  });
}

std::string PageAnswer(std::string_view line, NumberFormat format, const ParameterSet& base) {
  return AnswerOf(line, format,
                  [&](const WordArrayReader& words, std::string& out, MemoryFieldSet& fields, bool valid) {
                    words.AppendPageAnswer(out, fields, valid, base);
                  });
}

std::string PageMas(std::string_view line, NumberFormat format, const ParameterSet& base) {
  return AnswerOf(line, format,
                  [&](const WordArrayReader& words, std::string& out, MemoryFieldSet& fields, bool valid) {
                    words.AppendPageMas(out, fields, valid, base);
                  });
}

}  // namespace psr::app
