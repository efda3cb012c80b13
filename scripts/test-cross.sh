#!/usr/bin/env bash
# Cross-builds the core and its portable tests for six Debian architectures
# and runs them under QEMU's user mode (the presets name qemu-<arch>-static
# as CMake's emulator, so no binfmt registration is needed). The packages
# come from scripts/debian-packages.txt (the [cross] group).
#
#   scripts/test-cross.sh [PRESET...]     default: all six cross-* presets (arches.sh)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
jobs=${JOBS:-$(nproc)}

# shellcheck source-path=SCRIPTDIR source=arches.sh
source scripts/arches.sh
presets=("$@")
((${#presets[@]})) || presets=("${cross_presets[@]}")

summary=()
for preset in "${presets[@]}"; do
  echo "== $preset: configure, build, test under QEMU"
  start=$SECONDS
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  built=$SECONDS
  ctest --preset "$preset" -j "$jobs" | tee "build/$preset/ctest.log"
  summary+=("$(printf '%-14s %s; build %3ds, tests %3ds' "$preset" \
    "$(grep -m1 -o '[0-9]*% tests passed.*' "build/$preset/ctest.log")" \
    $((built - start)) $((SECONDS - built)))")
done

echo "== cross builds under QEMU"
printf '%s\n' "${summary[@]}"
