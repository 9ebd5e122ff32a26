// The properties of the parts library's reader and of the builds on what it
// reads, checked on one input at a time: by the parts-library fuzzer on
// whatever it generates, and by the regression test on the inputs kept in
// fuzz/.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace psr::fuzz {

// The input is a user's parts library file. Checks:
//  1. The reader throws nothing and answers with the built-in library and
//     the file's entries over it, or with one line in valid UTF-8 that names
//     the file.
//  2. Every entry it takes keeps the physical bounds of library_bounds.hpp.
//  3. On the library it takes, the default design snapped and built with
//     core=auto and material=first, with each of the file's cores, and with
//     each of its materials, then checked: nothing throws, every figure of
//     the answer is a number text or missing with its reason, and a build
//     that ran on a named core ran on that core.
// Returns a description of the first property broken, or nothing.
std::optional<std::string> CheckPartsLibrary(std::string_view input);

}  // namespace psr::fuzz
