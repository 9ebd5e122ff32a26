// What every sign-off answer must keep to, checked on its JSON form by the
// tests and by the word-sequence fuzzer: each figure is a number text, or it
// is missing with a reason beside it.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace psr::test {

// The first figure of the answer's check, snap and tolerance reports that is
// neither a number text with the separator nor an empty text with its
// reason, described; nothing when all keep the rule. Texts such as "INF"
// or "NAN" are no number texts.
std::optional<std::string> BadReportFigure(const nlohmann::json& answer, char separator);

}  // namespace psr::test
