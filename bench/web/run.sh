#!/usr/bin/env bash
# Builds, then times the browser workbench in headless Chromium against its
# baselines. Usage: bench/web/run.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/ensure-packages.sh chromium python3 python3-websocket
scripts/build.sh
exec /usr/bin/python3 bench/web/workbench_vs_baseline.py "${PSR_BUILD_DIR:-build}" "${1:-15}"
