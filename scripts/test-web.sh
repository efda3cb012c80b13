#!/usr/bin/env bash
# Builds the web preset (the core, the rules and the page in WebAssembly with
# Debian's emscripten) and runs its tests: the core's portable tests, the rules
# tests and the vectors under node, and the page's tests in three desktop
# browser engines (headless Chromium, headless Firefox ESR, WebKitGTK).
#   scripts/test-web.sh               builds and runs every test of the preset
#   scripts/test-web.sh build         builds and runs all but the page's tests
#   scripts/test-web.sh page ENGINE   the page's tests in ENGINE (chromium, firefox
#                                     or webkit) over the build there is
# The packages come from scripts/debian-packages.txt (the [web] group), axe-core from npm
# (scripts/npm.sh).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
jobs=${JOBS:-$(nproc)}

build() {
  cmake --preset web
  cmake --build --preset web -j "$jobs"
}
case ${1:-} in
  "")
    echo "== web build (WebAssembly): core, rules and vectors under node, the page in three engines"
    build
    ctest --preset web -j "$jobs" ;;
  build)
    echo "== web build (WebAssembly): core, rules and vectors under node"
    build
    ctest --preset web -j "$jobs" -LE '^web\.page$' ;;
  page)
    [[ ${2:-} =~ ^(chromium|firefox|webkit)$ ]] || { echo "usage: $0 page chromium|firefox|webkit" >&2; exit 2; }
    echo "== the web page's tests in $2"
    ctest --preset web -R "^web\\.page\\.$2\$" ;;
  *) echo "usage: $0 [build | page ENGINE]" >&2; exit 2 ;;
esac
