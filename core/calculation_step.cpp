#include "calculation_step.hpp"

#include "errors.hpp"

namespace psr {
namespace {

// Runs one operation and turns its fault flags into the matching exception.
// An operation on finite operands raises at most one of them.
Extended Checked(Extended (*operation)(Extended, Extended, unsigned&), Extended a, Extended b) {
  unsigned flags = 0;
  const Extended result = operation(a, b, flags);
  if (flags != 0) {
    if (flags & kExtZeroDivide) throw EZeroDivide();
    if (flags & kExtInvalid) throw EInvalidOp();
    throw EOverflow();
  }
  return result;
}

}  // namespace

Extended Evaluator::Add(Extended a, Extended b) { return Checked(ExtAdd, a, b); }
Extended Evaluator::Sub(Extended a, Extended b) { return Checked(ExtSub, a, b); }
Extended Evaluator::Mul(Extended a, Extended b) { return Checked(ExtMul, a, b); }
Extended Evaluator::Div(Extended a, Extended b) { return Checked(ExtDiv, a, b); }

void RunStep(FieldSet& fields, const CalculationStep& step) {
  Evaluator operands;
  for (std::size_t k = 0; k < step.read_count; ++k) operands.Set(step.reads[k], fields.ReadNumber(step.reads[k]));
  unsigned flags = 0;
  const double result = ExtToDouble(step.formula(operands), flags);
  if (flags & kExtOverflow) throw EOverflow();
  fields.WriteNumber(step.result, result);
}

void RunChain(FieldSet& fields, std::span<const CalculationStep> steps) {
  // Whatever fails inside a step, a conversion, the arithmetic or the store
  // of the texts, ends the chain without a message. There is no arithmetic
  // state to restore: every operation reports its faults to its caller.
  try {
    for (const CalculationStep& step : steps) RunStep(fields, step);
  } catch (...) {
  }
}

}  // namespace psr
