// One calculation step: read operand fields, evaluate a formula in extended
// precision, write one result field. And the guarded chain of such steps.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>

#include "fields.hpp"
#include "formula.hpp"
#include "operations.hpp"

namespace psr {

inline constexpr std::size_t kMaxOperands = 6;

// What is wrong with a step, or nothing: more fields than a step can read, a
// field read twice, a field the formula uses but the step does not read
// (its value would be missing), or one it reads but the formula does not use
// (its text could stop the chain for nothing).
constexpr const char* StepFault(std::span<const Field> reads, const Formula& formula) {
  if (reads.size() > kMaxOperands) return "more operands than kMaxOperands";
  std::uint64_t read = 0;
  for (Field field : reads) {
    const std::uint64_t bit = std::uint64_t{1} << static_cast<int>(field);
    if (read & bit) return "a field read twice";
    read |= bit;
  }
  const std::uint64_t used = formula.FieldsUsed();
  if (used & ~read) return "the formula uses a field that the step does not read";
  if (read & ~used) return "the step reads a field that the formula does not use";
  return nullptr;
}

// Called only for a faulty step table; it is not constexpr, so the table
// does not compile.
[[noreturn]] inline void RejectStep(const char* fault) { throw std::logic_error(fault); }

struct CalculationStep {
  consteval CalculationStep(Field result_field, std::initializer_list<Field> read_order, const Formula& f)
      : result(result_field), read_count(read_order.size()), formula(f) {
    if (const char* fault = StepFault({read_order.begin(), read_order.size()}, f)) RejectStep(fault);
    std::size_t k = 0;
    for (Field field : read_order) reads[k++] = field;
  }

  constexpr std::span<const Field> Reads() const { return {reads.data(), read_count}; }

  Field result;
  std::array<Field, kMaxOperands> reads{};  // in the order they are read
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
