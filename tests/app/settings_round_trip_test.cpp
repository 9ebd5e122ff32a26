// Every setting of the one list round-trips exactly: a text that its rule
// takes, given as a word or in a profile, is saved in the design file as it
// was given (a sign-off whole number as its plain integer), and that file's
// text reads back as the very same value, under either separator. The texts
// are drawn at random (seeded) from the number grammar, up to twenty
// digits, and kept when the rule takes them, with the rule's edges and the
// digits that once came back rounded.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "design_file.hpp"
#include "named_settings.hpp"
#include "profile.hpp"
#include "rule_edges.hpp"
#include "session.hpp"
#include "text_to_number.hpp"
#include "words.hpp"

namespace psr::app {
namespace {

constexpr std::uint64_t kSeed = 28;
constexpr int kTextsPerSetting = 40;
constexpr int kMostTries = 20000;  // draws for one text the rule takes

// A number text with '.': an optional sign, up to twenty digits around the
// point and an exponent now and then.
std::string DrawNumberText(std::mt19937_64& random) {
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<std::uint64_t>(n)); };
  std::string text = below(8) == 0 ? "-" : "";
  const int digits = 1 + below(20);
  const int point = below(digits + 1);
  for (int k = 0; k < digits; ++k) {
    if (k == point && k > 0) text += '.';
    text += static_cast<char>('0' + below(10));
  }
  if (below(4) == 0) {
    text += below(2) ? 'e' : 'E';
    text += std::to_string(below(7) - 3);
  }
  return text;
}

// A name of 1 to 64 bytes of printable ASCII, quotes and backslashes
// included, or of a few letters outside it.
std::string DrawName(std::mt19937_64& random) {
  const std::vector<std::string> letters = {"a", "Z", "9", "/", "\"", "\\", " ", "=", ",", ".", "é", "变"};
  std::string name;
  const std::size_t length = 1 + random() % 30;
  while (name.size() < length) name += letters[random() % letters.size()];
  return name.substr(0, kMaxNameBytes);
}

// Texts the setting's rule takes: its edges, its default, its words, and
// random draws.
std::vector<std::string> TextsFor(const Setting& setting, std::mt19937_64& random) {
  const test::RuleEdges edges = test::EdgesOf(setting);
  std::vector<std::string> texts = edges.taken;
  texts.emplace_back(setting.default_text);
  for (int k = 0; !WordAt(setting, k).empty(); ++k) texts.emplace_back(WordAt(setting, k));
  if (setting.rule == Rule::Choice) return texts;
  for (int tries = 0; static_cast<int>(texts.size()) < kTextsPerSetting && tries < kMostTries; ++tries) {
    std::string text = setting.rule == Rule::PartName ? DrawName(random) : DrawNumberText(random);
    if (!ErrorOf(ReadSetting(setting, text, NumberFormat{}))) texts.push_back(std::move(text));
  }
  EXPECT_GE(texts.size(), 6u) << setting.name << ": too few texts the rule takes";
  return texts;
}

// The same value: a number to the bit (the sign of a zero included), a word as it is.
bool SameValue(const Value& a, const Value& b) {
  const double* x = std::get_if<double>(&a);
  const double* y = std::get_if<double>(&b);
  if (!x || !y) return a == b;
  return *x == *y && std::signbit(*x) == std::signbit(*y);
}

// The text that a design file saved after the start and the words holds
// for the setting, or nothing when it holds none.
std::optional<std::string> SavedText(const NamedSetting& named, const std::vector<Action>& actions,
                                     const ParameterSet& base, NumberFormat format) {
  MemoryFieldSet fields(format);
  const Result<Reports> reports = RunWords(fields, actions, base);
  EXPECT_EQ(ErrorOf(reports), nullptr);
  if (ErrorOf(reports)) return std::nullopt;
  const std::string file = DesignAsJson(fields, ParameterTexts(ValueOf(reports), format));
  // The file is read back by the one reader, and its text for the setting taken from there.
  const Result<DesignWords> read = ReadDesign(file, format);
  EXPECT_EQ(ErrorOf(read), nullptr) << (ErrorOf(read) ? ErrorOf(read)->message : "") << "\n" << file;
  if (ErrorOf(read)) return std::nullopt;
  for (const Action& action : ValueOf(read).actions) {
    const SetSetting* set = std::get_if<SetSetting>(&action);
    if (set && set->key == named.key) return set->text;
  }
  return std::nullopt;
}

