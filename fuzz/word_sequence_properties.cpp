#include "word_sequence_properties.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <exception>
#include <set>
#include <sstream>
#include <variant>
#include <vector>

#include "answer_json.hpp"
#include "apply_words.hpp"
#include "fields.hpp"
#include "json_line.hpp"
#include "json_lines.hpp"
#include "number_text_properties.hpp"
#include "plain_answer.hpp"
#include "report_figures.hpp"
#include "session.hpp"
#include "words.hpp"

namespace psr::fuzz {
namespace {

using app::Action;
using app::Command;
using app::SetSetting;
using app::SetText;
using psr::Error;

// CheckFieldsJson looks for this in the JSON text of a field whose own bytes are not valid UTF-8.
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// The Monte Carlo draws an input may ask for in all. Each is checked some
// eight times, under the sanitizers: far more would pass the fuzzer's
// per-input time limit, which is there to catch loops, while the length of
// a run is bounded by the rule of mc_samples.
constexpr double kMaxDraws = 50'000;

// The input is escaped and cut by Printable, but what is appended as it stands, so text taken from
// the input has to go through Printable before it is passed here.
std::string Failure(std::string_view input, const std::string& what) {
  return "input \"" + Printable(input) + "\": " + what;
}

// The pieces between line breaks; n breaks give n + 1 pieces, empty ones too.
std::vector<std::string> SplitAtLineBreaks(std::string_view text) {
  // "a\n\nb" gives "a", "" and "b", and an empty text gives one empty piece, so the result holds
  // at least one piece.
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      pieces.emplace_back(text.substr(start));
      return pieces;
    }
    pieces.emplace_back(text.substr(start, end - start));
    // After a break at the very end, start equals the text's size. find then reports npos and
    // substr still accepts that position, which adds the last empty piece.
    start = end + 1;
  }
}

std::string_view CommandWord(Command c) {
  switch (c) {
    case Command::Design: return "design";
    case Command::Verify: return "verify";
    case Command::Clear: return "clear";
    case Command::Check: return "check";
    case Command::Snap: return "snap";
    case Command::Tolerance: return "tolerance";
    case Command::Build: return "build";
    case Command::CoreLoss: return "core_loss";
  }
  return {};
}

struct Words {
  std::vector<std::string> all;
  std::vector<std::string> valid;
  std::vector<Action> actions;                           // of the valid words, in order
  std::optional<std::string> first_error;                // the message of the first invalid word
  std::array<std::set<std::string>, kFieldCount> given;  // texts the words give each field
  bool clears = false;
  bool snaps = false;  // snap writes the chosen design into the verification panel's inputs
};

// 1. Each word is the action it names, or an error naming it.
std::optional<std::string> ParseWords(std::string_view input, std::string_view rest, NumberFormat format,
                                      Words& words) {
  words.all = SplitAtLineBreaks(rest);
  for (const std::string& word : words.all) {
    psr::Result<Action> parsed = app::ParseWord(word, format);
    if (const Error* error = ErrorOf(parsed)) {
      if (error->message.find('\n') != std::string::npos || error->message.find(word) == std::string::npos) {
        return Failure(input,
                       "the error for word \"" + Printable(word) + "\" is \"" + Printable(error->message) + "\"");
      }
      if (!words.first_error) words.first_error = error->message;
      continue;
    }
    const Action& action = std::get<Action>(parsed);
    if (const SetText* set = std::get_if<SetText>(&action)) {
      if (std::string(Name(set->field)) + "=" + set->text != word) {
        return Failure(input, "word \"" + Printable(word) + "\" sets " + std::string(Name(set->field)) + " to \"" +
                                  Printable(set->text) + "\"");
      }
      words.given[static_cast<std::size_t>(set->field)].insert(set->text);
    } else if (const SetSetting* set = std::get_if<SetSetting>(&action)) {
      const std::optional<app::NamedSetting> named = app::FindSetting(word.substr(0, word.find('=')));
      if (!named || named->key != set->key || std::string(named->setting->name) + "=" + set->text != word) {
        return Failure(input, "word \"" + Printable(word) + "\" sets a setting to \"" + Printable(set->text) + "\"");
      }
    } else {
      const Command command = std::get<Command>(action);
      if (CommandWord(command) != word) return Failure(input, "word \"" + Printable(word) + "\" is taken as a command");
      words.clears = words.clears || command == Command::Clear;
      // A build with core=auto snaps on the core it chooses.
      words.snaps = words.snaps || command == Command::Snap || command == Command::Build;
    }
    words.valid.push_back(word);
    words.actions.push_back(action);
  }
  return std::nullopt;
}

std::optional<std::string> ApplyWords(const Words& words, MemoryFieldSet& fields) {
  try {
    for (const app::StoppedChain& chain : test::Apply(fields, words.actions)) {
      const bool one_clean_line = std::none_of(chain.message.begin(), chain.message.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
      });
      if (!one_clean_line) return "the message of a stopped chain has a control character: " + Printable(chain.message);
    }
  } catch (const std::exception& e) {
    return std::string("Apply threw: ") + e.what();
  } catch (...) {
    return "Apply threw an exception of unknown type";
  }
  return std::nullopt;
}

