#!/usr/bin/env bash
# Start-up benchmark of the Win32 build under Wine (measured, not asserted):
#   bench/startup-win32.sh [BUILD_DIR] [RUNS] [BLOCKS]
# Time from starting tyreheight.exe with wine to its window's first paint, and the resident
# memory of its process then, against three minimal Win32 windows of the same size with one
# static text, built by the same preset (bench/startup/win32/): "minimal" with nothing else,
# "minimal cc6" with the program's manifest, so that it pays as the program does for
# loading common controls 6, and "minimal tabs", the cc6 one with an empty tab strip, the
# least a window with the program's first page needs. The four run in one private Xvfb with
# openbox and one Wine prefix with a persistent wineserver, after one unmeasured warm-up run
# each, in BLOCKS blocks of RUNS rounds, each round starting the four one after the other in
# an order that rotates from round to round. Printed: each block's medians and the
# program's ratios to the plain minimal window and to the tab-strip one, then the medians of
# all runs, the program's ratios to each, and what the tab strip's window costs over the
# plain one. The issue's target is a time ratio of at most 1.10 to the minimal window.
#
# How the first paint is seen: an LD_PRELOAD probe (bench/startup/win32/wine_paint_probe.cpp,
# compiled here for the host with g++) wraps the Xlib calls by which Wine's X11 driver puts
# a window's surface on screen and notes the first one aimed at one of the process's own X
# windows with at least 100 x 100 pixels, with CLOCK_REALTIME and VmRSS read in the process
# right then. The clock starts in this script just before it execs wine, so the time covers
# Wine's loader and its start-up of the process, the program's own start-up, creating and
# mapping the window, and the first drawing of it (under Wine that is done within
# ShowWindow, before the controls' own WM_PAINT); it ends when the pixels are sent to the
# server. The probe is the same for all four and changes nothing in them.
#
# BUILD_DIR defaults to build/windows, the windows preset's, which is configured and built
# first when the programs are not there yet; RUNS defaults to 10, BLOCKS to 4.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$top/build/windows}")
runs=${2:-10}
blocks=${3:-4}
program=$build/win32/tyreheight.exe
minimal=$build/bench/startup/minimal_window.exe
minimal_cc6=$build/bench/startup/minimal_window_cc6.exe
minimal_tabs=$build/bench/startup/minimal_window_tabs.exe
if [[ -z ${1:-} && ! ( -e $program && -e $minimal && -e $minimal_cc6 && -e $minimal_tabs ) ]]; then
  (cd "$top" && cmake --preset windows >/dev/null && cmake --build --preset windows -j "${JOBS:-4}" >/dev/null)
fi
for file in "$program" "$minimal" "$minimal_cc6" "$minimal_tabs"; do
  [[ -e $file ]] || { echo "startup-win32: $file is missing: build the windows preset in $build first" >&2; exit 1; }
done
for number in "$runs" "$blocks"; do
  [[ $number =~ ^[1-9][0-9]*$ ]] || { echo "startup-win32: RUNS and BLOCKS must be positive numbers" >&2; exit 1; }
done
for tool in g++ wine wineserver; do
  command -v "$tool" >/dev/null || { echo "startup-win32: $tool is not installed" >&2; exit 1; }
done

# shellcheck source-path=SCRIPTDIR source=../tests/e2e/x-session.sh
source "$top/tests/e2e/x-session.sh"
# shellcheck source-path=SCRIPTDIR source=../tests/win32/wine-session.sh
source "$top/tests/win32/wine-session.sh"

run_pid=""
results=$(mktemp -d "${TMPDIR:-/tmp}/startup-win32.XXXXXX")
cleanup() {
  local rc=$?
  [[ -n $run_pid ]] && xs_stop_pid "$run_pid"
  ws_stop
  xs_stop
  rm -rf "$results"
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

probe=$results/wine_paint_probe.so
g++ -std=c++20 -O2 -Wall -Wextra -Werror -shared -fPIC -fvisibility=hidden \
  -o "$probe" "$top/bench/startup/win32/wine_paint_probe.cpp" -ldl
xs_start 1280x1024 || exit 1
ws_start "$results" || exit 1

bench=startup-win32
launch() {
  export STARTUP_PROBE_MATCH=${1##*/} STARTUP_PROBE_MIN_PIXELS=10000
  exec wine "$1" >/dev/null 2>&1
}
# shellcheck source-path=SCRIPTDIR source=startup-measure.sh
source "$top/bench/startup-measure.sh"

names=(minimal cc6 tabs program)
declare -A exes=([minimal]=$minimal [cc6]=$minimal_cc6 [tabs]=$minimal_tabs [program]=$program)
for name in "${names[@]}"; do measure warmup "${exes[$name]}"; done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "startup-win32: $blocks blocks of $runs rounds, order rotating, under Wine, Xvfb and openbox ($DISPLAY)"
printf '%-8s %12s %16s %16s %14s %12s %12s\n' "" "minimal ms" "minimal cc6 ms" "minimal tabs ms" "tyreheight ms" \
  "/ minimal" "/ tabs"
for ((b = 1; b <= blocks; b++)); do
  for name in "${names[@]}"; do rm -f "$results/$name"; done
  for ((i = 0; i < runs; i++)); do measure_round "$((b + i))" "${names[@]}"; done
  m=$(median 1 "$results/minimal")
  c=$(median 1 "$results/cc6")
  t=$(median 1 "$results/tabs")
  p=$(median 1 "$results/program")
  printf '%-8s %12.1f %16.1f %16.1f %14.1f %12s %12s\n' "block $b" "$m" "$c" "$t" "$p" \
    "$(ratio "$p" "$m")" "$(ratio "$p" "$t")"
  for name in "${names[@]}"; do cat "$results/$name" >>"$results/all-$name"; done
done

printf '%-14s %14s %18s %16s %20s\n' "all runs" "first paint ms" "(range)" "RSS at paint KiB" "(range)"
declare -A label=([minimal]="minimal window" [cc6]="minimal cc6" [tabs]="minimal tabs" [program]="tyreheight")
for name in "${names[@]}"; do
  printf '%-14s %14.1f %18s %16.0f %20s\n' "${label[$name]}" "$(median 1 "$results/all-$name")" \
    "$(range 1 "$results/all-$name")" "$(median 2 "$results/all-$name")" "$(range 2 "$results/all-$name")"
done
p=$(median 1 "$results/all-program")
pk=$(median 2 "$results/all-program")
echo "ratio to the minimal window  time $(ratio "$p" "$(median 1 "$results/all-minimal")")" \
  " memory $(ratio "$pk" "$(median 2 "$results/all-minimal")")  (target: time at most 1.10)"
echo "ratio to minimal cc6         time $(ratio "$p" "$(median 1 "$results/all-cc6")")" \
  " memory $(ratio "$pk" "$(median 2 "$results/all-cc6")")"
echo "ratio to minimal tabs        time $(ratio "$p" "$(median 1 "$results/all-tabs")")" \
  " memory $(ratio "$pk" "$(median 2 "$results/all-tabs")")"
t=$(median 1 "$results/all-tabs")
echo "minimal tabs to minimal      time $(ratio "$t" "$(median 1 "$results/all-minimal")")  (what the tab strip alone costs)"
