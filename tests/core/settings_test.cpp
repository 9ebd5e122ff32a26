// The settings' one reader and writer: each rule at its edges with its one
// message, numbers under either separator, whole numbers read on their
// digits, the words a rule takes, and the values written back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "number_to_text.hpp"
#include "rule_edges.hpp"
#include "settings.hpp"

namespace psr {
namespace {

constexpr NumberFormat kPoint{'.'};
constexpr NumberFormat kComma{','};

std::string MessageOf(const Result<Value>& read) { return ErrorOf(read) ? ErrorOf(read)->message : "taken"; }

Setting RowOf(Rule rule, std::string_view words = {}) { return {"x", "1", Unit::None, "a setting", rule, words}; }

TEST(Settings, EachRuleTakesItsEdgesAndRefusesPastThemWithItsMessage) {
  int rules = 0;
  for (const test::RuleEdges& edges : test::AllRuleEdges()) {
    const Setting row = RowOf(edges.rule);
    for (const std::string& text : edges.taken) {
      const Result<Value> read = ReadSetting(row, text, kPoint);
      EXPECT_EQ(MessageOf(read), "taken") << text;
    }
    for (const auto& [text, message] : edges.refused) EXPECT_EQ(MessageOf(ReadSetting(row, text, kPoint)), message);
    ++rules;
  }
  EXPECT_EQ(rules, static_cast<int>(Rule::Range)) << "every rule but Choice, which has its own test";
}

TEST(Settings, ARangeHoldsItsValuesUnderTheSeparatorAndAListItsNames) {
  const std::vector<double> vor = RangeValues("60:100:5", kPoint);
  ASSERT_EQ(vor.size(), 9u);
  EXPECT_EQ(vor.front(), 60);
  EXPECT_EQ(vor.back(), 100);
  // A decimal step that does not add up exactly still reaches its end.
  const std::vector<double> tenths = RangeValues("0.3:0.9:0.1", kPoint);
  ASSERT_EQ(tenths.size(), 7u);
  EXPECT_EQ(FloatToStr(tenths.back(), kPoint), "0.9");
  EXPECT_EQ(RangeValues("62,5:70:2,5", kComma), (std::vector<double>{62.5, 65, 67.5, 70}));
  EXPECT_EQ(MessageOf(ReadSetting(RowOf(Rule::Range), "62.5:70:2.5", kComma)),
            "'62.5:70:2.5' is not from:to:step, three numbers with the decimal separator ','");
  EXPECT_TRUE(RangeValues("60:100", kPoint).empty());
  EXPECT_TRUE(ListedNames("all").empty());
  EXPECT_EQ(ListedNames("RM8,E20/10/5"), (std::vector<std::string>{"RM8", "E20/10/5"}));
}

TEST(Settings, NumbersFollowTheSeparatorAndTheDoubleRange) {
  const struct {
    Rule rule;
    const char* text;
    NumberFormat format;
    const char* message;
  } cases[] = {
      {Rule::Positive, "abc", kPoint, "'abc' is not a number with the decimal separator '.'"},
      {Rule::Positive, "", kPoint, "'' is not a number with the decimal separator '.'"},
      {Rule::Positive, "0.5", kComma, "'0.5' is not a number with the decimal separator ','"},
      {Rule::Seed, "seven", kComma, "'seven' is not a number with the decimal separator ','"},
      {Rule::Positive, "1E400", kPoint, "'1E400' lies beyond the double range"},
      {Rule::Layers, "-1E400", kPoint, "'-1E400' lies beyond the double range"},
      {Rule::Seed, "1E400", kPoint, "'1E400' must be a whole number from 0 to 9007199254740992"},
      {Rule::Positive, "0,5", kComma, "taken"},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf(ReadSetting(RowOf(c.rule), c.text, c.format)), c.message) << c.text;
}

// Whole numbers are read on their digits, exactly, in any form that is a
// number text, and written back as plain integers; other numbers as number
// texts in the format.
TEST(Settings, WholeNumbersAreExactAndWrittenAsIntegers) {
  const struct {
    Rule rule;
    const char* text;
    NumberFormat format;
    const char* written;
  } cases[] = {
      {Rule::Seed, "9007199254740991", kPoint, "9007199254740991"},
      {Rule::Seed, "9.007199254740991E15", kPoint, "9007199254740991"},
      {Rule::Seed, " +42 ", kPoint, "42"},
      {Rule::Seed, "-0", kPoint, "0"},
      {Rule::Seed, "0.000E5", kPoint, "0"},
      {Rule::Samples, "1e4", kPoint, "10000"},
      {Rule::Samples, "10000.0", kPoint, "10000"},
      {Rule::Count, "0,03E2", kComma, "3"},
      {Rule::Series, "9,6E1", kComma, "96"},
      {Rule::Digits, "015", kPoint, "15"},
      {Rule::Layers, "1E1", kPoint, "10"},
      {Rule::Positive, "0,45", kComma, "0,45"},
      {Rule::Positive, "4.50E-1", kPoint, "0.45"},
  };
  for (const auto& c : cases) {
    const Setting row = RowOf(c.rule);
    const Result<Value> read = ReadSetting(row, c.text, c.format);
    ASSERT_EQ(MessageOf(read), "taken") << c.text;
    EXPECT_EQ(WriteSetting(row, ValueOf(read), c.format), c.written) << c.text;
  }
}

TEST(Settings, AChoiceTakesItsWordsOnly) {
  const Setting two = RowOf(Rule::Choice, "split simple");
  EXPECT_EQ(ValueOf(ReadSetting(two, "simple", kPoint)), Value(std::string("simple")));
  EXPECT_EQ(MessageOf(ReadSetting(two, "Split", kPoint)), "'Split' must be split or simple");
  EXPECT_EQ(MessageOf(ReadSetting(two, "split simple", kPoint)), "'split simple' must be split or simple");
  EXPECT_EQ(MessageOf(ReadSetting(two, "", kPoint)), "'' must be split or simple");
  const Setting three = RowOf(Rule::Choice, "tiw enamel litz");
  EXPECT_EQ(MessageOf(ReadSetting(three, "silk", kPoint)), "'silk' must be tiw, enamel or litz");
  EXPECT_EQ(WordIndex(three, "litz"), 2);
  EXPECT_EQ(WordIndex(three, "lit"), -1);
  EXPECT_EQ(WordAt(three, 1), "enamel");
  EXPECT_EQ(WordAt(three, 3), "");
}

// A number rule with words takes each word as it is, and numbers by its rule.
TEST(Settings, ANumberRuleTakesItsWordsBesidesItsNumbers) {
  const Setting row = RowOf(Rule::Share, "auto");
  const Result<Value> word = ReadSetting(row, "auto", kComma);
  ASSERT_EQ(MessageOf(word), "taken");
  EXPECT_EQ(WriteSetting(row, ValueOf(word), kComma), "auto");
  EXPECT_EQ(ValueOf(ReadSetting(row, "1,5", kComma)), Value(1.5));
  EXPECT_EQ(MessageOf(ReadSetting(row, "Auto", kComma)), "'Auto' is not a number with the decimal separator ','");
  EXPECT_EQ(MessageOf(ReadSetting(row, "0", kComma)), "'0' must lie in (0, 100] percent");
}

// A value that is a number already keeps to the same rules; its message
// writes it in the format.
TEST(Settings, ANumberValueKeepsToTheRule) {
  EXPECT_EQ(ValueOf(ReadSetting(RowOf(Rule::Tolerance), 99.5, kComma)), Value(99.5));
  EXPECT_EQ(MessageOf(ReadSetting(RowOf(Rule::Tolerance), 100.5, kComma)), "'100,5' must lie in [0, 100) percent");
  EXPECT_EQ(MessageOf(ReadSetting(RowOf(Rule::Count), 2.5, kPoint)), "'2.5' must be a whole number from 1 to 1000");
  EXPECT_EQ(MessageOf(ReadSetting(RowOf(Rule::Choice, "a b"), 1, kPoint)), "'1' must be a or b");
  EXPECT_EQ(MessageOf(ReadSetting(RowOf(Rule::PartName), 1, kPoint)), "'1' is a number, not a name");
}

TEST(Settings, UnitsFollowTheNamesEndings) {
  EXPECT_EQ(setting_rows::UnitOfName("rup_kohm"), Unit::Kilohm);
  EXPECT_EQ(setting_rows::UnitOfName("esr_mohm"), Unit::Milliohm);
  EXPECT_EQ(setting_rows::UnitOfName("rds_on_ohm"), Unit::Ohm);
  EXPECT_EQ(setting_rows::UnitOfName("j_a_mm2"), Unit::AmperePerSquareMillimetre);
  EXPECT_EQ(setting_rows::UnitOfName("ripple_mv"), Unit::Millivolt);
  EXPECT_EQ(setting_rows::UnitOfName("keep"), Unit::None);
  EXPECT_EQ(PlainText(Unit::Microsecond), "us");
  EXPECT_EQ(PageText(Unit::Microsecond), "µs");
  EXPECT_EQ(WindowText(Unit::Kilohm), "KΩ");
}

}  // namespace
}  // namespace psr
