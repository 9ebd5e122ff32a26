#!/usr/bin/env bash
# Runs the number-text bench in alternating rounds on one core and prints the
# table of ratios (bench/number_text_table.py). Give two builds' benches, as
# LABEL=PATH, to compare them in the same rounds, e.g. a build of an earlier
# commit against this one.
# Usage: bench/number_text.sh [ROUNDS] [LABEL=BENCH ...]
#        (defaults: 5 rounds of build/bin/psr_number_text_bench)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
shift || true
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=("this build=build/bin/psr_number_text_bench")
out=$(mktemp -d); trap 'rm -rf "$out"' EXIT
declare -A files
for ((round = 0; round < rounds; round++)); do
  for b in "${!builds[@]}"; do
    label=${builds[b]%%=*} bench=${builds[b]#*=}
    file="$out/$b-$round.json"
    nice -n 5 taskset -c "${PSR_BENCH_CPU:-1}" "$bench" --benchmark_repetitions=3 \
      --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2 \
      --benchmark_format=json >"$file" 2>/dev/null
    files[$label]="${files[$label]:+${files[$label]},}$file"
  done
done
arguments=()
for build in "${builds[@]}"; do label=${build%%=*}; arguments+=("$label=${files[$label]}"); done
python3 bench/number_text_table.py "${arguments[@]}"
