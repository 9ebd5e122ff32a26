// How many seeded random cases a test draws. The aarch64 check runs the
// tests under qemu, some twenty times slower than native code, so that build
// sets PSR_RANDOM_CASE_DIVISOR and draws a fraction of the cases; the native
// runs draw them all.
#pragma once

#ifndef PSR_RANDOM_CASE_DIVISOR
#define PSR_RANDOM_CASE_DIVISOR 1
#endif

namespace psr::test {

constexpr int RandomCases(int native_count) {
  const int count = native_count / PSR_RANDOM_CASE_DIVISOR;
  return count > 0 ? count : 1;
}

}  // namespace psr::test
