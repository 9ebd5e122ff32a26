#!/usr/bin/env bash
# A second architecture: the core, psr-calc and the tests of the core and of
# psr-calc built for aarch64 with Debian's cross compiler and run under qemu
# user emulation. Then psr-calc's output there is compared byte for byte with
# this machine's: the worked example, both separators, a table of number
# texts and whole calculations, and the sign-off reports (check, snap and
# tolerance, plain and JSON, several parameter sets and seeds, the twenty
# specifications of the sign-off sweep; the build and its MAS documents). The digits
# must depend neither on the x87 nor on fused multiply-add.
# Needs the x86-64 psr-calc from scripts/build.sh in $PSR_BUILD_DIR (build/).
# Build directory: $PSR_AARCH64_BUILD_DIR (build-aarch64/).
set -euo pipefail
cd "$(dirname "$0")/../.."
started=$SECONDS
scripts/ensure-packages.sh g++-aarch64-linux-gnu qemu-user googletest nlohmann-json3-dev cmake make jq

native_calc=$(realpath "${PSR_BUILD_DIR:-build}")/bin/psr-calc
build=${PSR_AARCH64_BUILD_DIR:-build-aarch64}
mkdir -p "$build"
build=$(realpath "$build")
toolchain=$(realpath cmake/aarch64-linux-gnu.cmake)
log="$build/check.log"
: >"$log"
sysroot=/usr/aarch64-linux-gnu
qemu=(qemu-aarch64 -L "$sysroot")

fail() {
  tail -n 60 "$log" >&2
  echo "20-aarch64: FAILED: $1 ($((SECONDS - started)) s); full log in $log" >&2
  exit 1
}
[ -x "$native_calc" ] || fail "no x86-64 psr-calc at $native_calc (run scripts/build.sh first)"

# 1. An ARM prefix for what the tests link: GoogleTest built from Debian's
#    source package, and nlohmann-json, which is headers only, taken from
#    this machine with its CMake package files copied so that they point at
#    the prefix rather than at /usr/include (which holds x86-64 C headers).
stage="$build/stage"
if [ ! -f "$stage/usr/lib/cmake/GTest/GTestConfig.cmake" ]; then
  {
    cmake -S /usr/src/googletest -B "$build/googletest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage/usr" -DCMAKE_INSTALL_LIBDIR=lib &&
      cmake --build "$build/googletest" -j"$(nproc)" &&
      cmake --install "$build/googletest"
  } >>"$log" 2>&1 || fail "GoogleTest for aarch64"
