// The two worked examples, read from tests/data/worked_examples.json, the
// one file that every test and check takes them from.
#pragma once

#include <algorithm>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "fields.hpp"

namespace psr::test {

using FieldTexts = std::vector<std::pair<Field, std::string>>;

struct WorkedExample {
  std::string operation;  // the psr-calc word: "design" or "verify"
  FieldTexts inputs;      // the fields the operation reads, in table order
  FieldTexts results;     // the texts it writes, in step order
};

struct WorkedExamples {
  WorkedExample design;
  WorkedExample verification;
};

namespace worked_examples_file {

inline FieldTexts Texts(const nlohmann::ordered_json& object) {
  FieldTexts texts;
  for (const auto& [name, text] : object.items()) {
    const std::optional<Field> field = FindField(name);
    if (!field) throw std::runtime_error("worked examples: no field named '" + name + "'");
    texts.emplace_back(*field, text.get<std::string>());
  }
  return texts;
}

inline WorkedExample Example(const nlohmann::ordered_json& example) {
  return {example.at("operation").get<std::string>(), Texts(example.at("inputs")), Texts(example.at("results"))};
}

inline WorkedExamples Load() {
  std::ifstream in(PSR_WORKED_EXAMPLES);
  if (!in) throw std::runtime_error("cannot open " PSR_WORKED_EXAMPLES);
  const nlohmann::ordered_json file = nlohmann::ordered_json::parse(in);
  return {Example(file.at("design")), Example(file.at("verification"))};
}

}  // namespace worked_examples_file

// Read once, on first use.
inline const WorkedExamples& Examples() {
  static const WorkedExamples examples = worked_examples_file::Load();
  return examples;
}

// The text a worked example writes into a field, with the given decimal separator.
inline std::string ExampleText(Field field, char separator = '.') {
  for (const WorkedExample* example : {&Examples().design, &Examples().verification}) {
    for (auto [f, text] : example->results) {
      if (f != field) continue;
      std::replace(text.begin(), text.end(), '.', separator);
      return text;
    }
  }
  throw std::out_of_range("no worked example writes " + std::string(Name(field)));
}

}  // namespace psr::test
