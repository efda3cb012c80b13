#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test:
# the release build's tests, the core under ASan+UBSan, a short libFuzzer run, and the
# core's portable tests cross-built for six architectures and run under QEMU, and the
# Windows build (MinGW-w64) with its tests under Wine, and the web build (WebAssembly) with
# its tests under node and in headless Chromium.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
jobs=${JOBS:-$(nproc)}  # JOBS=4 shares the machine

scripts/setup.sh

echo "== release build: unit, window, end-to-end and install tests"
cmake --preset release
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

echo "== core under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

echo "== fuzz target (clang, libFuzzer) with a bounded run"
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs"

scripts/test-cross.sh
scripts/test-windows.sh
scripts/test-web.sh