fi
mkdir -p "$stage/usr/include" "$stage/usr/share/cmake/nlohmann_json"
ln -sfn /usr/include/nlohmann "$stage/usr/include/nlohmann"
cp -p /usr/share/cmake/nlohmann_json/*.cmake "$stage/usr/share/cmake/nlohmann_json/"

# 2. The project for aarch64, without the window and the benchmarks.
project="$build/project"
{
  cmake -S . -B "$project" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_FIND_ROOT_PATH="$stage" \
    -DCMAKE_BUILD_TYPE=Release -DPSR_BUILD_UI=OFF -DPSR_BUILD_BENCH=OFF &&
    cmake --build "$project" -j"$(nproc)"
} >>"$log" 2>&1 || fail "cross build"

# The tests of psr-calc start it, through a runner that measures its memory,
# and this machine cannot start an ARM program by itself (no binfmt_misc
# handler for qemu). Each ARM program that a test starts therefore moves
# beside a small script of its name that runs it under qemu; a later build
# that links it again replaces the script, and it moves again.
for started_program in psr-calc psr_peak_memory_runner psr_measured_loss_dump; do
  program="$project/bin/$started_program"
  if head -c 4 "$program" | grep -q 'ELF'; then
    mv "$program" "$program.aarch64"
    printf '#!/bin/sh\nexec qemu-aarch64 -L %s "$0.aarch64" "$@"\n' "$sysroot" >"$program"
    chmod +x "$program"
  fi
done
calc="$project/bin/psr-calc"
# ELF, 64-bit, little-endian, and machine 183: aarch64.
head -c 6 "$calc.aarch64" | od -An -tx1 | tr -d ' \n' | grep -q '^7f454c460201$' || fail "psr-calc is not a 64-bit ELF file"
[ "$(od -An -j18 -N2 -tu2 "$calc.aarch64" | tr -d ' ')" = 183 ] || fail "psr-calc is not an aarch64 program"

# 3. The tests, every one under qemu.
(cd "$project" && ctest --output-on-failure --no-tests=error -j"$(nproc)") >>"$log" 2>&1 || fail "tests under qemu-aarch64"
tests_summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1)

# 4. The same texts on both machines: the seeded word lines of
#    scripts/lib/word-lines.sh; both machines read the same files.
. scripts/lib/word-lines.sh
table="$build/number-texts.jsonl"
number_text_lines 2000 >"$table"
signoff_table="$build/signoff.jsonl"
signoff_lines 60 >"$signoff_table"

# The twenty specifications of the sign-off sweep, and with parameters that
# make snap search its second and third levels and hint at the CC range.
sweep_table="$build/signoff-sweep.jsonl"
for extra in '[]' '["b_max_g=2200"]' '["b_max_g=1900", "mc_seed=3"]' '["cc_vo_min_pct=20", "vod_rating_v=40"]'; do
  jq -c --argjson extra "$extra" \
    '.specifications[] | .words + $extra + ["design", "snap", "check", "tolerance"]' tests/data/signoff_specifications.json
done >"$sweep_table"

compare() {
  local name=$1
  shift
  local input=$1
  shift
  local native arm
  native=$(LC_ALL=C "$native_calc" "$@" <"$input" 2>&1; echo "exit $?")
  arm=$(LC_ALL=C "${qemu[@]}" "$calc.aarch64" "$@" <"$input" 2>&1; echo "exit $?")
  if [ "$native" != "$arm" ]; then
    diff <(printf '%s\n' "$native") <(printf '%s\n' "$arm") | head -n 20 >>"$log"
    fail "psr-calc $name differs between x86-64 and aarch64"
  fi
  compared=$((compared + $(printf '%s\n' "$native" | wc -l)))
}
compared=0
compare "design verify" /dev/null design verify
compare "with commas" /dev/null --decimal-separator=, Io=2,4 Vf=0,1 Vthoc=0,75 Vref=4,05 Vocc=0,15 zLp=1,4 zRs=1,1 design verify
compare "--json" /dev/null --json Vor=1E-300 Vo=1E10 Vf=0 design verify
compare "--jsonl on the table" "$table" --jsonl
compare "--jsonl --explain on the table" "$table" --jsonl --explain
compare "sign-off, plain" /dev/null design snap check tolerance
compare "sign-off, JSON, seed 7" /dev/null --json design snap check mc_seed=7 lp_tol_pct=15 tolerance
compare "sign-off, JSON, 12 V" /dev/null --json Vo=12 Io=1 Vcc=16 design series=48 rs_series=192 snap check \
  mc_samples=100000 mc_seed=9007199254740992 tolerance
compare "sign-off with commas" /dev/null --decimal-separator=, Io=2,4 Vf=0,1 Vthoc=0,75 Vref=4,05 Vocc=0,15 \
  zLp=1,4 zRs=1,1 t_on_min_us=0,45 design snap check tolerance
compare "sign-off --jsonl on random designs" "$signoff_table" --jsonl
compare "sign-off --jsonl --explain on random designs" "$signoff_table" --jsonl --explain
compare "sign-off on the sweep's specifications" "$sweep_table" --jsonl
compare "sign-off, plain, a 24 V design searched to level 3" /dev/null Vo=24 Io=0.5 Vf=0.7 Vor=110 Ae=19.2 f=60 \
  efficiency=83 design snap check tolerance
# Figures at the ends of the double range, computed or not computed alike;
# whole-number parameters in a saved design.
extremes="$build/signoff-extremes.jsonl"
jq -c '.cases[].words' tests/data/signoff_extremes.json >"$extremes"
compare "sign-off at extreme magnitudes" "$extremes" --jsonl
compare "sign-off at extreme magnitudes, plain" /dev/null design b_max_g=5e-324 snap clamp_ratio=1e308 check \
  Vo=1e160 tolerance
compare "a saved design" /dev/null --save-design=/dev/stdout mc_samples=1e4 mc_seed=9007199254740991 keep=3.0 \
  design snap
# psr-calc's build: random designs on every core of the library and on
# auto (at least 48 lines, one for each of them), with either grade, order
# and secondary wire, the plain section with both separators, and a user's
# library over the built-in one.
build_table="$build/build.jsonl"
jq -r '.cores[].name, "auto"' data/parts_library.json >"$build/build-cores.txt"
jq -r '.materials[].name' data/parts_library.json >"$build/build-materials.txt"
# The measured grades, built by their tables at the core's own temperature.
jq -r '.grades[].name' data/measured_core_loss.json >>"$build/build-materials.txt"
awk -v lines=48 'BEGIN { srand(20261216) }
  FNR == NR { cores[n++] = $0; next }
  { grades[m++] = $0 }
  END {
    if (n > lines) lines = n
    for (i = 0; i < lines; i++)
      printf "[\"Vo=%.4g\",\"Io=%.4g\",\"Vor=%.4g\",\"ACVmin=%.4g\",\"efficiency=%.3g\",\"design\",\"snap\",\"core=%s\",\"material=%s\",\"j_a_mm2=%.3g\",\"order=%s\",\"secondary_wire=%s\",\"esr_mohm=%.3g\",\"margin_mm=%.2g\",\"build\",\"check\"]\n",
        3 + rand() * 20, 0.3 + rand() * 3, 50 + rand() * 60, 85 + rand() * 100, 70 + rand() * 20,
        cores[i % n], grades[i % m], 3 + rand() * 6, (i % 2 ? "split" : "simple"), (i % 3 ? "tiw" : "enamel"),
        rand() * 40, rand() * 2
  }' "$build/build-cores.txt" "$build/build-materials.txt" >"$build_table"
compare "build --jsonl on random designs and every core" "$build_table" --jsonl
compare "build, plain" /dev/null design snap build check tolerance
compare "core_loss, plain and JSON" /dev/null core_loss loss_duty_rise=-1 loss_duty_fall=-1 core_loss \
  loss_material=3F4 loss_f_khz=40 loss_bpk_mt=250 loss_hdc_a_m=80 loss_temp_c=110 core_loss
compare "core_loss, JSON, every grade" /dev/null --json loss_material=N27 core_loss loss_material=77 core_loss \
  loss_material=78 loss_duty_rise=0.2 loss_duty_fall=0.5 core_loss loss_material=first core_loss
compare "build --jsonl on random designs, the short answer" "$build_table" --jsonl --answer=summary
compare "build with commas" /dev/null --decimal-separator=, Io=2,4 Vf=0,1 Vthoc=0,75 Vref=4,05 Vocc=0,15 \
  zLp=1,4 zRs=1,1 design snap j_a_mm2=4,5 tape_mm=0,06 build check
compare "build on a user's library" /dev/null --json --library=tests/data/user_parts_library.json design snap \
  core=user-EE19 material=user-grade build check
# The built transformer as a MAS document, whose numbers other programs
# read; and one of MAS's examples read as the chosen design and written again.
compare "a MAS document" /dev/null --save-mas=/dev/stdout design snap build
compare "a MAS document on the library from MAS" /dev/null --library=data/parts_library.json \
  --save-mas=/dev/stdout Vo=12 Io=1 Vor=80 Ae=31 design snap margin_mm=1 build
compare "a MAS example read and written again" /dev/null --library=data/parts_library.json \
  --mas=../shared/mas/examples/24_margin_interleaved_flyback_pq3230_3c94.json --save-mas=/dev/stdout verify build
# explore: the front's answer on both machines, its time on standard error
# left out, on threads and on a separator of its own.
compare_answer() {
  local name=$1
  shift
  local native arm
  native=$(LC_ALL=C "$native_calc" "$@" 2>/dev/null </dev/null; echo "exit $?")
  arm=$(LC_ALL=C "${qemu[@]}" "$calc.aarch64" "$@" 2>/dev/null </dev/null; echo "exit $?")
  if [ "$native" != "$arm" ]; then
    diff <(printf '%s\n' "$native") <(printf '%s\n' "$arm") | head -n 20 >>"$log"
    fail "psr-calc $name differs between x86-64 and aarch64"
  fi
  compared=$((compared + $(printf '%s\n' "$native" | wc -l)))
}
explore_space=(explore_cores=E16/8/5,E20/10/5,EFD20/10/7,RM8,PQ20/16 explore_materials=N49,N27)
compare_answer "explore, JSON, 12 V 1 A" --json --threads=4 Vo=12 Io=1 explore_vor_v=70:90:10 "${explore_space[@]}" explore
compare_answer "explore with commas, plain" --decimal-separator=, --threads=4 Io=2,4 Vf=0,1 Vthoc=0,75 Vref=4,05 \
  Vocc=0,15 explore_f_khz=40:100:20 explore_vor_v=62,5:87,5:12,5 "${explore_space[@]}" explore
# The transformer build: every core, both grades and several parameter sets,
# printed as number texts by a test program built for both machines.
native_dump=$(dirname "$native_calc")/psr_magnetics_dump
[ -x "$native_dump" ] || fail "no x86-64 psr_magnetics_dump beside psr-calc (run scripts/build.sh first)"
native=$("$native_dump")
arm=$("${qemu[@]}" "$project/bin/psr_magnetics_dump")
if [ "$native" != "$arm" ]; then
  diff <(printf '%s\n' "$native") <(printf '%s\n' "$arm") | head -n 20 >>"$log"
  fail "the magnetics build differs between x86-64 and aarch64"
fi
compared=$((compared + $(printf '%s\n' "$native" | wc -l)))
# The measured core-loss model on the held-out MagNet rows and its grid of
# flyback waveforms, printed as number texts by a test program built for both.
native_loss_dump=$(dirname "$native_calc")/psr_measured_loss_dump
[ -x "$native_loss_dump" ] || fail "no x86-64 psr_measured_loss_dump beside psr-calc (run scripts/build.sh first)"
held_out=tests/data/measured_core_loss_held_out.csv
native=$("$native_loss_dump" "$held_out")
arm=$("${qemu[@]}" "$project/bin/psr_measured_loss_dump.aarch64" "$held_out")
if [ "$native" != "$arm" ]; then
  diff <(printf '%s\n' "$native") <(printf '%s\n' "$arm") | head -n 20 >>"$log"
  fail "the measured core-loss model differs between x86-64 and aarch64"
fi
compared=$((compared + $(printf '%s\n' "$native" | wc -l)))
jq -r '.design.results, .verification.results | to_entries[] | "\(.key)=\(.value)"' tests/data/worked_examples.json \
  >"$build/worked-examples.txt"
LC_ALL=C "${qemu[@]}" "$calc.aarch64" design verify | grep -Fxf "$build/worked-examples.txt" |
  cmp -s - "$build/worked-examples.txt" || fail "the worked examples on aarch64"

echo "20-aarch64: ${tests_summary:-no test summary} under qemu-aarch64; psr-calc identical on $compared output lines ($((SECONDS - started)) s)"
