#!/usr/bin/env bash
# Installs what the build needs, then configures and builds into build/.
# Executables land in build/bin/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh \
  build-essential cmake g++ pkg-config \
  qt6-base-dev libgl-dev fonts-wqy-microhei librsvg2-bin \
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev python3 python3-jsonschema parallel
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
# The browser workbench: the same core compiled to WebAssembly, into build/web/.
scripts/build-web.sh
