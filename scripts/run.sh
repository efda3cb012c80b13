#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the program.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"

scripts/setup.sh
cmake --preset release
cmake --build --preset release

program=build/release/qt/tyreheight
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "run: built $program, but there is no display to open its window on (DISPLAY and WAYLAND_DISPLAY are unset)" >&2
  exit 1
fi
exec "$program"
