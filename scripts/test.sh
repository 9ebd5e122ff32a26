#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: the unit and
# window tests under CTest, then every check in scripts/checks/ in name order.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
for check in scripts/checks/*.sh; do
  [ -e "$check" ] || continue
  echo "== $check"
  bash "$check"
done
