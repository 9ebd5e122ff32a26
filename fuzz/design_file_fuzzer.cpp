// libFuzzer entry: every input is a separator and kind byte and a design file or profile.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "design_file_properties.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto failure = psr::fuzz::CheckDesignFile(text)) {
    std::fprintf(stderr, "design file property broken: %s\n", failure->c_str());
    std::abort();
  }
  return 0;
}
