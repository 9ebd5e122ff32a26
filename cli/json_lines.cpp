#include "json_lines.hpp"

#include <nlohmann/json.hpp>

#include "answer_json.hpp"
#include "json_line.hpp"
#include "line_reader.hpp"

namespace psr::cli {
namespace {

std::string TooLongLine(std::size_t max_line_bytes) {
  return app::ErrorAsJson("line longer than " + std::to_string(max_line_bytes) +
                          " bytes: not read (--max-line-bytes sets the limit)");
}

}  // namespace

JsonLinesEnd RunJsonLines(std::istream& in, std::ostream& out, const JsonLinesOptions& options) {
  LineReader lines(*in.rdbuf(), options.max_line_bytes);
  std::string answer;
  while (lines.StartLine()) {
    app::WordArrayReader words(options.format);
    nlohmann::json::sax_parse(lines.begin(), lines.end(), &words);
    lines.SkipRest();
    if (lines.Failed()) break;  // a line cut short by a read error gets no answer
    if (lines.Blank()) continue;
    answer = lines.TooLong() ? TooLongLine(options.max_line_bytes)
                             : app::AnswerWords(words.Words(!lines.HasNul()), options.format, options.explain,
                                                options.parameters);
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
