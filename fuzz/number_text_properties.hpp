// The properties that a number text keeps through reading and writing,
// checked on one text at a time: by the number-text fuzzer on whatever it
// generates, and by the regression test on the inputs kept in fuzz/.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace psr::fuzz {

// Reads the text with each decimal separator, '.' and ',', and checks:
//  0. ParseDecimal and FormatDecimal give the bits and characters of the
//     reference conversions (tests/number_text_reference.hpp), on the value
//     read and on the double it rounds to.
//  1. ParseDecimal, StrToFloat, TextToDouble and MemoryFieldSet::ReadNumber
//     agree, and fail only with EConvertError (not a number) or EOverflow
//     (beyond the double range).
//  2. Swapping '.' and ',' in the text and in the separator gives the same value.
//  3. The double read is within the error bound of the reading's few roundings
//     of the C library's correctly rounded strtod.
//  4. FloatToStr of the double read shows glibc's exact digits rounded to
//     fifteen, laid out in the general format.
//  5. That text reads back to a double whose text is the same (a fixed point);
//     when the text read had at most fifteen significant digits and no zero
//     after the last non-zero one, to the very same double. The exception is
//     the largest doubles, written rounded up as 1.79769313486232E308, which
//     lies beyond the range and overflows.
// Returns a description of the first property broken, or nothing. Leaves the
// process's decimal separator at '.'.
std::optional<std::string> CheckNumberText(std::string_view text);

// A text that FieldSet::WriteNumber wrote, given back as the description of
// what is wrong with it, or nothing: it reads as a double that is written as
// the same text again, or it is +-1.79769313486232E308, which overflows.
std::optional<std::string> CheckWrittenNumber(std::string_view text, char separator);

// The text shown in a failure description: printable ASCII as it is, other
// bytes as \xNN, cut after 160 characters.
std::string Printable(std::string_view text);

}  // namespace psr::fuzz
