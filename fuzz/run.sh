#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them side by side, each
# for SECONDS seconds (sharing the machine's cores), from the seeds in
# fuzz/seeds/<target>/ and the inputs kept in fuzz/regressions/<target>/.
# An input that breaks a property, crashes, takes more than
# $PSR_FUZZ_INPUT_SECONDS (5) seconds, leaks or needs
# more than 2 GB is written to fuzz/regressions/<target>/, where
# tests/cli/fuzz_regression_test.cpp replays it, and the run fails.
# Usage: fuzz/run.sh SECONDS
# The build and the growing corpus live in $PSR_FUZZ_BUILD_DIR (build-fuzz/).
set -euo pipefail
seconds=${1:?usage: fuzz/run.sh SECONDS}
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh clang cmake make nlohmann-json3-dev
clang_major=$(clang -dumpversion | cut -d. -f1)
# The sanitizer and fuzzer runtimes, and llvm-symbolizer for readable stacks.
scripts/ensure-packages.sh "libclang-rt-${clang_major}-dev" "llvm-${clang_major}"
export ASAN_SYMBOLIZER_PATH="/usr/lib/llvm-${clang_major}/bin/llvm-symbolizer"

build=${PSR_FUZZ_BUILD_DIR:-build-fuzz}
mkdir -p "$build"
if ! { [ -f "$build/CMakeCache.txt" ] || cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++; } >"$build/build.log" 2>&1 ||
   ! cmake --build "$build" -j"$(nproc)" >>"$build/build.log" 2>&1; then
  cat "$build/build.log" >&2
  echo "fuzz: the build failed" >&2
  exit 1
fi

# target and its longest input: number texts long enough to pass the 4932
# digits where the digit integer leaves the extended range; word sequences of
# some dozens of words; design files and profiles with every field; parts
# libraries of some dozens of entries; MAS documents of the size of MAS's own
# examples and more.
targets=(number_text:8192 word_sequence:2048 design_file:4096 parts_library:8192 mas_file:16384)
# Seconds one input may take: far beyond any real answer, so that a loop or
# a hang is a finding rather than a stalled run.
per_input_seconds=${PSR_FUZZ_INPUT_SECONDS:-5}

run_target() {
  local target=$1 max_len=$2
  local kept="fuzz/regressions/$target" corpus="$build/corpus/$target"
  mkdir -p "$kept" "$corpus"
  UBSAN_OPTIONS=print_stacktrace=1 "$build/${target}_fuzzer" \
    -max_total_time="$seconds" -timeout="$per_input_seconds" -rss_limit_mb=2048 -max_len="$max_len" \
    -dict="fuzz/$target.dict" -print_final_stats=1 -artifact_prefix="$kept/" \
    "$corpus" "fuzz/seeds/$target" "$kept" >"$build/$target.log" 2>&1
}

pids=()
for entry in "${targets[@]}"; do
  run_target "${entry%%:*}" "${entry##*:}" &
  pids+=($!)
done

failed=0
for k in "${!targets[@]}"; do
  target=${targets[$k]%%:*}
  status=0
  wait "${pids[$k]}" || status=$?
  log="$build/$target.log"
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  corpus_size=$(find "$build/corpus/$target" -type f | wc -l)
  if [ "$status" -eq 0 ]; then
    echo "fuzz $target: ${executions:-?} executions in $seconds s, corpus $corpus_size inputs, nothing found"
  else
    failed=1
    grep -E 'property broken|ERROR: |SUMMARY: |runtime error|Test unit written|#[0-9]+ 0x' "$log" | head -n 40 >&2 || true
    echo "fuzz $target: FAILED (exit $status) after ${executions:-?} executions; the input is in fuzz/regressions/$target/, the log in $log" >&2
  fi
done
exit "$failed"
