#!/usr/bin/env bash
# The browser workbench in a real browser: Debian's Chromium, headless, driven
# over the DevTools protocol by tests/web/ (Python's unittest with Debian's
# python3-websocket). The page is opened from disk, typed into and clicked,
# and its texts are compared with psr-calc on the same words; served over http
# from loopback, it must show the same texts as from disk.
# Needs build/web/ and build/bin/psr-calc from scripts/build.sh ($PSR_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/../.."
started=$SECONDS
scripts/ensure-packages.sh chromium python3 python3-websocket poppler-utils
build_dir=$(realpath "${PSR_BUILD_DIR:-build}")
[ -f "$build_dir/web/index.html" ] && [ -x "$build_dir/bin/psr-calc" ] ||
  { echo "60-web: FAILED: no build/web/index.html or bin/psr-calc in $build_dir (run scripts/build.sh first)" >&2; exit 1; }
log=$(mktemp /tmp/psr-web-tests.XXXXXX)
trap 'rm -f "$log"' EXIT
# Debian's own interpreter: the tests use Debian's websocket module.
if ! (cd tests/web && PSR_BUILD_DIR="$build_dir" /usr/bin/python3 -m unittest -v workbench_test workbench_design_file_test workbench_hostile_test workbench_build_test workbench_trust_test workbench_served_test workbench_habits_test workbench_print_test workbench_axe_test workbench_numbers_test workbench_snap_table_test workbench_plots_test workbench_units_test workbench_first_paint_test workbench_work_test workbench_findings_test workbench_flow_test >"$log" 2>&1); then
  cat "$log" >&2
  echo "60-web: FAILED ($((SECONDS - started)) s)" >&2
  exit 1
fi
# A test skips only where what it needs cannot be had here (axe-core with no
# npm registry in reach); it says so, with the reason.
skipped=$(grep -E "(^|\.\.\. )skipped " "$log" || true)
[ -z "$skipped" ] || echo "60-web: skipped: $skipped"
echo "60-web: $(grep -c '\.\.\. ok$' "$log") browser tests passed in headless Chromium ($((SECONDS - started)) s)"
