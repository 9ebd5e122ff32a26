// libFuzzer entry: every input is one text typed into a field.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "number_text_properties.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto failure = psr::fuzz::CheckNumberText(text)) {
    std::fprintf(stderr, "number text property broken: %s\n", failure->c_str());
    std::abort();
  }
  return 0;
}
