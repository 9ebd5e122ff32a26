// How number texts are written and read, as a value that every conversion
// takes: the decimal separator, with room for more. Whoever owns texts (a
// field set, a session, the window, the page) holds one and passes it down,
// as the arithmetic's flags are passed.
#pragma once

#include <string_view>

namespace psr {

struct NumberFormat {
  // Any single ASCII character other than NUL; '.' or ',' in practice.
  char decimal_separator = '.';

  friend bool operator==(const NumberFormat&, const NumberFormat&) = default;
};

// Whether the text can be chosen as the separator: one ASCII character that
// cannot be read as part of a number (a digit, a sign, an exponent letter)
// nor break a line or a word apart (white space, a control character).
bool IsUnambiguousSeparator(std::string_view text);

// The decimal point of the user's numeric locale (LC_NUMERIC and LANG as the
// C library reads them) when it is one ASCII character, otherwise '.'. Reads
// the environment only; the process's locale is left alone.
char LocaleDecimalSeparator();

}  // namespace psr
