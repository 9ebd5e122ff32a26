#include "chain_stop.hpp"

#include "line_escape.hpp"

namespace psr::app {
namespace {

// A field's text is quoted with at most this many characters, so that a
// field of megabytes still gives a short message.
constexpr std::size_t kQuotedCharacters = 40;

void AppendQuoted(std::string& out, std::string_view text) {
  out += '\'';
  out += EscapeForLine(text, kQuotedCharacters);
  out += '\'';
}

// What went wrong, after "<operation> stopped at <step>: ".
void AppendReason(std::string& out, const ChainStop& stop, const FieldSet& fields) {
  if (stop.operand) {
    out += '\'';
    out += Name(*stop.operand);
    out += "' is ";
    AppendQuoted(out, fields.ReadText(*stop.operand));
    if (stop.cause == StopCause::NotANumber) {
      out += ", not a number with the decimal separator ";
      AppendQuoted(out, std::string(1, fields.Format().decimal_separator));
    } else {
      out += ", out of range";
    }
    return;
  }
  switch (stop.cause) {
    case StopCause::NotANumber: out += "an operand is not a number"; return;
    case StopCause::OutOfRange: out += "the result is out of range"; return;
    case StopCause::DivisionByZero: out += "division by zero"; return;
    case StopCause::ZeroByZero: out += "zero divided by zero"; return;
  }
}

}  // namespace

std::string DescribeStop(std::string_view operation, const ChainStop& stop, const FieldSet& fields) {
  std::string message(operation);
  message += " stopped at ";
  message += Name(stop.step);
  message += ": ";
  AppendReason(message, stop, fields);
  return message;
}

std::string_view CauseName(StopCause cause) {
  switch (cause) {
    case StopCause::NotANumber: return "not a number";
    case StopCause::OutOfRange: return "out of range";
    case StopCause::DivisionByZero: return "division by zero";
    case StopCause::ZeroByZero: return "zero by zero";
  }
  return "unknown";
}

}  // namespace psr::app
