#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: the unit and
# window tests under CTest, then every check in scripts/checks/ in name order.
# Any failure stops the run with a non-zero status.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
# Once more, each test up to three times while the others run beside it, so
# that tests which share a file or a port collide and show it.
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --repeat until-fail:3) |
  grep -Ev '^ *([0-9]+/[0-9]+ )?Test +#[0-9]+: .* Passed|^ *Start +[0-9]+:'
tests=$(cd build && ctest -N | awk '/^Total Tests:/ { print $3 }')
checks=0
for check in scripts/checks/*.sh; do
  [ -e "$check" ] || continue
  echo "== $check"
  bash "$check"
  checks=$((checks + 1))
done
echo "CTest ran $tests tests, then $checks checks."
echo "all: $((tests + checks)) passed, 0 failed"
