#!/usr/bin/env bash
# Compares two psr-calc programs byte for byte on everything they answer:
# standard output, standard error, the exit status and the file that
# --save-design writes, for the seeded word lines of scripts/lib/word-lines.sh
# (as --jsonl input and as words of the command line, plain and --json),
# every option and its misuse, both decimal separators, sign-off and build
# words, refused words, stops, every setting at its default, at the edges of
# the rules and past them, profiles, design files (the hostile table of
# tests/data, good and bad), parts libraries (good and bad), MAS documents
# (written, read back, MAS's examples, the hostile table), --help and the
# exit statuses.
# Usage: scripts/compare-calc.sh BASE_CALC NEW_CALC [LINES]
# LINES (default 500) is how many of the seeded lines also run as words of
# the command line, each in three output modes. Prints the number of cases
# and of output lines compared; exits 1 when they differ, with the first
# differences and the case they belong to.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 2 ] || { echo "usage: $0 BASE_CALC NEW_CALC [LINES]" >&2; exit 2; }
base=$(realpath "$1")
new=$(realpath "$2")
argv_lines=${3:-500}
root=$(pwd)
. scripts/lib/word-lines.sh

work=$(mktemp -d /tmp/psr-compare.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/files/folder" "$work/run"

# One run of a program in $work/run with the input file and the words; its
# whole answer as one record, appended to the program's file of records. A
# run is stopped after 300 s: the settings' 3717 --jsonl lines each build
# with core=auto over the whole parts library, some 80 s of CPU.
shopt -s nullglob
record() {
  local program=$1 input=$2
  shift 2
  local status=0
  (cd "$work/run" && LC_ALL=C timeout 300 "$program" "$@" <"$input" >"$work/out" 2>"$work/err") || status=$?
  echo "== stdout"
  cat "$work/out"
  echo "== stderr"
  cat "$work/err"
  echo "== exit $status"
  local saved
  for saved in "$work/run"/*; do
    echo "== file ${saved##*/}"
    cat "$saved"
    rm -f "$saved"
  done
}

# compare NAME INPUT WORD...: both programs on the same input and words.
# The records are compared once at the end.
compare() {
  local name=$1 input=$2
  shift 2
  printf '### %s: %s\n' "$name" "$*" | tee -a "$work/base.records" >>"$work/new.records"
  record "$base" "$input" "$@" >>"$work/base.records"
  record "$new" "$input" "$@" >>"$work/new.records"
}

none=/dev/null

# The seeded lines, through --jsonl with and without --explain, under both
# separators.
number_text_lines 2000 >"$work/number-texts.jsonl"
signoff_lines 60 >"$work/signoff.jsonl"
jq -c '.cases[].words' tests/data/signoff_extremes.json >"$work/extremes.jsonl"
for table in number-texts signoff extremes; do
  for separator in . ,; do
    compare "$table --jsonl $separator" "$work/$table.jsonl" --decimal-separator="$separator" --jsonl
    compare "$table --jsonl --explain $separator" "$work/$table.jsonl" --decimal-separator="$separator" --jsonl --explain
  done
done

# The same lines as words of the command line: plain, --json, --json --explain.
words_of() { sed 's/^\["//; s/"\]$//; s/","/\n/g' <<<"$1"; }
run_lines() {
  local file=$1 count=$2 line
  head -n "$count" "$file" | while IFS= read -r line; do
    mapfile -t words < <(words_of "$line")
    compare "words" "$none" "${words[@]}"
    compare "words --json" "$none" --json "${words[@]}"
    compare "words --json --explain" "$none" --json --explain "${words[@]}"
  done
}
run_lines "$work/number-texts.jsonl" "$argv_lines"
run_lines "$work/signoff.jsonl" 60
run_lines "$work/extremes.jsonl" 100

# Options, their misuse and the usage errors.
jsonl_input="$work/jsonl-input"
printf '%s\n' '["design"]' '' '["Vo=x","design","verify"]' '[1]' '{}' 'not json' '["nope"]' \
  '["check","t_conduction_ms=20","line_hz=50","check"]' '["mc_seed=abc","tolerance"]' '["Kt=1e-300","tolerance"]' \
  >"$jsonl_input"
