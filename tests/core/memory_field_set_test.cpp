// MemoryFieldSet keeps each field's number beside its text: whatever is
// written, and in whatever format, a field must read as its text does.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "errors.hpp"
#include "fields.hpp"
#include "operations.hpp"

namespace psr {
namespace {

using F = Field;

// Every field's ReadNumber against a fresh reading of its text.
void ExpectEveryFieldReadsAsItsText(const MemoryFieldSet& fields) {
  for (const FieldInfo& info : kFieldTable) {
    std::optional<double> expected;
    try {
      expected = TextToDouble(fields.ReadText(info.field), fields.Format());
    } catch (const Exception&) {
    }
    if (expected) {
      EXPECT_EQ(fields.ReadNumber(info.field), *expected) << info.name;
    } else {
      EXPECT_THROW(fields.ReadNumber(info.field), Exception) << info.name;
    }
  }
}

TEST(MemoryFieldSetNumbers, FieldsReadAsTheirTextsAfterEveryChange) {
  enum class Kind { kText, kNumber, kFormat, kDesign };
  const struct Step {
    const char* name;
    Kind kind;
    F field = F::Vo;
    const char* text = "";
    double value = 0;
  } steps[] = {
      {"the defaults", Kind::kText, F::Vo, "5"},
      {"a new text", Kind::kText, F::Vo, "12"},
      {"a text that is no number", Kind::kText, F::Io, "2 A"},
      {"the same field made a number again", Kind::kText, F::Io, "3.5"},
      {"a text beyond the double range", Kind::kText, F::Vf, "1E400"},
      {"a written number, read as its fifteen digits", Kind::kNumber, F::n, "", 1.0 / 3.0},
      {"a comma text under the point", Kind::kText, F::Vref, "4,05"},
      {"the comma", Kind::kFormat, F::Vo, ","},
      {"a comma text under the comma", Kind::kText, F::Vthoc, "0,7"},
      {"the point again", Kind::kFormat, F::Vo, "."},
      {"the chains over it all", Kind::kDesign},
  };
  MemoryFieldSet fields;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    ExpectEveryFieldReadsAsItsText(fields);  // numbers kept from before the step
    switch (step.kind) {
      case Kind::kText: fields.WriteText(step.field, step.text); break;
      case Kind::kNumber: fields.WriteNumber(step.field, step.value); break;
      case Kind::kFormat: fields.SetFormat({step.text[0]}); break;
      case Kind::kDesign:
        RunDesign(fields);
        RunVerification(fields);
        break;
    }
    ExpectEveryFieldReadsAsItsText(fields);
  }
  EXPECT_NE(fields.ReadNumber(F::n), 1.0 / 3.0);  // the text's digits, not the value written
}

TEST(MemoryFieldSetNumbers, CopiesKeepTheirOwnTextsAndNumbers) {
  MemoryFieldSet original;
  EXPECT_EQ(original.ReadNumber(F::Vo), 5.0);
  MemoryFieldSet copy = original;
  copy.WriteText(F::Vo, "7");
  EXPECT_EQ(copy.ReadNumber(F::Vo), 7.0);
  EXPECT_EQ(original.ReadNumber(F::Vo), 5.0);
  copy = original;
  EXPECT_EQ(copy.ReadNumber(F::Vo), 5.0);
  EXPECT_EQ(copy.Text(F::Vo), "5");
}

}  // namespace
}  // namespace psr
