#include "fields.hpp"

#include "number_to_text.hpp"
#include "errors.hpp"
#include "text_to_number.hpp"

namespace psr {

namespace {
using F = Field;
constexpr Panel kIn = Panel::Input;
constexpr Panel kRes = Panel::Results;
constexpr Panel kVer = Panel::Verification;
constexpr Role kInput = Role::Input;
constexpr Role kResult = Role::Result;
}  // namespace

const std::array<FieldInfo, kFieldCount> kFieldTable = {{
    {F::ACVmin, "ACVmin", kIn, kInput, "90"},
    {F::ACVmax, "ACVmax", kIn, kInput, "264"},
    {F::Vo, "Vo", kIn, kInput, "5"},
    {F::Io, "Io", kIn, kInput, "2.4"},
    {F::efficiency, "efficiency", kIn, kInput, "85"},
    {F::f, "f", kIn, kInput, "45"},
    {F::Vf, "Vf", kIn, kInput, "0.1"},
    {F::Vor, "Vor", kIn, kInput, "73"},
    {F::Bm, "Bm", kIn, kInput, "3000"},
    {F::Ae, "Ae", kIn, kInput, "27"},
    {F::Vcc, "Vcc", kIn, kInput, "14"},
    {F::Vthoc, "Vthoc", kIn, kInput, "0.75"},
    {F::Kt, "Kt", kIn, kInput, "2"},
    {F::Vref, "Vref", kIn, kInput, "4.05"},
    {F::n, "n", kRes, kResult, "0"},
    {F::Ipeak, "Ipeak", kRes, kResult, "0"},
    {F::Rs, "Rs", kRes, kResult, "0"},
    {F::Lp, "Lp", kRes, kResult, "0"},
    {F::Np, "Np", kRes, kResult, "0"},
    {F::Ns, "Ns", kRes, kResult, "0"},
    {F::Nf, "Nf", kRes, kResult, "0"},
    {F::Vmosds, "Vmosds", kRes, kResult, "0"},
    {F::Vccd, "Vccd", kRes, kResult, "0"},
    {F::Vod, "Vod", kRes, kResult, "0"},
    {F::Rocc, "Rocc", kRes, kResult, "0"},
    {F::Rup, "Rup", kRes, kResult, "0"},
    {F::Rdown, "Rdown", kRes, kInput, "39"},
    {F::Vocc, "Vocc", kRes, kInput, "0.15"},
    {F::zNp, "zNp", kVer, kInput, "116"},
    {F::zNs, "zNs", kVer, kInput, "8"},
    {F::zNf, "zNf", kVer, kInput, "22"},
    {F::zLp, "zLp", kVer, kInput, "1.4"},
    {F::zRs, "zRs", kVer, kInput, "1.1"},
    {F::zRdown, "zRdown", kVer, kInput, "39"},
    {F::zRup, "zRup", kVer, kResult, "0"},
    {F::zRocc, "zRocc", kVer, kResult, "0"},
    {F::lg, "lg", kVer, kResult, "0"},
    {F::zn, "zn", kVer, kResult, "0"},
    {F::zVor, "zVor", kVer, kResult, "0"},
    {F::zIpeak, "zIpeak", kVer, kResult, "0"},
    {F::zIo, "zIo", kVer, kResult, "0"},
    {F::zf, "zf", kVer, kResult, "0"},
    {F::zBm, "zBm", kVer, kResult, "0"},
    {F::zVds, "zVds", kVer, kResult, "0"},
    {F::zVccd, "zVccd", kVer, kResult, "0"},
    {F::zVod, "zVod", kVer, kResult, "0"},
}};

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

void FieldSet::WriteNumber(Field f, double value) { WriteText(f, FloatToStr(value)); }

MemoryFieldSet::MemoryFieldSet() {
  for (const FieldInfo& info : kFieldTable) texts_[static_cast<int>(info.field)] = info.default_text;
}

std::string MemoryFieldSet::ReadText(Field f) const { return texts_[static_cast<int>(f)]; }

double MemoryFieldSet::ReadNumber(Field f) const { return TextToDouble(texts_[static_cast<int>(f)]); }

void MemoryFieldSet::WriteText(Field f, std::string_view text) { texts_[static_cast<int>(f)] = text; }

}  // namespace psr
