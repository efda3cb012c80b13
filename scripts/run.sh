#!/usr/bin/env bash
# Installs what building and running need (the "build" group of debian-packages.txt),
# builds the program alone (the program preset: no tests, benchmarks or fuzzers) and
# starts it.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"

scripts/setup.sh build
cmake --preset program
cmake --build --preset program -j "${JOBS:-$(nproc)}"

program=build/program/qt/tyreheight
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "run: built $program, but there is no display to open its window on (DISPLAY and WAYLAND_DISPLAY are unset)" >&2
  exit 1
fi
exec "$program"