printf '["%s"]\n' "$(head -c 300 /dev/zero | tr '\0' 'x')" >>"$jsonl_input"
for words in \
  "--help" "--help design" "--json --help" "--bogus" "-x" "--json=1" "--decimal-separator" "--decimal-separator=" \
  "--decimal-separator=ab" "--decimal-separator=5" "--decimal-separator=e" "--decimal-separator=;" \
  "--json --jsonl" "--explain" "--explain design" "--max-line-bytes=10" "--max-line-bytes=0 --jsonl" \
  "--max-line-bytes=x --jsonl" "--max-file-bytes=10" "--max-file-bytes=-1 --design=x" "--jsonl design" \
  "--design" "--profile" "--save-design" "--design=a --design=b" "--profile=a --profile=b" \
  "--save-design=a --save-design=b" "--jsonl --design=x" "--jsonl --save-design=x" \
  "" "design" "verify" "clear" "design verify clear" "nope" "Vx=1" "=1" "Vo" "Vo=" "vo=5" \
  "design check" "check" "snap" "tolerance" "design snap check tolerance" "--json design snap check tolerance" \
  "line_hz=0 check" "series=12 snap" "mc_samples=0 tolerance" "keep=2.5 snap" "mc_seed=-1 tolerance" \
  "t_conduction_ms=20 line_hz=50 check" "t_conduction_ms=20 line_hz=50 design" "lp_tol=5 tolerance" \
  "Vf=x design" "Vf=x design verify" "zRs=0 verify" "zNs=0 verify" "Vo=0 design" "Vor=1e308 Vo=1e-308 design" \
  "--json --explain Vf=x design zLp=y verify" "--json --explain design" "--json Vf=x design" \
  "--decimal-separator=, design verify" "--decimal-separator=, Io=2,4 Vf=0,1 Vthoc=0,75 Vref=4,05 Vocc=0,15 zLp=1,4 zRs=1,1 design verify snap check tolerance" \
  "--decimal-separator=, --json Vf=0,1 design t_on_min_us=0,45 check" "--decimal-separator=, t_on_min_us=0.45 check" \
  "--decimal-separator=; Vf=0;1 Io=2;4 design" "Vo=1e160 tolerance" "design b_max_g=5e-324 snap" \
  "rup_kohm=1e308 design tolerance" "rup_kohm=96 design check tolerance" "Vf=$(printf 'a\tb\\c')" \
  "Vo=$(printf '\x01\x7f\xc3\x28')" "--json Vo=$(printf '\xff\xfe\"q')" ; do
  # shellcheck disable=SC2086
  compare "option words" "$none" $words
done
compare "jsonl misuse" "$jsonl_input" --jsonl
compare "jsonl misuse, explain" "$jsonl_input" --jsonl --explain
compare "jsonl misuse, short lines" "$jsonl_input" --jsonl --max-line-bytes=40
compare "jsonl, comma" "$jsonl_input" --jsonl --decimal-separator=,

# Every setting, listed by the base's --help with its default, at that
# default, at the edges of every rule and past them, and at texts that no
# rule takes: each as a JSON line under both separators, with the words that
# read it (mc_samples kept small but where it is the setting), and the
# same as words of the command line, whose refusals go to standard error.
long_name=$(printf 'x%.0s' $(seq 1 64))
probes=(0 -0 1 -1 10 11 15 16 24 48 96 192 12 100 101 1000 1001 1E6 1000001 0.5 1.5 2.5 9.5 99.9999999999999
  100.000000000001 -60 -60.0000000001 150 150.000000001 5E-324 1E-300 -1E-300 1E308 1E400 -1E400 1E-400
  9007199254740992 9007199254740993 1.00000000000000000001 1e4 "0,5" "1,5" " 7 " x "" auto first tiw enamel litz
  split simple zigzag E25/13/7 N87 "$long_name" "${long_name}x" "$(printf 'a\tb')")
settings_file="$work/settings.jsonl"
settings_argv="$work/settings.argv"
: >"$settings_file"
: >"$settings_argv"
"$base" --help | sed -n '/^Sign-off and build parameters:/,$p' | awk 'NR > 2 { print $1, $2 }' |
  while read -r name default; do
    samples='"mc_samples=200",'
    [ "$name" = mc_samples ] && samples=
    for value in "$default" "${probes[@]}"; do
      word=$(jq -cn --arg w "$name=$value" '$w')
      printf '[%s%s,"design","snap","build","check","tolerance"]\n' "$samples" "$word" >>"$settings_file"
      printf '%s=%s\n' "$name" "$value" >>"$settings_argv"
    done
  done
for separator in . ,; do
  compare "settings --jsonl $separator" "$settings_file" --decimal-separator="$separator" --jsonl
done
while IFS= read -r word; do
  compare "setting word" "$none" --json mc_samples=200 "$word" design snap build check tolerance
done <"$settings_argv"

# The build's words: the parts it picks, its parameters as words, its
# answers in every mode and under both separators, and its refusals.
for words in "build" "design build" "design snap build" "design snap build check" "design snap check build" \
  "--json design snap build check" "--json --explain design snap build check tolerance" "Vf=x design build" \
  "design snap core=E25/13/7 order=simple secondary_wire=enamel build check" "design snap core=nope build check" \
  "design snap material=nope build" "design snap core=RM6 build check" "design snap j_a_mm2=1e-6 build" \
  "Vo=24 Io=0.5 Vf=0.7 Vor=110 design snap build check" "--decimal-separator=, design snap j_a_mm2=4,5 tape_mm=0,06 build check" \
  "design snap margin_mm=3 core=RM6 build check" "design snap temp_rise_max_c=1 build check" \
  "design snap tapes_between=10 tape_mm=0.5 build check" "--json design snap vf_bridge_v=1E300 build check"; do
  # shellcheck disable=SC2086
  compare "build words" "$none" $words
