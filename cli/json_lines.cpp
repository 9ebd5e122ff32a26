#include "json_lines.hpp"

#include <nlohmann/json.hpp>

#include "signoff_output.hpp"
#include "signoff_session.hpp"
#include "words.hpp"

namespace psr::cli {
namespace {

std::string ErrorLine(std::string_view message) {
  std::string line = "{\"error\": ";
  AppendJsonString(line, message);
  line += '}';
  return line;
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

std::string AnswerJsonLine(std::string_view line, const signoff::Parameters& base) {
  nlohmann::json words = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
  if (words.is_discarded()) return ErrorLine("not valid JSON: expected an array of word strings");
  if (!words.is_array()) return ErrorLine("not a JSON array: expected an array of word strings");

  std::vector<Action> actions;
  actions.reserve(words.size());
  for (const nlohmann::json& word : words) {
    if (!word.is_string()) return ErrorLine("not a string in the array: every word must be a JSON string");
    std::variant<Action, WordError> parsed = ParseWord(word.get_ref<const std::string&>());
    if (WordError* error = std::get_if<WordError>(&parsed)) return ErrorLine(error->message);
    actions.push_back(std::move(std::get<Action>(parsed)));
  }
  if (std::optional<WordError> error = CheckParameters(actions, base)) return ErrorLine(error->message);
  MemoryFieldSet fields;
  const Reports reports = RunWords(fields, actions, base);
  return AnswerAsJson(fields, reports);
}

void RunJsonLines(std::istream& in, std::ostream& out, const signoff::Parameters& base) {
  std::string line;
  std::string answer;
  while (std::getline(in, line)) {
    if (IsBlank(line)) continue;
    answer = AnswerJsonLine(line, base);
    answer += '\n';
    out.write(answer.data(), static_cast<std::streamsize>(answer.size()));
    // Whoever drives us line by line waits for each answer before sending the
    // next line; a batch already buffered is answered without a flush each.
    if (in.rdbuf()->in_avail() <= 0) out.flush();
  }
  out.flush();
}

}  // namespace psr::cli
