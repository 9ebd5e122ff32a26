// A sign-off or build word whose inputs have not changed since the same word
// last ran is answered from that run: the fields' texts and the parameters
// are what they were then, so the run would give the same report and leave
// everything as it is. Nothing is assumed of what a word reads or writes: a
// run is kept only when it left the texts and parameters as it found them,
// and it answers a later word only while they are still so.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "build_parameters.hpp"
#include "fields.hpp"
#include "parameters.hpp"
#include "words.hpp"

namespace psr::app {

// A field set that passes every call to another and notes, for each field,
// when it was last written.
class RecordingFieldSet final : public FieldSet {
 public:
  explicit RecordingFieldSet(FieldSet& fields) : FieldSet(fields.Format()), fields_(fields) {}

  std::string ReadText(Field f) const override { return fields_.ReadText(f); }
  void WriteText(Field f, std::string_view text) override;
  std::string_view ViewText(Field f, std::string& scratch) const override { return fields_.ViewText(f, scratch); }
  double ReadNumber(Field f) const override { return fields_.ReadNumber(f); }

  // A count that every write moves on: a field written after Now() was
  // taken has LastWrite(f) > that value.
  std::uint64_t Now() const { return clock_; }
  std::uint64_t LastWrite(Field f) const { return last_write_[static_cast<std::size_t>(f)]; }

 private:
  FieldSet& fields_;
  std::uint64_t clock_ = 0;
  std::array<std::uint64_t, kFieldCount> last_write_{};
};

class RepeatedWords {
 public:
  // The words run on Fields(), which passes everything to fields.
  explicit RepeatedWords(FieldSet& fields) : fields_(fields) {}

  FieldSet& Fields() { return fields_; }

  // Whether the last run of the sign-off word left the texts and the
  // parameters as it found them, and they are as they were then.
  bool Unchanged(Command word, const signoff::Parameters& p, const magnetics::BuildParameters& b) const;

  // Runs the word (run()), keeping it as its last run when it leaves the
  // texts and the parameters p and b as they were.
  template <typename Run>
  void Work(Command word, const signoff::Parameters& p, const magnetics::BuildParameters& b, Run run) {
    State before = Take(p, b);
    run();
    Keep(word, std::move(before), p, b);
  }

 private:
  struct State {
    std::array<std::string, kFieldCount> texts;
    signoff::Parameters p;
    magnetics::BuildParameters b;
    std::uint64_t taken_at = 0;  // the fields' Now() when the texts were read
  };

  State Take(const signoff::Parameters& p, const magnetics::BuildParameters& b) const;
  // Whether the fields hold the state's texts: only those written since it
  // was taken are compared.
  bool Holds(const State& state) const;
  void Keep(Command word, State before, const signoff::Parameters& p, const magnetics::BuildParameters& b);
  static std::size_t Slot(Command word);

  RecordingFieldSet fields_;
  // By word: check, snap, tolerance, build.
  std::array<std::optional<State>, 4> kept_;
};

}  // namespace psr::app
