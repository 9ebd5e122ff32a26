// The 46 named fields of the calculator, their panels, roles and default
// texts, and the FieldSet: the text of every field, with the number
// operations on top of it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace psr {

// In table order: panel by panel, top to bottom, the verification panel's
// left column before its right column.
enum class Field : std::uint8_t {
  ACVmin, ACVmax, Vo, Io, efficiency, f, Vf, Vor, Bm, Ae, Vcc, Vthoc, Kt, Vref,
  n, Ipeak, Rs, Lp, Np, Ns, Nf, Vmosds, Vccd, Vod, Rocc, Rup, Rdown, Vocc,
  zNp, zNs, zNf, zLp, zRs, zRdown, zRup, zRocc, lg,
  zn, zVor, zIpeak, zIo, zf, zBm, zVds, zVccd, zVod,
};
inline constexpr int kFieldCount = 46;

enum class Panel : std::uint8_t { Input, Results, Verification };  // Panel1, Panel2, Panel4
enum class Role : std::uint8_t { Input, Result };

struct FieldInfo {
  Field field;
  std::string_view name;
  Panel panel;
  Role role;
  std::string_view default_text;
};

// All fields in table order; kFieldTable[i].field == Field(i).
extern const std::array<FieldInfo, kFieldCount> kFieldTable;

inline const FieldInfo& Info(Field f) { return kFieldTable[static_cast<int>(f)]; }
inline std::string_view Name(Field f) { return Info(f).name; }
// The field of that exact (case-sensitive) name.
std::optional<Field> FindField(std::string_view name);

// The texts of the 46 fields, in UTF-8. Subclasses decide where a text lives:
// in memory, or in an edit box of the window. ReadNumber and WriteNumber
// convert through the text, so a value always passes as it is shown.
class FieldSet {
 public:
  virtual ~FieldSet() = default;

  virtual std::string ReadText(Field f) const = 0;
  virtual void WriteText(Field f, std::string_view text) = 0;

  // The field's text as a double: throws EConvertError when it is not a
  // number and EOverflow when its value lies beyond the double range. A
  // store that holds its texts as UTF-8 may override it to read the text in
  // place; the result must be that of TextToDouble(ReadText(f)).
  virtual double ReadNumber(Field f) const;
  // Writes the text of the value, fifteen significant digits at most.
  void WriteNumber(Field f, double value);
};

// A text as a calculation reads it: StrToFloat, then rounded to a double.
// Throws EConvertError or EOverflow.
double TextToDouble(std::string_view text);

// A field set that keeps its texts in memory, starting from the defaults.
class MemoryFieldSet final : public FieldSet {
 public:
  MemoryFieldSet();
  std::string ReadText(Field f) const override;
  void WriteText(Field f, std::string_view text) override;
  double ReadNumber(Field f) const override;

 private:
  std::array<std::string, kFieldCount> texts_;
};

}  // namespace psr
