// The readable forms of an answer's number texts in one call: every number
// text among its values, each as Readable gives it, and nothing else.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "json_line.hpp"
#include "readable_answer.hpp"
#include "readable_number.hpp"

namespace psr::app {
namespace {

using Json = nlohmann::json;

void CollectStrings(const Json& value, std::set<std::string>& texts) {
  if (value.is_string()) texts.insert(value.get<std::string>());
  if (value.is_structured()) {
    for (const Json& item : value) CollectStrings(item, texts);
  }
}

TEST(ReadableAnswer, EveryNumberTextOfAPageAnswerAsReadableGivesIt) {
  const struct {
    char separator;
    const char* line;
  } cases[] = {
      {'.', R"(["design", "snap", "check", "tolerance", "build"])"},
      {',', R"(["Io=2,4", "Vf=0,1", "Vthoc=0,75", "Vref=4,05", "Vocc=0,15", "zLp=1,4", "zRs=1,1", "design", "snap",
               "check", "tolerance", "build"])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.separator);
    const NumberFormat format{c.separator};
    const std::string answer = PageAnswer(c.line, format);
    const Json readable = Json::parse(ReadableTextsJson(answer, format));
    std::set<std::string> texts;
    CollectStrings(Json::parse(answer), texts);
    int numbers = 0;
    for (const std::string& text : texts) {
      const std::optional<ReadableNumber> plain = Readable(text, format, false);
      if (!plain) {
        EXPECT_FALSE(readable.contains(text)) << text;
        continue;
      }
      ++numbers;
      const ReadableNumber prefixed = *Readable(text, format, true);
      EXPECT_EQ(readable.value(text, Json()), Json::array({plain->digits, prefixed.digits, prefixed.prefix})) << text;
    }
    EXPECT_EQ(static_cast<int>(readable.size()), numbers);
    EXPECT_GT(numbers, 100);  // the answer's figures, not only its fields
  }
}

TEST(ReadableAnswer, KeysAndTextsThatAreNoNumbersAreLeftOut) {
  EXPECT_EQ(ReadableTextsJson(R"({"12": "x", "a": ["1.5E3", {"b": "1.5E3"}, 7, null]})", {}),
            R"({"1.5E3":["1500","1.5","k"]})");
  EXPECT_EQ(ReadableTextsJson("not json", {}), "{}");
  EXPECT_EQ(ReadableTextsJson(R"({"a": "1,5"})", {}), "{}");
}

}  // namespace
}  // namespace psr::app
