// A profile: a JSON file of sign-off parameter names to number texts (a
// controller's or a company's defaults), the starting point of the words.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "bounded_file.hpp"
#include "parameters.hpp"

namespace psr::cli {

// The defaults with the entries of a profile's text applied, or a one-line
// reason naming the entry at fault (without the file's name). The texts are
// read with '.' as the decimal separator whatever the locale, so one file
// serves everyone.
std::variant<signoff::Parameters, std::string> ReadProfile(std::string_view text);

// ReadProfile on the file at path, refusing one above max_bytes; a reason
// starts with "profile 'PATH': ".
std::variant<signoff::Parameters, std::string> LoadProfile(const std::string& path,
                                                           std::size_t max_bytes = kDefaultMaxFileBytes);

}  // namespace psr::cli
