// The one decimal separator that the process's number conversions share.
#pragma once

#include <string_view>

namespace psr {

// The current separator; "." until something sets another.
char DecimalSeparator();
// Takes effect at the next conversion. Any single ASCII character other than
// NUL is accepted; other values are ignored.
void SetDecimalSeparator(char c);

// Whether the text can be chosen as the separator: one ASCII character that
// cannot be read as part of a number (a digit, a sign, an exponent letter)
// nor break a line or a word apart (white space, a control character).
bool IsUnambiguousSeparator(std::string_view text);

// The decimal point of the user's numeric locale (LC_NUMERIC and LANG as the
// C library reads them) when it is one ASCII character, otherwise '.'. Reads
// the environment only; the process's locale is left alone.
char LocaleDecimalSeparator();

}  // namespace psr
