#include "fields.hpp"

#include "decimal_separator.hpp"
#include "errors.hpp"
#include "number_to_text.hpp"
#include "text_to_number.hpp"

namespace psr {

std::optional<Field> FindField(std::string_view name) {
  for (const FieldInfo& info : kFieldTable) {
    if (info.name == name) return info.field;
  }
  return std::nullopt;
}

double TextToDouble(std::string_view text) {
  const Extended value = StrToFloat(text);
  unsigned flags = 0;
  const double rounded = ExtToDouble(value, flags);
  if (flags & kExtOverflow) throw EOverflow();
  return rounded;
}

double FieldSet::ReadNumber(Field f) const { return TextToDouble(ReadText(f)); }

void FieldSet::WriteNumber(Field f, double value) {
  WriteText(f, FormatDecimalText(ExtFromDouble(value), DecimalSeparator()).View());
}

MemoryFieldSet::MemoryFieldSet() {
  for (const FieldInfo& info : kFieldTable) texts_[static_cast<int>(info.field)] = info.default_text;
}

std::string MemoryFieldSet::ReadText(Field f) const { return texts_[static_cast<int>(f)]; }

double MemoryFieldSet::ReadNumber(Field f) const { return TextToDouble(texts_[static_cast<int>(f)]); }

void MemoryFieldSet::WriteText(Field f, std::string_view text) { texts_[static_cast<int>(f)] = text; }

}  // namespace psr