// What a design file should hold for a text given with the format's separator.
std::string Expected(const NamedSetting& named, const Value& value, const std::string& given, NumberFormat format) {
  const bool whole = !named.IsBuild() && KindOf(named.setting->rule) == RuleKind::Whole;
  return whole ? WriteSetting(*named.setting, value, format) : given;
}

void ExpectRoundTrip(const NamedSetting& named, const std::string& given, const std::optional<std::string>& saved,
                     const Value& value, NumberFormat format, const char* path) {
  const Setting& s = *named.setting;
  SCOPED_TRACE(std::string(path) + " " + std::string(s.name) + "=" + given + " with '" + format.decimal_separator +
               "'");
  if (!saved) {
    // A build setting is saved once the build is used; its value was the
    // default's (-0 equals a default 0, as the build takes it).
    ASSERT_TRUE(named.IsBuild());
    EXPECT_TRUE(value == ValueOf(ReadSetting(s, s.default_text, NumberFormat{})));
    return;
  }
  EXPECT_EQ(*saved, Expected(named, value, given, format));
  const Result<Value> read_back = ReadSetting(s, *saved, format);
  ASSERT_EQ(ErrorOf(read_back), nullptr) << *saved;
  if (s.rule == Rule::Range) {
    // A range's text is its numbers in the format: the same numbers.
    EXPECT_EQ(RangeValues(*saved, format), RangeValues(std::get<std::string>(value), NumberFormat{})) << *saved;
  } else {
    EXPECT_TRUE(SameValue(ValueOf(read_back), value)) << *saved;
  }
}

TEST(SettingsRoundTrip, EverySettingThroughWordsProfilesAndDesignFiles) {
  std::mt19937_64 random(kSeed);
  for (const NamedSetting& named : kSettings) {
    const Setting& s = *named.setting;
    for (const std::string& text : TextsFor(s, random)) {
      const Value value = ValueOf(ReadSetting(s, text, NumberFormat{}));
      for (const NumberFormat format : {NumberFormat{'.'}, NumberFormat{','}}) {
        const bool number =
            KindOf(s.rule) == RuleKind::Number || KindOf(s.rule) == RuleKind::Whole || s.rule == Rule::Range;
        const std::string moved = number ? WithSeparator(text, NumberFormat{}, format) : text;
        // As a word of the command line (or of a design file, which is read as words).
        const Result<Action> word = ParseWord(std::string(s.name) + "=" + moved, format);
        ASSERT_EQ(ErrorOf(word), nullptr) << s.name << "=" << moved;
        ExpectRoundTrip(named, moved, SavedText(named, {ValueOf(word)}, {}, format), value, format, "word");
        // In a profile, which writes its numbers with '.'.
        const nlohmann::json profile = {{std::string(s.name), text}};
        const Result<ParameterSet> base = ReadProfile(profile.dump());
        ASSERT_EQ(ErrorOf(base), nullptr) << profile.dump();
        ExpectRoundTrip(named, moved, SavedText(named, {}, ValueOf(base), format), value, format, "profile");
      }
    }
  }
}

// The issue's profile: the seventeenth digit decides the core the build takes.
TEST(SettingsRoundTrip, AProfileTextOfSeventeenDigitsIsSavedWhole) {
  const Result<ParameterSet> base = ReadProfile(R"({"fill_max_pct": "94.303030303030305"})");
  ASSERT_EQ(ErrorOf(base), nullptr);
  const NamedSetting named = *FindSetting("fill_max_pct");
  EXPECT_EQ(SavedText(named, {}, ValueOf(base), NumberFormat{}), "94.303030303030305");
  EXPECT_EQ(SavedText(named, {}, ValueOf(base), NumberFormat{','}), "94,303030303030305");
}

}  // namespace
}  // namespace psr::app
