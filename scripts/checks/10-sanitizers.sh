#!/usr/bin/env bash
# The whole test suite under AddressSanitizer (with LeakSanitizer) and
# UndefinedBehaviorSanitizer: everything is built again with g++ in its own
# directory, every report is fatal, and CTest runs all the tests there, the
# window tests on Qt's offscreen platform. libstdc++'s own checks
# (_GLIBCXX_ASSERTIONS) catch out-of-range indexing inside std::array and
# std::vector, which ASan cannot see within one object. LeakSanitizer runs
# without suppressions: Qt, fontconfig and the rest leave nothing unreachable
# at exit in these tests.
# Needs what scripts/build.sh installs. Build directory: $PSR_ASAN_BUILD_DIR
# (build-asan/).
set -euo pipefail
cd "$(dirname "$0")/../.."
started=$SECONDS
build=${PSR_ASAN_BUILD_DIR:-build-asan}
mkdir -p "$build"
build=$(realpath "$build")
log="$build/check.log"

sanitizers=address,undefined,float-cast-overflow
flags="-O1 -g -fno-omit-frame-pointer -fsanitize=$sanitizers -fno-sanitize-recover=all -D_GLIBCXX_ASSERTIONS"

export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:strict_string_checks=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

fail() {
  tail -n 80 "$log" >&2
  echo "10-sanitizers: FAILED: $1 ($((SECONDS - started)) s); full log in $log" >&2
  exit 1
}

{
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$sanitizers" -DPSR_BUILD_BENCH=OFF
} >"$log" 2>&1 || fail "configure"
cmake --build "$build" -j"$(nproc)" >>"$log" 2>&1 || fail "build"
(cd "$build" && ctest --output-on-failure --no-tests=error -j"$(nproc)") >>"$log" 2>&1 || fail "tests"

summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1)
echo "10-sanitizers: ASan+UBSan+LSan: ${summary:-no test summary} ($((SECONDS - started)) s)"
