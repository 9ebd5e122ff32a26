#!/usr/bin/env bash
# A short fuzzing run: the five libFuzzer targets side by side for
# $PSR_FUZZ_SMOKE_SECONDS (45) seconds each, from the seeds and the kept
# inputs, through fuzz/run.sh, which limits each input to a few seconds
# ($PSR_FUZZ_INPUT_SECONDS, 5) so that a hang is a finding. Whatever they find
# fails the check and is left in fuzz/regressions/<target>/ for the
# regression test.
set -euo pipefail
cd "$(dirname "$0")/../.."
started=$SECONDS
seconds=${PSR_FUZZ_SMOKE_SECONDS:-45}

if ! report=$(fuzz/run.sh "$seconds"); then
  printf '%s\n' "$report"
  echo "40-fuzz-smoke: FAILED ($((SECONDS - started)) s)" >&2
  exit 1
fi
counts=$(printf '%s\n' "$report" | sed -n 's/^fuzz \([a-z_]*\): \([0-9?]*\) executions.*/\1 \2/p' | paste -sd, - | sed 's/,/, /g')
echo "40-fuzz-smoke: executions in $seconds s per target: $counts; nothing found ($((SECONDS - started)) s)"
