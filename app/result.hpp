// The one result type of the application's parsers and readers, and of the
// files psr-calc reads and writes for it: a value, or the error that stands
// in its place.
#pragma once

#include <string>
#include <variant>

namespace psr::app {

// Why a word, a line of words, a file or one of its entries was refused: one
// line that names what is at fault. Whoever knows more (the file's name)
// puts it in front.
struct Error {
  std::string message;
};

// A T, or the Error that says why there is none; std::get_if<Error> asks
// which.
template <class T>
using Result = std::variant<T, Error>;

}  // namespace psr::app
