// libFuzzer entry: every input is a separator byte and psr-calc words, one a line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "word_sequence_properties.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (const auto failure = psr::fuzz::CheckWordSequence(input)) {
    std::fprintf(stderr, "word sequence property broken: %s\n", failure->c_str());
    std::abort();
  }
  return 0;
}
