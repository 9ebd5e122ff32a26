// The properties of the reader of MAS documents (psr-calc's --mas), checked
// on one input at a time: by the MAS fuzzer on whatever it generates, and by
// the regression test on the inputs kept in fuzz/.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace psr::fuzz {

// The input is a document's text, read on the built-in parts library (made
// from MAS, whose documents name their parts by it). Checks:
//  1. The reader throws nothing and answers with a transformer or with a
//     reason on one line, in valid UTF-8, that says why not.
//  2. What it accepts is valid JSON, an object: a text that nlohmann's own
//     parser refuses is refused.
//  3. A transformer it accepts becomes words that psr-calc takes; built
//     with the wires it gives, as psr-calc --mas builds, the transformer's
//     MAS document (when one can be written) reads back to the build's core,
//     turns, parallels and wires, and its gap, and each winding whose wire
//     the input gives is of that wire and its parallels.
// Returns a description of the first property broken, or nothing.
std::optional<std::string> CheckMasFile(std::string_view input);

}  // namespace psr::fuzz
