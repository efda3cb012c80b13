#!/usr/bin/env bash
# Builds the web preset (the core, the rules and the page in WebAssembly with
# Debian's emscripten) and runs its tests: the core's portable tests, the rules
# tests and the vectors under node, and the page's tests in headless Chromium.
# The packages come from scripts/debian-packages.txt (the [web] group).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
jobs=${JOBS:-$(nproc)}

echo "== web build (WebAssembly): core, rules and vectors under node, the page in headless Chromium"
cmake --preset web
cmake --build --preset web -j "$jobs"
ctest --preset web -j "$jobs"
