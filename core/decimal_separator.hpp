// The one decimal separator that the process's number conversions share.
#pragma once

namespace psr {

// The current separator; "." until something sets another.
char DecimalSeparator();
// Takes effect at the next conversion. Any single ASCII character other than
// NUL is accepted; other values are ignored.
void SetDecimalSeparator(char c);

// The decimal point of the user's numeric locale (LC_NUMERIC and LANG as the
// C library reads them) when it is one ASCII character, otherwise '.'. Reads
// the environment only; the process's locale is left alone.
char LocaleDecimalSeparator();

}  // namespace psr
