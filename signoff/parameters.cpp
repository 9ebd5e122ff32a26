#include "parameters.hpp"

#include <limits>

#include "number_to_text.hpp"

namespace psr::signoff {

std::optional<Param> FindParam(std::string_view name) {
  for (const ParamInfo& info : kParamTable) {
    if (info.setting.name == name) return info.key;
  }
  return std::nullopt;
}

Parameters::Parameters() {
  // The default texts, read once; the table's test reads each of them.
  static const Parameters kDefaults = [] {
    Parameters defaults{Blank{}};
    for (const ParamInfo& info : kParamTable) {
      const Result<Value> value = ReadSetting(info.setting, info.setting.default_text, NumberFormat{});
      if (!ErrorOf(value)) defaults.Set(info.key, ValueOf(value));
    }
    return defaults;
  }();
  *this = kDefaults;
}

Done Parameters::Set(Param p, std::string_view text, NumberFormat format) {
  Result<Value> value = ReadSetting(Info(p), text, format);
  if (Error* error = ErrorOf(value)) return std::move(*error);
  Set(p, ValueOf(value));
  return Done();
}

Done Parameters::SetValue(Param p, double value, NumberFormat format) {
  Result<Value> checked = ReadSetting(Info(p), value, format);
  if (Error* error = ErrorOf(checked)) return std::move(*error);
  Set(p, ValueOf(checked));
  return Done();
}

void Parameters::Set(Param p, const Value& value) {
  const std::uint64_t bit = std::uint64_t{1} << static_cast<unsigned>(p);
  if (const double* number = std::get_if<double>(&value)) {
    values_[static_cast<std::size_t>(p)] = *number;
    words_ &= ~bit;
  } else {
    values_[static_cast<std::size_t>(p)] = std::numeric_limits<double>::quiet_NaN();
    words_ |= bit;
  }
}

Value Parameters::Get(Param p) const {
  if (IsAuto(p)) return std::string(WordAt(Info(p), 0));
  return (*this)[p];
}

bool operator==(const Parameters& a, const Parameters& b) {
  if (a.words_ != b.words_ || !(a.autos_ == b.autos_)) return false;
  for (const ParamInfo& info : kParamTable) {
    if (!a.IsAuto(info.key) && a[info.key] != b[info.key]) return false;
  }
  return true;
}

std::string Parameters::Text(Param p, NumberFormat format) const { return WriteSetting(Info(p), Get(p), format); }

std::optional<double> Parameters::FluxLimit_G() const {
  const std::optional<double>& saturation = autos_.saturation_limit_g;
  if (IsAuto(Param::b_max_g)) return saturation;
  const double b_max = (*this)[Param::b_max_g];
  return saturation && *saturation < b_max ? *saturation : b_max;
}

Done Parameters::Consistency(NumberFormat format) const {
  // The same difference that the valley voltage of the bulk capacitor uses.
  const double recharge_gap_s = 1 / (2 * (*this)[Param::line_hz]) - (*this)[Param::t_conduction_ms] * 0.001;
  if (!(recharge_gap_s > 0)) {
    return Error{"t_conduction_ms " + FloatToStr((*this)[Param::t_conduction_ms], format) +
                 " must be shorter than one half cycle of line_hz " + FloatToStr((*this)[Param::line_hz], format)};
  }
  return Done();
}

}  // namespace psr::signoff
