// One calculation step: read operand fields, evaluate a formula in extended
// precision, write one result field. And the guarded chain of such steps.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>

#include "extended.hpp"
#include "fields.hpp"
#include "operations.hpp"

namespace psr {

// The operands of one step, and the four operations of its formula. An
// operation that divides by zero, meets 0/0 or leaves the extended range
// throws the matching exception, so no infinity or NaN is ever produced.
class Evaluator {
 public:
  Extended operator[](Field f) const { return operands_[static_cast<std::size_t>(f)]; }
  void Set(Field f, double value) { operands_[static_cast<std::size_t>(f)] = ExtFromDouble(value); }

  static Extended Add(Extended a, Extended b);
  static Extended Sub(Extended a, Extended b);
  static Extended Mul(Extended a, Extended b);
  static Extended Div(Extended a, Extended b);

 private:
  std::array<Extended, kFieldCount> operands_{};
};

using Formula = Extended (*)(const Evaluator&);

inline constexpr std::size_t kMaxOperands = 6;

struct CalculationStep {
  constexpr CalculationStep(Field result_field, std::initializer_list<Field> read_order, Formula f)
      : result(result_field), read_count(read_order.size()), formula(f) {
    std::size_t k = 0;
    for (Field field : read_order) reads[k++] = field;
  }

  Field result;
  std::array<Field, kMaxOperands> reads{};
  std::size_t read_count;
  Formula formula;
};

// Reads the operands in order, evaluates, rounds to a double and writes the
// result's text. Throws on the first failure, before anything is written.
void RunStep(FieldSet& fields, const CalculationStep& step);

// Runs the steps in order; the first failing step ends the chain silently
// and is returned with its cause.
std::optional<ChainStop> RunChain(FieldSet& fields, std::span<const CalculationStep> steps);

}  // namespace psr
