#include "calculation_step.hpp"

#include "errors.hpp"

namespace psr {
namespace {

// Turns the fault flags of one operation into its exception. Division by
// zero is checked before invalid, overflow last: an operation raises at most
// one of them for finite operands.
Extended Checked(Extended result, unsigned flags) {
  if (flags != 0) {
    if (flags & kExtZeroDivide) throw EZeroDivide();
    if (flags & kExtInvalid) throw EInvalidOp();
    throw EOverflow();
  }
  return result;
}

}  // namespace

Extended Evaluator::Add(Extended a, Extended b) {
  unsigned flags = 0;
  const Extended r = ExtAdd(a, b, flags);
  return Checked(r, flags);
}

Extended Evaluator::Sub(Extended a, Extended b) {
  unsigned flags = 0;
  const Extended r = ExtSub(a, b, flags);
  return Checked(r, flags);
}

Extended Evaluator::Mul(Extended a, Extended b) {
  unsigned flags = 0;
  const Extended r = ExtMul(a, b, flags);
  return Checked(r, flags);
}

Extended Evaluator::Div(Extended a, Extended b) {
  unsigned flags = 0;
  const Extended r = ExtDiv(a, b, flags);
  return Checked(r, flags);
}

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
