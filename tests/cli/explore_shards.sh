#!/usr/bin/env bash
# explore split into four shards run side by side by GNU parallel, as the
# README's recipe spreads them over machines, and merged with
# --merge-fronts: the same bytes as one run, on the defaults' supply and on
# a 12 V 1 A one, each shard on two threads; and the first members' words
# give their figures in one call each.
# Usage: explore_shards.sh PSR_CALC
set -euo pipefail
calc=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v parallel >/dev/null || { echo "GNU parallel is missing: scripts/build.sh installs it" >&2; exit 1; }
# A space of five cores and two grades keeps each run to a second.
space="explore_cores=E16/8/5,E20/10/5,EFD20/10/7,RM8,PQ20/16 explore_materials=N27,N49"
for supply in "$space" "Vo=12 Io=1 $space"; do
  # shellcheck disable=SC2086 # the supply's words, split on purpose
  "$calc" --json --threads=4 $supply explore >"$work/one.jsonl" 2>/dev/null
  # shellcheck disable=SC2016 # {} is parallel's, $supply the shell's
  parallel --will-cite -j4 "$calc --json --threads=2 --shard={}/4 $supply explore >$work/shard{}.jsonl 2>/dev/null" ::: 1 2 3 4
  "$calc" --json --merge-fronts "$work"/shard{1,2,3,4}.jsonl >"$work/merged.jsonl"
  if ! cmp -s "$work/one.jsonl" "$work/merged.jsonl"; then
    echo "explore '$supply': four shards merged differ from one run" >&2
    diff "$work/one.jsonl" "$work/merged.jsonl" | head -20 >&2
    exit 1
  fi
  [ "$(wc -l <"$work/one.jsonl")" -gt 1 ] || { echo "explore '$supply': no member" >&2; exit 1; }
  # The first members' words, each in one call, give their figures.
  python3 - "$calc" "$work/one.jsonl" <<'PY'
import json, subprocess, sys
calc, answer = sys.argv[1], sys.argv[2]
members = [json.loads(line) for line in open(answer) if '"candidate"' in line][:3]
for m in members:
    got = json.loads(subprocess.run([calc, "--json", *m["words"]], check=True, capture_output=True, text=True).stdout)
    figures = {"temp_rise_c": got["build"]["temp_rise_c"], "efficiency_est_pct": got["build"]["efficiency_est_pct"],
               "yield_pct": got["tolerance"]["yield_pct"], "zNp": got["fields"]["zNp"], "zLp": got["fields"]["zLp"]}
    for name, text in figures.items():
        if text != m[name]:
            sys.exit(f"candidate {m['candidate']}: {name} is {text} from its words, {m[name]} in the answer")
PY
done
echo "explore: four shards through GNU parallel merge to one run's bytes"
