// A line of words as JSON: an array of word strings, read from the parser's
// events as they come, and the JSON answer to it, as psr-calc's JSON Lines
// mode gives it and as the page asks for it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "fields.hpp"
#include "number_format.hpp"
#include "session.hpp"
#include "words.hpp"

namespace psr::app {

// The words of one line, taken from the parser's events as they come (give
// it to nlohmann::json::sax_parse). It stops the parse at the first element
// that is not a string, so nothing but the words is ever held: no document
// tree, no nesting.
class WordArrayReader {
 public:
  using json = nlohmann::json;

  explicit WordArrayReader(NumberFormat format) : format_(format) {}

  bool null() { return NotAWord(); }
  bool boolean(bool) { return NotAWord(); }
  bool number_integer(json::number_integer_t) { return NotAWord(); }
  bool number_unsigned(json::number_unsigned_t) { return NotAWord(); }
  bool number_float(json::number_float_t, const json::string_t&) { return NotAWord(); }
  bool binary(json::binary_t&) { return NotAWord(); }
  bool start_object(std::size_t) { return NotAWord(); }
  bool key(json::string_t&) { return NotAWord(); }
  bool end_object() { return NotAWord(); }
  bool start_array(std::size_t);
  bool end_array() { return true; }
  bool string(json::string_t& word);
  bool parse_error(std::size_t, const std::string&, const json::exception&);

  // Ready for the next line; the list of words keeps its buffer.
  void Reset();

  // Appends the answer (see AnswerJsonLine) once the parse has ended, or
  // {"error": "..."}: the words applied to fields, which hold the defaults
  // in the reader's format. valid_bytes is false when the line holds a byte
  // that no JSON text may hold (a raw NUL).
  void AppendAnswer(std::string& out, MemoryFieldSet& fields, bool valid_bytes, bool explain,
                    const ParameterSet& base) const;
  // The short answer to the same words (see SummaryJsonLine).
  void AppendSummary(std::string& out, MemoryFieldSet& fields, bool valid_bytes, bool explain,
                     const ParameterSet& base) const;
  // The same answer in the page's one shape (see PageAnswer).
  void AppendPageAnswer(std::string& out, MemoryFieldSet& fields, bool valid_bytes, const ParameterSet& base) const;
  // The MAS document of the words' build (see PageMas).
  void AppendPageMas(std::string& out, MemoryFieldSet& fields, bool valid_bytes, const ParameterSet& base) const;

 private:
  bool NotAWord();
  // Why the line is refused before any word runs (not JSON, a raw NUL, an
  // element that is no word), or Done when its words can run.
  Done Accepted(bool valid_bytes) const;
  // The reports of the words applied to fields, or nothing when the line is
  // refused, its {"error": "..."} then appended to out.
  std::optional<Reports> Run(std::string& out, MemoryFieldSet& fields, bool valid_bytes,
                             const ParameterSet& base) const;

  NumberFormat format_;
  bool in_array_ = false;
  bool invalid_ = false;
  std::optional<std::string> problem_;
  std::vector<Action> actions_;
};

// The output line (without its line break) for one input line: the 46
// fields after the words were applied to a fresh default field set, or
// {"error": "..."} when the line is not a JSON array of strings or one of
// its words is unknown. With any sign-off word the answer holds the fields
// and the reports, starting from base (the parameters and the parts
// library). With explain, the object ends with the "stopped" entry when a
// design or verification stopped.
// The texts are read and written in the format.
std::string AnswerJsonLine(std::string_view line, NumberFormat format, bool explain = false,
                           const ParameterSet& base = {});

// The short answer to the same line (summary_answer.hpp), or {"error": "..."}.
std::string SummaryJsonLine(std::string_view line, NumberFormat format, bool explain = false,
                            const ParameterSet& base = {});

// The answer to the same line in one shape whatever words it holds, as the
// page reads it: {"fields": {...46...}, the reports asked for, "periods"
// with the check (see PeriodsJson), "stopped": [...] when a design or
// verification stopped}, or {"error": "..."}. Its members are those of
// AnswerJsonLine with explain, the fields always inside "fields", and the
// periods that the page's plots draw.
std::string PageAnswer(std::string_view line, NumberFormat format, const ParameterSet& base = {});

// The page's "Save as MAS": {"mas": "the document's text"} for the last
// build of the line's words (see MasDocument), or {"error": "..."} when the
// words are refused or no document can be written.
std::string PageMas(std::string_view line, NumberFormat format, const ParameterSet& base = {});

}  // namespace psr::app
