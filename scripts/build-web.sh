#!/usr/bin/env bash
# Builds the browser workbench into build/web/: the core and the command
# line's answers compiled to WebAssembly by Debian's emscripten, and the page's
# files beside them. Open build/web/index.html in a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
# Chromium and its DevTools client lay the page's panels out at build time.
scripts/ensure-packages.sh emscripten chromium python3-websocket
# emscripten's tools run on node and load Debian's node modules (acorn); a
# node installed from elsewhere does not look in Debian's folder for them.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
out=$(pwd)/build/web
[ -f build/web-wasm/CMakeCache.txt ] ||
  emcmake cmake -S web/wasm -B build/web-wasm -DCMAKE_BUILD_TYPE=Release -DPSR_WEB_OUTPUT_DIR="$out" >/dev/null
cmake --build build/web-wasm -j"$(nproc)"
