#!/usr/bin/env bash
# The Windows build: cross-built with MinGW (windows preset), its tests run under Wine.
# One X session (Xvfb + openbox) and one Wine session with a persistent wineserver serve
# every test of the run; both are stopped at the end, also when a step fails.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
# At most four jobs: the Wine tests share one desktop and one wineserver. JOBS may ask
# for fewer.
jobs=${JOBS:-$(nproc)}
jobs=$((jobs < 4 ? jobs : 4))
# shellcheck source-path=SCRIPTDIR source=../tests/e2e/x-session.sh
source tests/e2e/x-session.sh
# shellcheck source-path=SCRIPTDIR source=../tests/win32/wine-session.sh
source tests/win32/wine-session.sh

echo "== windows build (MinGW-w64) and its tests under Wine"
cmake --preset windows
cmake --build --preset windows -j "$jobs"

session=$(mktemp -d "${TMPDIR:-/tmp}/wine-session.XXXXXX")
cleanup() {
  local rc=$?
  ws_stop
  xs_stop
  rm -rf "$session"
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

xs_start 1280x1024
ws_start "$session"
ctest --preset windows -j "$jobs"