done

# Parts libraries: a good one over the built-in, and bad ones, each named
# with the entry at fault; with the build that reads them.
library_dir="$work/files/libraries"
mkdir -p "$library_dir"
cp tests/data/user_parts_library.json "$library_dir/good.json"
jq '.cores[0].name = "E25/13/7" | .cores[0].ae_mm2 = 60 | .cores[0].ve_mm3 = 2400' tests/data/user_parts_library.json \
  >"$library_dir/override.json"
printf '{"cores": [' >"$library_dir/broken.json"
printf '{"cores": [], "cores": []}' >"$library_dir/repeated.json"
printf '{"cors": []}' >"$library_dir/unknown.json"
printf '[]' >"$library_dir/array.json"
: >"$library_dir/empty.json"
jq '.cores[0].ae_mm2 = -1' tests/data/user_parts_library.json >"$library_dir/negative.json"
jq '.cores[0].ae_mm2 = 1e7' tests/data/user_parts_library.json >"$library_dir/absurd.json"
jq '.cores[0].ve_mm3 = 10' tests/data/user_parts_library.json >"$library_dir/volume.json"
jq '.cores += .cores' tests/data/user_parts_library.json >"$library_dir/twice.json"
jq '.wires[0].kind = "litz"' tests/data/user_parts_library.json >"$library_dir/kind.json"
jq '.wires[0].awg = 1.5' tests/data/user_parts_library.json >"$library_dir/awg.json"
jq 'del(.materials[0].steinmetz.beta)' tests/data/user_parts_library.json >"$library_dir/missing.json"
jq '.materials[0].steinmetz.f_min_khz = 500' tests/data/user_parts_library.json >"$library_dir/band.json"
jq '.cores[0].name = ""' tests/data/user_parts_library.json >"$library_dir/nameless.json"
jq '.cores[0].extra = 1' tests/data/user_parts_library.json >"$library_dir/extra.json"
printf '{"cores": [{"name": "a", "name": "b"}]}' >"$library_dir/repeated-key.json"
printf '{"cores": [1e999]}' >"$library_dir/overflow.json"
printf '%s' "$(printf '[%.0s' $(seq 1 20))" >"$library_dir/deep.json"
printf '{"about": "\xff"}' >"$library_dir/utf8.json"
for library in "$library_dir"/*.json "$library_dir/none.json" "$library_dir"; do
  compare "library ${library##*/}" "$none" --library="$library" design snap build check
  compare "library ${library##*/} json" "$none" --json --library="$library" design snap core=user-EE19 material=user-grade build check
done
compare "library, small bound" "$none" --library="$library_dir/good.json" --max-file-bytes=64 design
compare "library twice" "$none" --library="$library_dir/good.json" --library="$library_dir/good.json" design
compare "library, jsonl" "$work/signoff.jsonl" --library="$library_dir/override.json" --jsonl

# MAS documents: a build written, read back over its design, MAS's own
# examples on the library made from MAS written again, the uses refused, and
# the hostile table's documents. (A build from before --mas and --save-mas
# refuses the options: there every case here differs.)
mas_dir="$work/files/mas"
mkdir -p "$mas_dir"
generated="--library=$root/data/parts_library.json"
compare "save as MAS" "$none" --save-mas=saved.mas.json --save-design=saved.json design snap build
record "$new" "$none" --save-design="$mas_dir/design.json" --save-mas="$mas_dir/built.mas.json" design snap build >/dev/null
compare "MAS read back" "$none" --design="$mas_dir/design.json" --mas="$mas_dir/built.mas.json" --json build check
compare "MAS on the library from MAS" "$none" "$generated" --save-mas=saved.mas.json Vo=12 Io=1 Vor=80 Ae=31 design snap \
  margin_mm=1 order=simple build
for example in "$root"/../shared/mas/examples/*.json; do
  compare "MAS example ${example##*/}" "$none" "$generated" --mas="$example" --save-mas=again.mas.json verify build check
