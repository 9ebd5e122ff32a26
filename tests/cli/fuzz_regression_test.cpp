// Replays the inputs kept for the fuzzers through the same property checks
// the fuzzers run: their seeds, and under fuzz/regressions/ every input that
// once broke a property, so that a fault a fuzzer found stays fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "design_file_properties.hpp"
#include "mas_file_properties.hpp"
#include "number_text_properties.hpp"
#include "parts_library_properties.hpp"
#include "word_sequence_properties.hpp"

namespace {

namespace fs = std::filesystem;
using Check = std::optional<std::string> (*)(std::string_view);

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the check on every file kept for the target; each failure names its file.
void ReplayKeptInputs(const std::string& target, Check check) {
  const fs::path root = PSR_FUZZ_DIR;
  ASSERT_TRUE(fs::is_directory(root / "seeds" / target)) << root / "seeds" / target;
  for (const char* kind : {"seeds", "regressions"}) {
    // A target whose fuzzer has found nothing yet has no regressions.
    if (!fs::is_directory(root / kind / target)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(root / kind / target)) {
      if (!entry.is_regular_file()) continue;
      SCOPED_TRACE(entry.path().string());
      EXPECT_EQ(check(ReadBytes(entry.path())), std::nullopt);
    }
  }
}

TEST(FuzzRegressions, NumberText) { ReplayKeptInputs("number_text", psr::fuzz::CheckNumberText); }

TEST(FuzzRegressions, WordSequence) { ReplayKeptInputs("word_sequence", psr::fuzz::CheckWordSequence); }

TEST(FuzzRegressions, DesignFile) { ReplayKeptInputs("design_file", psr::fuzz::CheckDesignFile); }

TEST(FuzzRegressions, PartsLibrary) { ReplayKeptInputs("parts_library", psr::fuzz::CheckPartsLibrary); }

TEST(FuzzRegressions, MasFile) { ReplayKeptInputs("mas_file", psr::fuzz::CheckMasFile); }

}  // namespace
