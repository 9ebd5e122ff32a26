#include "repeated_words.hpp"

namespace psr::app {

void RecordingFieldSet::WriteText(Field f, std::string_view text) {
  fields_.WriteText(f, text);
  last_write_[static_cast<std::size_t>(f)] = ++clock_;
}

std::size_t RepeatedWords::Slot(Command word) {
  switch (word) {
    case Command::Check: return 0;
    case Command::Snap: return 1;
    case Command::Tolerance: return 2;
    default: return 3;  // build: only the sign-off and build words are kept
  }
}

RepeatedWords::State RepeatedWords::Take(const signoff::Parameters& p, const magnetics::BuildParameters& b) const {
  State state{{}, p, b, fields_.Now()};
  std::string scratch;
  for (const FieldInfo& info : kFieldTable) {
    state.texts[static_cast<std::size_t>(info.field)] = fields_.ViewText(info.field, scratch);
  }
  return state;
}

bool RepeatedWords::Holds(const State& state) const {
  std::string scratch;
  for (const FieldInfo& info : kFieldTable) {
    if (fields_.LastWrite(info.field) <= state.taken_at) continue;
    if (fields_.ViewText(info.field, scratch) != state.texts[static_cast<std::size_t>(info.field)]) return false;
  }
  return true;
}

bool RepeatedWords::Unchanged(Command word, const signoff::Parameters& p, const magnetics::BuildParameters& b) const {
  const std::optional<State>& kept = kept_[Slot(word)];
  return kept && kept->p == p && kept->b == b && Holds(*kept);
}

void RepeatedWords::Keep(Command word, State before, const signoff::Parameters& p,
                         const magnetics::BuildParameters& b) {
  std::optional<State>& kept = kept_[Slot(word)];
  kept.reset();
  if (!(before.p == p && before.b == b && Holds(before))) return;
  // The run wrote what was there: its state is now, and only later writes count.
  before.taken_at = fields_.Now();
  kept = std::move(before);
}

}  // namespace psr::app
