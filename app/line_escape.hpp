// Texts written as part of one line of output: the plain NAME=TEXT lines and
// the one-line messages on standard error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace psr::app {

// The text with its backslashes written as \\, line feed, carriage return
// and tab as \n, \r, \t, and every other control character (C0, DEL, the C1
// controls U+0080..U+009F) and every byte that is not part of valid UTF-8 as
// \xHH, one per byte. The result is valid UTF-8 without a line break, and
// the text can be recovered from it. Printable ASCII and valid UTF-8 pass
// unchanged.
//
// With max_characters, at most that many characters of the text (a UTF-8
// sequence or a lone byte counts as one) are written, followed by "…" when
// some were left out.
std::string EscapeForLine(std::string_view text, std::size_t max_characters = std::string_view::npos);

}  // namespace psr::app
