// The Monte Carlo generator: xoshiro256** (Blackman and Vigna, 2018) with
// its state filled by splitmix64 from one seed, as its authors recommend.
// Integer arithmetic only, so every machine draws the same numbers.
#pragma once

#include <array>
#include <cstdint>

namespace psr::signoff {

class Xoshiro256StarStar {
 public:
  explicit Xoshiro256StarStar(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (std::uint64_t& word : s_) word = SplitMix64(x);
  }
  // A given state, for the reference sequences.
  explicit Xoshiro256StarStar(const std::array<std::uint64_t, 4>& state) : s_(state) {}

  std::uint64_t Next() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
  }

  // A uniform double in [0, 1): the top 53 bits times 2^-53.
  double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

 private:
  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

  // Advances x and returns the next output of splitmix64.
  static std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }

  std::array<std::uint64_t, 4> s_{};

 public:
  friend bool operator==(const Xoshiro256StarStar&, const Xoshiro256StarStar&) = default;
};

}  // namespace psr::signoff
