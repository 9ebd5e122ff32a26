// A profile: a JSON file of sign-off parameter names to number texts (a
// controller's or a company's defaults), the starting point of the words.
#pragma once

#include <string>
#include <variant>

#include "parameters.hpp"

namespace psr::cli {

// The defaults with the file's entries applied, or a one-line usage error
// naming the file and the entry at fault. The texts are read with '.' as
// the decimal separator whatever the locale, so one file serves everyone.
std::variant<signoff::Parameters, std::string> LoadProfile(const std::string& path);

}  // namespace psr::cli
