#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs the benchmarks:
# the core against the C library (ratios printed at the end), then the window's
# start-up against an empty window when bench/startup.sh is there.
# Extra arguments go to the core benchmark (e.g. --benchmark_filter=TextToReal).
# BUILD_DIR overrides the build directory (default: the preset's, build/release).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
jobs=${JOBS:-$(nproc)}  # JOBS=4 shares the machine
build=${BUILD_DIR:-$top/build/release}

scripts/setup.sh

echo "== release build"
cmake --preset release -B "$build"
cmake --build "$build" -j "$jobs"

echo "== core: TextToReal and CalculateTyreHeight against the C library"
# Five repetitions; the ratios use their medians.
"$build/bench/tyreheight_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"

if [[ -f bench/startup.sh ]]; then
  echo "== window start-up against an empty window"
  BUILD_DIR="$build" bash bench/startup.sh "$build"
fi

if [[ -d build/web/site ]]; then
  echo "== web page: sizes, first paint against one label, a calculation against native (headless Chromium)"
  /usr/bin/python3 bench/web/web_bench.py --native "$build/bench/tyreheight_bench"
fi
