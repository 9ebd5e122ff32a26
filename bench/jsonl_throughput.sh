#!/usr/bin/env bash
# Design cases per second of whole psr-calc --jsonl processes on typical
# cases (a few field texts, then design and verify), as CPU time on one core
# in alternating rounds (bench/process_time.py), beside `cat` of the same
# input as the baseline of reading it. Give two builds as LABEL=PSR_CALC to
# compare them in the same rounds, the first being the baseline of the ratios.
# Usage: bench/jsonl_throughput.sh [CASES [ROUNDS [LABEL=PSR_CALC ...]]]
#        (defaults: 200000 cases, 5 rounds, build/bin/psr-calc)
set -euo pipefail
cd "$(dirname "$0")/.."
cases=${1:-200000}
rounds=${2:-5}
builds=("${@:3}")
[ ${#builds[@]} -gt 0 ] || builds=("this build=${PSR_CALC:-build/bin/psr-calc}")
input=$(mktemp); trap 'rm -f "$input"' EXIT
awk -v n="$cases" 'BEGIN { srand(7); for (i = 0; i < n; i++)
  printf "[\"Vor=%d\",\"Bm=%d\",\"zNp=%d\",\"Io=2.%d\",\"design\",\"verify\"]\n",
         60 + int(rand() * 40), 2000 + int(rand() * 1400), 80 + int(rand() * 60), i % 10 }' >"$input"
commands=()
for build in "${builds[@]}"; do commands+=("${build%%=*}=${build#*=} --jsonl < $input"); done
commands+=("cat=cat < $input")
python3 bench/process_time.py --items="$cases" "$rounds" "${commands[@]}"
