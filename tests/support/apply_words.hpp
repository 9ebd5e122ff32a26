// The words of the command line applied to a field set, for the tests and
// the fuzzers that look at the fields alone.
#pragma once

#include <vector>

#include "fields.hpp"
#include "session.hpp"
#include "words.hpp"

namespace psr::test {

// Applies the actions left to right, the sign-off words with the default
// settings and the field set's format; returns the design and verification
// runs that stopped, in order (none when the line passes a bound of its
// work, which leaves the fields as the words before it did).
inline std::vector<app::StoppedChain> Apply(FieldSet& fields, const std::vector<app::Action>& actions) {
  const Result<app::Reports> reports = app::RunWords(fields, actions, {});
  return ErrorOf(reports) ? std::vector<app::StoppedChain>{} : ValueOf(reports).stopped;
}

}  // namespace psr::test
