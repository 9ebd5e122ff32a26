// Why a calculation stopped, said in words: the one line that psr-calc writes
// to standard error, and the "stopped" entry of its JSON answers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fields.hpp"
#include "operations.hpp"

namespace psr::app {

// One chain run that stopped, described when it stopped (the texts it quotes
// may change afterwards).
struct StoppedChain {
  std::string_view operation;  // "design" or "verify"
  ChainStop stop;
  std::string message;  // DescribeStop at the time of the stop
};

// One line without a line break, e.g.
//   design stopped at n: 'Vf' is '2.4', not a number with the decimal separator ','
// The operand's text is quoted with at most 40 characters, escaped for one
// line; the separator is the field set's.
std::string DescribeStop(std::string_view operation, const ChainStop& stop, const FieldSet& fields);

// The cause as the JSON answers name it: "not a number", "out of range",
// "division by zero", "zero by zero".
std::string_view CauseName(StopCause cause);

}  // namespace psr::app