// 2. What the calculations left in each field.
std::optional<std::string> CheckFieldTexts(std::string_view input, const Words& words, const MemoryFieldSet& fields,
                                           char separator) {
  for (const FieldInfo& info : kFieldTable) {
    const std::string text = fields.ReadText(info.field);
    // After a clear, "0" is accepted outside the verification panel even if no word gave it and it
    // is not the default.
    const bool cleared = words.clears && info.panel != Panel::Verification && text == "0";
    if (text == info.default_text || cleared || words.given[static_cast<std::size_t>(info.field)].count(text) != 0) {
      continue;
    }
    // Snap puts calculated numbers into the verification inputs, so these are held to the rule for
    // written numbers below instead of being refused as changed inputs.
    const bool snapped = words.snaps && info.panel == Panel::Verification;
    if (info.role == Role::Input && !snapped) {
      return Failure(input, "input field " + std::string(info.name) + " holds \"" + Printable(text) + "\"");
    }
    if (auto failure = CheckWrittenNumber(text, separator)) {
      return Failure(input, "result field " + std::string(info.name) + ": " + *failure);
    }
  }
  return std::nullopt;
}

// 3. The fields as one JSON object.
std::optional<std::string> CheckFieldsJson(std::string_view input, const MemoryFieldSet& fields) {
  const std::string json = app::FieldsAsJson(fields);
  if (json.find('\n') != std::string::npos) return Failure(input, "FieldsAsJson has a line break");
  // ordered_json keeps the keys in the order of the text, which the walk along kFieldTable needs;
  // plain json would sort them by name. With these arguments a syntax error gives a discarded
  // value instead of an exception.
  const nlohmann::ordered_json object = nlohmann::ordered_json::parse(json, nullptr, false);
  // A repeated key is stored once, so it shows up here as a size that is too small. The walk below
  // relies on this check: with too few entries, item would run past the end.
  if (object.is_discarded() || !object.is_object() || object.size() != kFieldCount) {
    return Failure(input, "FieldsAsJson is not an object of 46 fields: " + Printable(json));
  }
  auto item = object.items().begin();
  for (const FieldInfo& info : kFieldTable) {
    const std::string text = fields.ReadText(info.field);
    if (item.key() != info.name || !item.value().is_string()) {
      return Failure(input, "FieldsAsJson has \"" + item.key() + "\" in the place of " + std::string(info.name));
    }
    const std::string& shown = item.value().get_ref<const std::string&>();
    // Valid UTF-8 must come back unchanged. For other texts a replacement character somewhere is
    // enough, and the remaining bytes are not compared.
    const bool faithful = IsValidUtf8(text) ? shown == text : shown.find(kReplacementCharacter) != std::string::npos;
    if (!faithful) {
      return Failure(input, "FieldsAsJson shows " + std::string(info.name) + " \"" + Printable(text) + "\" as \"" +
                                Printable(shown) + "\"");
    }
    ++item;
  }
  return std::nullopt;
}

std::string AnswerError(const std::string& answer) {
  const nlohmann::json object = nlohmann::json::parse(answer, nullptr, false);
  if (object.is_discarded() || !object.is_object() || object.size() != 1 || !object.contains("error") ||
      !object["error"].is_string()) {
    return {};
  }
  return object["error"].get<std::string>();
}

// The answer that words give: the fields and the reports asked for, or the
// error when the sign-off parameters do not fit together or the line passes
// a bound of its work.
std::string ExpectedAnswer(const std::vector<Action>& actions, NumberFormat format) {
  const auto error_line = [](const Error& error) {
    std::string line = "{\"error\": ";
    app::AppendJsonString(line, error.message);
    return line + "}";
  };
  const Done consistent = app::CheckParameters(actions, {}, format);
  if (const Error* error = ErrorOf(consistent)) return error_line(*error);
  MemoryFieldSet fields(format);
  const Result<app::Reports> reports = app::RunWords(fields, actions, {});
  if (const Error* error = ErrorOf(reports)) return error_line(*error);
  return app::AnswerAsJson(fields, ValueOf(reports));
}

// 4. The same words through the JSON Lines mode.
std::optional<std::string> CheckWordsAsJsonLine(std::string_view input, const Words& words,
                                                const MemoryFieldSet& fields, char separator) {
  if (!std::all_of(words.all.begin(), words.all.end(), IsValidUtf8)) return std::nullopt;
  const NumberFormat format{separator};
  const std::string valid_line = nlohmann::json(words.valid).dump();
  const bool signoff = std::any_of(words.actions.begin(), words.actions.end(), [](const Action& a) {
    const Command* c = std::get_if<Command>(&a);
    return std::holds_alternative<SetSetting>(a) ||
           (c && *c != Command::Design && *c != Command::Verify && *c != Command::Clear);
  });
  const std::string expected = signoff ? ExpectedAnswer(words.actions, format) : app::FieldsAsJson(fields);
  if (app::AnswerJsonLine(valid_line, format) != expected) {
    return Failure(
        input, "the JSON line of the valid words gives \"" + Printable(app::AnswerJsonLine(valid_line, format)) + "\"");
  }
  if (auto bad = test::BadReportFigure(nlohmann::json::parse(expected), separator)) return Failure(input, *bad);
  if (words.first_error) {
    const std::string answer = app::AnswerJsonLine(nlohmann::json(words.all).dump(), format);
    if (AnswerError(answer) != *words.first_error) {
      return Failure(input, "the JSON line of all the words gives \"" + Printable(answer) + "\"");
    }
  }
  return std::nullopt;
}

