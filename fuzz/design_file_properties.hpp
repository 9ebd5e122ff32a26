// The properties of the reader of design files and profiles, checked on one
// input at a time: by the design-file fuzzer on whatever it generates, and by
// the regression test on the inputs kept in fuzz/.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace psr::fuzz {

// The input's first byte picks the decimal separator by its lowest bit (0:
// '.', 1: ',') and the kind of file by the next (0: a design file, 1: a
// profile); the rest is the file's text. Checks:
//  1. The reader throws nothing and answers with the design (or the
//     parameters) or with a reason in valid UTF-8 that says why not.
//  2. What it accepts is valid JSON, an object: a text that nlohmann's own
//     parser refuses is refused.
//  3. A design it accepts, applied to the default fields and saved as psr-calc
//     saves it, reads back; saving that again gives the same file.
//  4. A profile it accepts holds parameters that keep their rules, and its
//     whole numbers are written as the integers that were read.
// Returns a description of the first property broken, or nothing. Leaves the
// process's decimal separator at '.'.
std::optional<std::string> CheckDesignFile(std::string_view input);

}  // namespace psr::fuzz
