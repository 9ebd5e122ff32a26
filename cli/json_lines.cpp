#include "json_lines.hpp"

#include <nlohmann/json.hpp>

#include "answer_json.hpp"
#include "errors.hpp"
#include "fields.hpp"
#include "json_line.hpp"
#include "line_reader.hpp"

namespace psr::cli {
namespace {

std::string TooLongLine(std::size_t max_line_bytes) {
  return "line longer than " + std::to_string(max_line_bytes) + " bytes: not read (--max-line-bytes sets the limit)";
}

// The default fields with their texts read once: copied over the fields of
// the last line, they bring back the texts, into the buffers that are
// there, and the numbers.
MemoryFieldSet ReadDefaults(NumberFormat format) {
  MemoryFieldSet defaults(format);
  for (const FieldInfo& info : kFieldTable) {
    try {
      defaults.ReadNumber(info.field);
    } catch (const Exception&) {
      // no number in this format: read, and fail, when a step needs it
    }
  }
  return defaults;
}

}  // namespace

// One line's answer goes out as it is written, from one buffer that every
// line reuses; the fields and the words keep their buffers from line to line.
JsonLinesEnd RunJsonLines(std::istream& in, std::ostream& out, const JsonLinesOptions& options) {
  LineReader lines(*in.rdbuf(), options.max_line_bytes);
  const MemoryFieldSet defaults = ReadDefaults(options.format);
  MemoryFieldSet fields(options.format);
  app::WordArrayReader words(options.format);
  std::string answer;
  while (lines.StartLine()) {
    words.Reset();
    nlohmann::json::sax_parse(lines.begin(), lines.end(), &words);
    lines.SkipRest();
    if (lines.Failed()) break;  // a line cut short by a read error gets no answer
    if (lines.Blank()) continue;
    answer.clear();
    if (lines.TooLong()) {
      app::AppendErrorJson(answer, TooLongLine(options.max_line_bytes));
    } else {
      fields = defaults;
      if (options.shape == app::AnswerShape::Summary) {
        words.AppendSummary(answer, fields, !lines.HasNul(), options.explain, options.parameters);
      } else {
        words.AppendAnswer(answer, fields, !lines.HasNul(), options.explain, options.parameters);
      }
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
