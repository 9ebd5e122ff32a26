// The properties of psr-calc's words and of its JSON Lines mode, checked on
// one input at a time: by the word-sequence fuzzer on whatever it generates,
// and by the regression test on the inputs kept in fuzz/.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace psr::fuzz {

// The input's first byte picks the decimal separator by its lowest bit (0:
// '.', 1: ','). The rest, split at every line break, is a sequence of words;
// taken whole, it is what the JSON Lines mode reads. Checks:
//  1. ParseWord turns each word into the action it names, or into a one-line
//     error that names the word.
//  2. Apply of the valid words on a field set throws nothing and is
//     deterministic; a stopped chain's message holds no control character;
//     FieldsAsLines writes one line per field; calculations write only result fields, and only number
//     texts that read back to themselves; input fields keep their default,
//     "0" from clearing, or a text a word gave them (the chosen design's
//     also what snap, or a build that snaps with core=auto, wrote).
//  3. FieldsAsJson is one JSON object of the 46 fields in table order with
//     their texts, invalid UTF-8 shown as U+FFFD.
//  4. The valid words as a JSON array give AnswerJsonLine the same object;
//     all the words give the error of the first invalid one. Every figure of
//     its sign-off reports is a number text or is missing with its reason.
//  5. AnswerJsonLine on the rest as it is answers with one line: an error
//     object (always for a raw NUL), or the fields that its words give.
//     RunJsonLines answers every non-blank line of the rest the same way,
//     one line each, and ends with the input.
// Inputs whose tolerance words ask for more than 50 000 draws in all are not
// checked (see kMaxDraws).
// Returns a description of the first property broken, or nothing. Leaves the
// process's decimal separator at '.'.
std::optional<std::string> CheckWordSequence(std::string_view input);

// Whether the text is valid UTF-8, as nlohmann's writer judges it.
bool IsValidUtf8(const std::string& text);

}  // namespace psr::fuzz
