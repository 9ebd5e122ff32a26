#include "calculation_step.hpp"

#include <exception>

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

namespace {

// The cause of a failure raised inside a step.
StopCause CauseOf(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const EConvertError&) {
    return StopCause::NotANumber;
  } catch (const EZeroDivide&) {
    return StopCause::DivisionByZero;
  } catch (const EInvalidOp&) {
    return StopCause::ZeroByZero;
  } catch (...) {
    return StopCause::OutOfRange;
  }
}

// The first operand whose text does not read as a number in range, if any.
std::optional<Field> FailingOperand(const FieldSet& fields, const CalculationStep& step) {
  for (std::size_t k = 0; k < step.read_count; ++k) {
    try {
      fields.ReadNumber(step.reads[k]);
    } catch (...) {
      return step.reads[k];
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<ChainStop> RunChain(FieldSet& fields, std::span<const CalculationStep> steps) {
  // Whatever fails inside a step, a conversion, the arithmetic or the store
  // of the texts, ends the chain without a message. There is no arithmetic
  // state to restore: every operation reports its faults to its caller.
  for (const CalculationStep& step : steps) {
    try {
      RunStep(fields, step);
    } catch (...) {
      const StopCause cause = CauseOf(std::current_exception());
      // A failed step wrote nothing, so its operands still hold the texts it read.
      return ChainStop{step.result, cause, FailingOperand(fields, step)};
    }
  }
  return std::nullopt;
}

}  // namespace psr
