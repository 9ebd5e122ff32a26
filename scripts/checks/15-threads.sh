#!/usr/bin/env bash
# explore's threads under ThreadSanitizer: psr-calc and the application's
# tests built again with -fsanitize=thread in their own directory, explore's
# tests run there (but the property test that explores each candidate alone,
# on one thread, for minutes under TSan), and psr-calc's explore on the defaults and on a 12 V 1 A
# supply on eight threads, whose bytes must be one thread's. Any report of
# a data race is fatal. Only the two targets are built, to keep the check
# short ($PSR_JOBS build jobs, every core by default). Build directory:
# $PSR_TSAN_BUILD_DIR (build-tsan/).
set -euo pipefail
cd "$(dirname "$0")/../.."
started=$SECONDS
build=${PSR_TSAN_BUILD_DIR:-build-tsan}
mkdir -p "$build"
build=$(realpath "$build")
log="$build/check.log"

flags="-O1 -g -fno-omit-frame-pointer -fsanitize=thread"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

fail() {
  tail -n 80 "$log" >&2
  echo "15-threads: FAILED: $1 ($((SECONDS - started)) s); full log in $log" >&2
  exit 1
}

{
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DPSR_BUILD_BENCH=OFF
} >"$log" 2>&1 || fail "configure"
cmake --build "$build" -j"${PSR_JOBS:-$(nproc)}" --target psr-calc psr_app_test >>"$log" 2>&1 || fail "build"
"$build/bin/psr_app_test" --gtest_filter='Explore*:-ExploreProperties.OnSeeded*' >>"$log" 2>&1 || fail "explore's tests"
# Six cores and two grades: some 750 candidates, seconds under TSan.
space="explore_cores=E13/6/6,E16/8/5,E20/10/5,EFD20/10/7,RM8,PQ20/16 explore_materials=N49,N27"
for supply in "$space" "Vo=12 Io=1 $space"; do
  # shellcheck disable=SC2086 # the supply's words, split on purpose
  "$build/bin/psr-calc" --json --threads=8 $supply explore >"$build/threads8.jsonl" 2>>"$log" || fail "explore '$supply'"
  # shellcheck disable=SC2086
  "$build/bin/psr-calc" --json --threads=1 $supply explore >"$build/threads1.jsonl" 2>>"$log" || fail "explore '$supply'"
  cmp -s "$build/threads1.jsonl" "$build/threads8.jsonl" || fail "explore '$supply' on 8 threads differs from 1"
done
echo "15-threads: TSan: explore's tests and psr-calc explore on 8 threads, no race ($((SECONDS - started)) s)"
