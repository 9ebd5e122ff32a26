// Each rule of the settings at its edges: texts it takes just at them and
// texts it refuses just past them, with the one message it gives, written
// with '.' as the decimal separator. The rules' own tests read it on rows of
// their own, and the table test of every setting on the settings' rows.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "settings.hpp"

namespace psr::test {

struct RuleEdges {
  Rule rule;
  std::vector<std::string> taken;
  std::vector<std::pair<std::string, std::string>> refused;  // a text and its message
};

// A list of one-letter names as long as a list may be.
inline std::string LongestList() {
  std::string list = "xx";
  while (list.size() < kMaxListBytes) list += ",x";
  return list;
}

// Every rule but Choice, whose words are its row's (see ChoiceEdges).
inline const std::vector<RuleEdges>& AllRuleEdges() {
  static const std::vector<RuleEdges> edges = {
      {Rule::Positive,
       {"5E-324", "1E308"},
       {{"0", "'0' must be greater than 0"},
        {"-0", "'-0' must be greater than 0"},
        {"-1", "'-1' must be greater than 0"}}},
      {Rule::NonNegative, {"0", "-0", "1E308"}, {{"-1E-300", "'-1E-300' must not be negative"}}},
      {Rule::Share,
       {"1E-300", "100"},
       {{"0", "'0' must lie in (0, 100] percent"},
        {"100.000000000001", "'100.000000000001' must lie in (0, 100] percent"}}},
      {Rule::PartialShare,
       {"0", "100"},
       {{"-1E-9", "'-1E-9' must lie in [0, 100] percent"}, {"100.5", "'100.5' must lie in [0, 100] percent"}}},
      {Rule::Tolerance,
       {"0", "99.9999999999999"},
       {{"100", "'100' must lie in [0, 100) percent"}, {"-1E-300", "'-1E-300' must lie in [0, 100) percent"}}},
      {Rule::Temperature,
       {"-60", "150"},
       {{"-60.0000000001", "'-60.0000000001' must lie in [-60, 150] degC"},
        {"150.000000001", "'150.000000001' must lie in [-60, 150] degC"}}},
      {Rule::Duty,
       {"-1", "0", "1"},
       {{"-0.5", "'-0.5' must lie in [0, 1], or be -1 for a sine"},
        {"1.0000000001", "'1.0000000001' must lie in [0, 1], or be -1 for a sine"},
        {"-1.0000000001", "'-1.0000000001' must lie in [0, 1], or be -1 for a sine"}}},
      {Rule::Signed, {"-1E308", "-0", "1E308"}, {{"-1E309", "'-1E309' lies beyond the double range"}}},
      // Read as a number rounded to a double, then judged: 1 plus 1E-20 is 1.
      {Rule::Layers,
       {"0", "10", "1.00000000000000000001"},
       {{"-1", "'-1' must be a whole number from 0 to 10"},
        {"0.5", "'0.5' must be a whole number from 0 to 10"},
        {"11", "'11' must be a whole number from 0 to 10"}}},
      {Rule::Samples,
       {"1", "1E6"},
       {{"0", "'0' must be a whole number from 1 to 1000000"},
        {"1000001", "'1000001' must be a whole number from 1 to 1000000"},
        {"2.5", "'2.5' must be a whole number from 1 to 1000000"},
        {"1E300", "'1E300' must be a whole number from 1 to 1000000"}}},
      // Read on the text's digits: no rounding makes a whole number of a fraction.
      {Rule::Seed,
       {"0", "9007199254740992"},
       {{"-1", "'-1' must be a whole number from 0 to 9007199254740992"},
        {"9007199254740993", "'9007199254740993' must be a whole number from 0 to 9007199254740992"},
        {"1.00000000000000000001", "'1.00000000000000000001' must be a whole number from 0 to 9007199254740992"},
        {"1E-400", "'1E-400' must be a whole number from 0 to 9007199254740992"}}},
      {Rule::Series,
       {"24", "48", "96", "192"},
       {{"12", "'12' must be 24, 48, 96 or 192"}, {"96.5", "'96.5' must be 24, 48, 96 or 192"}}},
      {Rule::Digits,
       {"1", "15"},
       {{"0", "'0' must be a whole number from 1 to 15"}, {"16", "'16' must be a whole number from 1 to 15"}}},
      {Rule::Count,
       {"1", "1000"},
       {{"0", "'0' must be a whole number from 1 to 1000"}, {"1001", "'1001' must be a whole number from 1 to 1000"}}},
      {Rule::PartName,
       {"E25/13/7", std::string(kMaxNameBytes, 'x')},
       {{"", "an empty name"},
        {std::string(kMaxNameBytes + 1, 'x'), "a name longer than 64 bytes"},
        {"N87\t", "a name with a control character"}}},
      {Rule::NameList,
       {"all", "E25/13/7", "RM8,E20/10/5", std::string(kMaxNameBytes, 'x'), LongestList()},
       {{"", "an empty list"},
        {"RM8,,RM6", "'RM8,,RM6' holds an empty name"},
        {"RM8,", "'RM8,' holds an empty name"},
        {std::string(kMaxNameBytes + 1, 'x'),
         std::string(kMaxNameBytes + 1, 'x').insert(0, 1, '\'').append("' holds a name longer than 64 bytes")},
        {std::string(kMaxListBytes + 1, ','), "a list longer than 4096 bytes"},
        {"RM8\t", "a list with a control character"}}},
      {Rule::Range,
       {"60:100:5", "1:1:1", "0.3:0.9:0.1", "1:1000:1", "1E-300:1E-300:1E300"},
       {{"60:100", "'60:100' is not from:to:step"},
        {"60:100:5:1", "'60:100:5:1' is not from:to:step"},
        {"60:x:5", "'60:x:5' is not from:to:step, three numbers with the decimal separator '.'"},
        {"1:1E400:1", "'1:1E400:1' is not from:to:step, three numbers with the decimal separator '.'"},
        {"0:10:1", "'0:10:1' must start above 0"},
        {"10:9:1", "'10:9:1' must not end below its start"},
        {"1:2:0", "'1:2:0' must have a step greater than 0"},
        {"1:1001:1", "'1:1001:1' holds more than 1000 values"}}},
  };
  return edges;
}

// A Choice at its edges: each of its words, and a text that is none of them.
inline RuleEdges ChoiceEdges(const Setting& setting) {
  RuleEdges edges{Rule::Choice, {}, {}};
  std::string list;
  for (int k = 0; !WordAt(setting, k).empty(); ++k) edges.taken.emplace_back(WordAt(setting, k));
  for (std::size_t k = 0; k < edges.taken.size(); ++k) {
    list += k == 0 ? "" : k + 1 == edges.taken.size() ? " or " : ", ";
    list += edges.taken[k];
  }
  edges.refused.emplace_back(edges.taken.front() + "x", "'" + edges.taken.front() + "x' must be " + list);
  return edges;
}

// The edges of the setting's rule.
inline RuleEdges EdgesOf(const Setting& setting) {
  if (setting.rule == Rule::Choice) return ChoiceEdges(setting);
  for (const RuleEdges& edges : AllRuleEdges()) {
    if (edges.rule == setting.rule) return edges;
  }
  return {setting.rule, {}, {}};
}

}  // namespace psr::test
