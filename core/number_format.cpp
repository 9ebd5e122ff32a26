#include "number_format.hpp"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

namespace psr {
namespace {

bool IsUsableSeparator(char c) { return c > 0 && static_cast<unsigned char>(c) < 0x80; }

}  // namespace

bool IsUnambiguousSeparator(std::string_view text) {
  if (text.size() != 1) return false;
  const unsigned char c = static_cast<unsigned char>(text[0]);
  if (c <= 0x20 || c >= 0x7F) return false;
  return !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != 'E' && c != 'e';
}

char LocaleDecimalSeparator() {
  // A private locale object: reading the user's setting must not switch the
  // process's own locale, on which other code may depend.
  locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) return '.';
  const char* radix = nl_langinfo_l(RADIXCHAR, user);
  char result = '.';
  if (radix != nullptr && std::strlen(radix) == 1 && IsUsableSeparator(radix[0])) result = radix[0];
  freelocale(user);
  return result;
}

}  // namespace psr
