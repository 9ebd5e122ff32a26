#include "build_parameters.hpp"

#include <type_traits>
#include <variant>

namespace psr::magnetics {
namespace {

// A Choice's value as the position of its word; a bool holds the first
// word as true.
int WordIndexOf(BuildParam p, const Value& value) { return WordIndex(Info(p), std::get<std::string>(value)); }

}  // namespace

std::optional<BuildParam> FindBuildParam(std::string_view name) {
  for (const BuildParamInfo& info : kBuildParamTable) {
    if (info.setting.name == name) return info.key;
  }
  return std::nullopt;
}

BuildParameters::BuildParameters() {
  // The default texts, read once; the table's test reads each of them.
  static const std::array<Value, kBuildParamCount> kDefaults = [] {
    std::array<Value, kBuildParamCount> values;
    for (const BuildParamInfo& info : kBuildParamTable) {
      const Result<Value> value = ReadSetting(info.setting, info.setting.default_text, NumberFormat{});
      if (!ErrorOf(value)) values[static_cast<std::size_t>(info.key)] = ValueOf(value);
    }
    return values;
  }();
  for (const BuildParamInfo& info : kBuildParamTable) Set(info.key, kDefaults[static_cast<std::size_t>(info.key)]);
}

Done BuildParameters::Set(BuildParam p, std::string_view text, NumberFormat format) {
  Result<Value> value = ReadSetting(Info(p), text, format);
  if (Error* error = ErrorOf(value)) return std::move(*error);
  Set(p, ValueOf(value));
  return Done();
}

void BuildParameters::Set(BuildParam p, const Value& value) {
  std::visit(
      [&](auto member) {
        auto& slot = this->*member;
        using Slot = std::remove_reference_t<decltype(slot)>;
        if constexpr (std::is_same_v<Slot, std::string>) {
          slot = std::get<std::string>(value);
        } else if constexpr (std::is_same_v<Slot, std::optional<double>>) {
          const double* number = std::get_if<double>(&value);
          slot = number ? std::optional<double>(*number) : std::nullopt;
        } else if constexpr (std::is_same_v<Slot, bool>) {
          slot = WordIndexOf(p, value) == 0;
        } else if constexpr (std::is_enum_v<Slot>) {
          slot = static_cast<Slot>(WordIndexOf(p, value));
        } else {
          slot = static_cast<Slot>(std::get<double>(value));
        }
      },
      kBuildParamTable[static_cast<std::size_t>(p)].member);
}

Value BuildParameters::Get(BuildParam p) const {
  return std::visit(
      [&](auto member) -> Value {
        const auto& slot = this->*member;
        using Slot = std::remove_cvref_t<decltype(slot)>;
        if constexpr (std::is_same_v<Slot, std::string>) {
          return slot;
        } else if constexpr (std::is_same_v<Slot, std::optional<double>>) {
          return slot ? Value{*slot} : Value{std::string(WordAt(Info(p), 0))};
        } else if constexpr (std::is_same_v<Slot, bool>) {
          return std::string(WordAt(Info(p), slot ? 0 : 1));
        } else if constexpr (std::is_enum_v<Slot>) {
          return std::string(WordAt(Info(p), static_cast<int>(slot)));
        } else {
          return static_cast<double>(slot);
        }
      },
      kBuildParamTable[static_cast<std::size_t>(p)].member);
}

}  // namespace psr::magnetics
