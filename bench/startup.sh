#!/usr/bin/env bash
# Start-up benchmark (measured, not asserted):
#   bench/startup.sh [BUILD_DIR] [RUNS]
# Time from starting the program to its window's first paint, and its resident memory at
# that moment, against two Qt Widgets windows of the same size built with the same compiler
# and flags: an empty one (bench/startup/empty_window.cpp) and one with a label of text
# (bench/startup/one_label_window.cpp). All three run in the same private Xvfb with
# openbox, RUNS rounds after one unmeasured warm-up run each, every round starting the three
# one after the other in an order that rotates from round to round; the medians and the
# ratios are printed. The targets: first paint at most 1.10 times the one-label window's,
# resident memory at most 1.20 times the empty window's.
#
# How the first paint is seen: an LD_PRELOAD probe (bench/startup/first_paint_probe.cpp)
# wraps the libxcb calls by which Qt puts a painted backing store on screen and notes the
# first one aimed at one of the program's own windows, with CLOCK_REALTIME and VmRSS read
# in the process right then. The clock starts in this script just before it execs the
# program, so the time covers loading the libraries, Qt's start-up, creating the window,
# the window manager's framing and mapping, and painting; it ends when the pixels are sent
# to the server. The probe is the same for every program and changes nothing in them.
#
# Then, where valgrind is installed, the instructions each of the three runs up to its first
# paint, and their ratios: a figure the machine's load leaves alone.
#
# BUILD_DIR defaults to build/release; it must hold qt/tyreheight and the helpers under
# bench/startup/ (built when the benchmarks are). RUNS defaults to 21.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath "${1:-$top/build/release}")
runs=${2:-21}
program=$build/qt/tyreheight
empty=$build/bench/startup/empty_window
label=$build/bench/startup/one_label_window
probe=$build/bench/startup/first_paint_probe.so
for file in "$program" "$empty" "$label" "$probe"; do
  [[ -e $file ]] || { echo "startup: $file is missing: build $build first" >&2; exit 1; }
done
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "startup: RUNS must be a positive number" >&2; exit 1; }

# shellcheck source-path=SCRIPTDIR source=../tests/e2e/x-session.sh
source "$top/tests/e2e/x-session.sh"

run_pid=""
results=""
cleanup() {
  local rc=$?
  [[ -n $run_pid ]] && xs_stop_pid "$run_pid"
  xs_stop
  [[ -n $results && -d $results ]] && rm -rf "$results"
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

xs_start 1280x1024 || exit 1
results=$(mktemp -d "${TMPDIR:-/tmp}/startup-bench.XXXXXX")

bench=startup
launch() { exec "$1" >/dev/null 2>&1; }
# shellcheck source-path=SCRIPTDIR source=startup-measure.sh
source "$top/bench/startup-measure.sh"

declare -A exes=([empty]=$empty [label]=$label [program]=$program)
for name in empty label program; do measure warmup "${exes[$name]}"; done
for ((i = 0; i < runs; i++)); do measure_round "$i" empty label program; done

empty_ms=$(median 1 "$results/empty")
empty_kib=$(median 2 "$results/empty")
label_ms=$(median 1 "$results/label")
label_kib=$(median 2 "$results/label")
program_ms=$(median 1 "$results/program")
program_kib=$(median 2 "$results/program")

echo "startup: $runs rounds, order rotating, under Xvfb with openbox ($DISPLAY)"
printf '%-14s %14s %18s %16s %20s\n' "" "first paint ms" "(range)" "RSS at paint KiB" "(range)"
row() {
  printf '%-14s %14.1f %18s %16d %20s\n' "$1" "$(median 1 "$results/$2")" \
    "$(range 1 "$results/$2")" "$(median 2 "$results/$2")" "$(range 2 "$results/$2")"
}
row "empty window" empty
row "one label" label
row "tyreheight" program
awk -v pm="$program_ms" -v em="$empty_ms" -v lm="$label_ms" \
    -v pk="$program_kib" -v ek="$empty_kib" -v lk="$label_kib" 'BEGIN {
  printf "ratio          time %.2f of the one-label window (target: at most 1.10), %.2f of the empty one\n", pm / lm, pm / em
  printf "               memory %.2f of the empty window (target: at most 1.20), %.2f of the one-label one\n", pk / ek, pk / lk
}'
# The same start-ups counted in instructions, which the machine's load does not change
# (callgrind, within about 0.1 % from run to run): each program runs once under valgrind
# and ends at its first paint (STARTUP_PROBE_EXIT). Counted only where valgrind is.
if command -v valgrind >/dev/null; then
  # instructions NAME EXECUTABLE: prints the count up to the first paint.
  instructions() {
    local out="$results/probe" counts="$results/callgrind.$1"
    rm -f "$out"
    LD_PRELOAD=$probe STARTUP_PROBE_OUT=$out STARTUP_PROBE_EXIT=1 \
      valgrind --tool=callgrind --callgrind-out-file="$counts" "$2" >/dev/null 2>&1 || true
    [[ -s $out ]] || { echo "startup: $1 painted nothing under valgrind" >&2; exit 1; }
    awk '/^summary:/ { print $2 }' "$counts"
  }
  empty_ir=$(instructions empty "$empty")
  label_ir=$(instructions label "$label")
  program_ir=$(instructions program "$program")
  awk -v p="$program_ir" -v e="$empty_ir" -v l="$label_ir" 'BEGIN {
    printf "instructions   to the first paint (callgrind): empty window %.2f million, one label %.2f, tyreheight %.2f\n", e / 1e6, l / 1e6, p / 1e6
    printf "               tyreheight %.3f of the one-label window, %.2f of the empty one\n", p / l, p / e
  }'
else
  echo "instructions   not counted: valgrind is not installed"
fi
bash "$top/bench/startup-win32.sh"  # the Win32 program under Wine against minimal Win32 windows