// The answer a line should get: the fields its words give, or an error.
std::optional<std::string> ExpectedFieldsAnswer(std::string_view line, NumberFormat format) {
  if (line.find('\0') != std::string_view::npos) return std::nullopt;  // no JSON text holds a raw NUL
  const nlohmann::json array = nlohmann::json::parse(line, nullptr, false);
  if (array.is_discarded() || !array.is_array()) return std::nullopt;
  std::vector<Action> actions;
  for (const nlohmann::json& word : array) {
    if (!word.is_string()) return std::nullopt;
    psr::Result<Action> parsed = app::ParseWord(word.get_ref<const std::string&>(), format);
    if (std::holds_alternative<Error>(parsed)) return std::nullopt;
    actions.push_back(std::get<Action>(parsed));
  }
  return ExpectedAnswer(actions, format);
}

// The draws that the tolerance words ask for in all; each word runs as many
// as mc_samples says at that point.
double MonteCarloDraws(const std::vector<Action>& actions) {
  signoff::Parameters p;
  double draws = 0;
  for (const Action& action : actions) {
    const SetSetting* set = std::get_if<SetSetting>(&action);
    if (const signoff::Param* param = set ? std::get_if<signoff::Param>(&set->key) : nullptr) {
      p.Set(*param, set->value);
    } else if (const Command* command = std::get_if<Command>(&action); command && *command == Command::Tolerance) {
      draws += p[signoff::Param::mc_samples];
    }
  }
  return draws;
}

// The '\r' makes an empty line of a text with CRLF breaks count as blank too.
bool IsBlankLine(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

// 5. The rest as a JSON line, and as a stream of lines.
std::optional<std::string> CheckJsonLines(std::string_view input, std::string_view rest, NumberFormat format) {
  if (rest.find('\n') == std::string_view::npos) {
    const std::string answer = app::AnswerJsonLine(rest, format);
    const std::optional<std::string> expected = ExpectedFieldsAnswer(rest, format);
    const bool right = expected ? answer == *expected : !AnswerError(answer).empty();
    if (!right) return Failure(input, "AnswerJsonLine gives \"" + Printable(answer) + "\"");
  }
  std::istringstream in{std::string(rest)};
  std::ostringstream out;
  cli::JsonLinesOptions options;
  options.format = format;
  if (cli::RunJsonLines(in, out, options) != cli::JsonLinesEnd::InputEnded)
    return Failure(input, "RunJsonLines did not end");
  std::string expected;
  for (const std::string& line : SplitAtLineBreaks(rest)) {
    if (!IsBlankLine(line)) expected += app::AnswerJsonLine(line, format) + "\n";
  }
  if (out.str() != expected) return Failure(input, "RunJsonLines answers \"" + Printable(out.str()) + "\"");
  return std::nullopt;
}

std::optional<std::string> Check(std::string_view input) {
  const char separator = !input.empty() && (static_cast<unsigned char>(input[0]) & 1) ? ',' : '.';
  const std::string_view rest = input.empty() ? input : input.substr(1);
  const NumberFormat format{separator};

  Words words;
  if (auto failure = ParseWords(input, rest, format, words)) return failure;
  if (MonteCarloDraws(words.actions) > kMaxDraws) return std::nullopt;

  MemoryFieldSet fields(format);
  if (auto failure = ApplyWords(words, fields)) return Failure(input, *failure);
  MemoryFieldSet again(format);
  if (auto failure = ApplyWords(words, again)) return Failure(input, *failure);
  if (cli::FieldsAsLines(fields) != cli::FieldsAsLines(again)) {
    return Failure(input, "the same words gave different fields the second time");
  }
  const std::string lines = cli::FieldsAsLines(fields);
  if (std::count(lines.begin(), lines.end(), '\n') != kFieldCount) {
    return Failure(input, "FieldsAsLines is not one line per field: " + Printable(lines));
  }
  if (auto failure = CheckFieldTexts(input, words, fields, separator)) return failure;
  if (auto failure = CheckFieldsJson(input, fields)) return failure;
  if (auto failure = CheckWordsAsJsonLine(input, words, fields, separator)) return failure;
  return CheckJsonLines(input, rest, format);
}

}  // namespace

// Uses nlohmann's serializer as the judge: by default dump throws type_error on a string that is
// not UTF-8. The dumped text itself is not needed.
bool IsValidUtf8(const std::string& text) {
  try {
    static_cast<void>(nlohmann::json(text).dump());
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

std::optional<std::string> CheckWordSequence(std::string_view input) { return Check(input); }

}  // namespace psr::fuzz