done
compare "MAS without a build" "$none" --save-mas=saved.mas.json design snap
compare "MAS of no transformer" "$none" --save-mas=saved.mas.json design snap core=nope build
compare "MAS out of DCM" "$none" --save-mas=saved.mas.json Kt=1.2 design snap build
compare "MAS with --jsonl" "$work/signoff.jsonl" --mas="$mas_dir/built.mas.json" --jsonl
compare "MAS where no folder is" "$none" --save-mas=no/such/folder/t.mas.json design snap build
python3 - "$root/tests/data/hostile_mas.json" "$mas_dir" <<'PY'
import json, sys
for k, case in enumerate(json.load(open(sys.argv[1]))["cases"]):
    if "text" in case or "hex" in case:
        data = bytes.fromhex(case["hex"]) if "hex" in case else case["text"].encode()
        with open(f"{sys.argv[2]}/hostile-{k:02d}.json", "wb") as f:
            f.write(data)
PY
for document in "$mas_dir"/hostile-*.json "$mas_dir/none.json"; do
  compare "MAS file ${document##*/}" "$none" --mas="$document" verify build
done

# Profiles: the shipped one, a good one, and the hostile table's.
profile="$work/files/profile.json"
printf '{"mc_seed": "7", "lp_tol_pct": "15", "keep": "3", "rup_kohm": "0"}\n' >"$profile"
for separator in . ,; do
  compare "shipped profile" "$none" --decimal-separator=$separator --profile="$root/packaging/profiles/default.json" design snap check tolerance
  compare "profile" "$none" --decimal-separator=$separator --profile="$profile" --json design snap check tolerance
  compare "profile, jsonl" "$work/signoff.jsonl" --decimal-separator=$separator --profile="$profile" --jsonl
done
compare "missing profile" "$none" --profile="$work/files/none.json" design
compare "profile folder" "$none" --profile="$work/files/folder" design

# Design files: the hostile table's, each under both separators, then saved
# designs read back.
count=$(jq '.cases | length' tests/data/hostile_designs.json)
for ((k = 0; k < count; k++)); do
  case_json=$(jq -c ".cases[$k]" tests/data/hostile_designs.json)
  file="$work/files/case-$k.json"
  if jq -e 'has("hex")' <<<"$case_json" >/dev/null; then
    jq -r '.hex' <<<"$case_json" | xxd -r -p >"$file"
  elif jq -e 'has("text")' <<<"$case_json" >/dev/null; then
    jq -j '.text' <<<"$case_json" >"$file"
  else
    file=$(jq -r '.path' <<<"$case_json")
    [ "$file" = folder ] && file="$work/files/folder"
  fi
  pad=$(jq -r '.padded_to_bytes // 0' <<<"$case_json")
  if [ "$pad" -gt 0 ]; then truncate -s "$pad" "$file" && sed -i 's/\x0/ /g' "$file"; fi
  option=--design
  jq -e '.profile' <<<"$case_json" >/dev/null && option=--profile
  for separator in . ,; do
    compare "hostile $k $separator" "$none" --decimal-separator=$separator "$option=$file" --json design
  done
  compare "hostile $k, small bound" "$none" "$option=$file" --max-file-bytes=64 design
done

for separator in . ,; do
  for words in "" "design" "design snap" "Vo=12 Io=1 design snap mc_seed=9007199254740991 mc_samples=1e4 keep=3.0" \
    "Bm=3,000 design" "rup_kohm=96.5 lp_tol_pct=12.5 verify"; do
    # shellcheck disable=SC2086
    compare "save $separator" "$none" --decimal-separator=$separator --save-design=saved.json $words
    # shellcheck disable=SC2086
    record "$base" "$none" --decimal-separator=$separator --save-design="$work/files/saved-copy.json" $words >/dev/null
    for reader in . ,; do
      compare "saved and read $separator $reader" "$none" --decimal-separator=$reader --design="$work/files/saved-copy.json" --json check
      compare "saved, read and saved $separator $reader" "$none" --decimal-separator=$reader --design="$work/files/saved-copy.json" --save-design=again.json
    done
  done
done
compare "save a text with a line break" "$none" --save-design=saved.json "Vf=$(printf 'a\nb')" design
compare "save to standard output" "$none" --save-design=/dev/stdout mc_samples=1e4 mc_seed=9007199254740991 keep=3.0 design snap
compare "save to a folder" "$none" --save-design=. design
compare "save where no folder is" "$none" --save-design=no/such/folder/design.json design
compare "save and json" "$none" --json --explain --save-design=s.json Vf=x design verify

cases=$(grep -c '^### ' "$work/base.records")
lines=$(wc -l <"$work/base.records")
if ! cmp -s "$work/base.records" "$work/new.records"; then
  { diff "$work/base.records" "$work/new.records" || true; } | head -n 40 >&2
  first=$({ cmp "$work/base.records" "$work/new.records" || true; } | sed -n 's/.* line \([0-9]*\)$/\1/p')
  echo "compare-calc: DIFFERENT, first in: $(head -n "$first" "$work/base.records" | grep '^### ' | tail -n 1)" >&2
  exit 1
fi
echo "compare-calc: $cases cases, $lines lines compared, 0 differences"
