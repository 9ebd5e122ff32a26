// A JSON text read as the application's file readers read it: every
// repeated key refused (a JSON value keeps one of the two, so a repeated key
// would otherwise pass unseen), the nesting measured before a parser sees
// it, and of a document only the parts a reader uses kept, so that the rest
// costs the time it takes to read and no memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace psr::app {

// The deepest nesting of objects and arrays, counted outside strings, so
// that a deep file is refused before a parser sees it.
int JsonNesting(std::string_view text);

// One step of a place in a document: a member's key or an array's index.
using JsonStep = std::variant<std::string, std::size_t>;
using JsonPlace = std::vector<JsonStep>;

// Why a text is refused: not valid JSON (the parser's message), an object
// that repeats a key (the object's place and the key), or more values kept
// than allowed (the place of the object or array they were going into).
struct JsonFault {
  enum class Kind { Syntax, RepeatedKey, TooManyValues };
  Kind kind;
  std::string syntax;  // the parser's message, which may quote the bytes it stopped at
  JsonPlace place;
  std::string key;
  std::size_t byte = 0;   // where the parser stopped, from 1
  bool overflow = false;  // at a number beyond the double range
};

// What of a document is kept: with paths, only the members on those paths
// ("magnetic.coil.functionalDescription": keys from the document's object
// down) are kept whole; an object on the way keeps only the members on a
// path, and any other value on the way is kept as it is but for the
// elements of an array. Without paths, the whole value. At most max_values
// values are kept, so that what a document holds on a path costs bounded
// memory whatever its length.
struct JsonKept {
  const std::vector<std::string>* paths = nullptr;
  std::size_t max_values = static_cast<std::size_t>(-1);
};

// The text's value, or its fault. Throws nothing.
std::variant<nlohmann::json, JsonFault> ReadStrictJson(std::string_view text, const JsonKept& kept = {});

}  // namespace psr::app
