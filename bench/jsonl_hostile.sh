#!/usr/bin/env bash
# Times whole psr-calc --jsonl processes on hostile lines of some 50 MB, each
# beside `cat` of the same input as the baseline of reading it, and reports
# the peak resident memory of psr-calc as a ratio to the line's size.
# Usage: bench/jsonl_hostile.sh [MEGABYTES]
set -euo pipefail
cd "$(dirname "$0")/.."
megabytes=${1:-50}
calc=${PSR_CALC:-build/bin/psr-calc}
runner=${PSR_PEAK_MEMORY_RUNNER:-build/bin/psr_peak_memory_runner}
input=$(mktemp); peak=$(mktemp); trap 'rm -f "$input" "$peak"' EXIT
bytes=$((megabytes * 1000000))

nanoseconds() {
  local start; start=$(date +%s%N)
  "$@" <"$input" >/dev/null 3>"$peak" || { echo "failed: $*" >&2; exit 1; }
  echo $(( $(date +%s%N) - start ))
}

measure() {  # measure NAME GENERATOR...
  local name=$1; shift
  "$@" >"$input"
  local size; size=$(stat -c %s "$input")
  local calc_ns cat_ns
  calc_ns=$(nanoseconds taskset -c 0 "$runner" "$calc" --jsonl --max-line-bytes=$((size + 1)))
  local peak_kib; peak_kib=$(cat "$peak")
  cat_ns=$(nanoseconds taskset -c 0 cat)
  awk -v n="$name" -v s="$size" -v c="$calc_ns" -v b="$cat_ns" -v p="$peak_kib" 'BEGIN {
    printf "%-24s %6.1f MB: %.3f s = %.1f x cat (%.3f s); peak %.1f MiB = %.2f x the line\n",
           n, s / 1e6, c / 1e9, c / b, b / 1e9, p / 1024, p * 1024 / s }'
}

measure "open brackets" awk -v n="$bytes" 'BEGIN { s = "["; while (length(s) < n) s = s s; print substr(s, 1, n) }'
measure "empty objects" awk -v n="$((bytes / 3))" 'BEGIN { s = "{},"; while (length(s) < 3 * n) s = s s;
  print "[" substr(s, 1, 3 * n) "{}]" }'
measure "one long word" awk -v n="$bytes" 'BEGIN { s = "9"; while (length(s) < n) s = s s;
  print "[\"Io=" substr(s, 1, n) "\",\"design\"]" }'
