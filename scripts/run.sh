#!/usr/bin/env bash
# Installs what is missing, builds, and starts the calculator window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
exec build/bin/psr-designer "$@"
