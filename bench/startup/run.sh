#!/usr/bin/env bash
# Builds, then compares the window's start-up with the plain Qt program.
# Usage: bench/startup/run.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/ensure-packages.sh python3 xvfb
scripts/build.sh
exec python3 bench/startup/startup_vs_baseline.py build "${1:-15}"
