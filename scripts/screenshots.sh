#!/usr/bin/env bash
# Saves a picture of the window, frame included, for each page:
#   scripts/screenshots.sh OUTDIR [EXECUTABLE]
# writes OUTDIR/calculator.png, OUTDIR/help.png and OUTDIR/about.png. The program runs
# under a private Xvfb with openbox, as a user would see it; the pages are switched with
# Ctrl+Tab. EXECUTABLE defaults to the release build's. Needs Xvfb, xauth, openbox, xprop,
# xrandr, xdotool, xwininfo and ImageMagick (import, convert).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:?usage: scripts/screenshots.sh OUTDIR [EXECUTABLE]}
exe=${2:-$top/build/release/qt/tyreheight}
[[ -x $exe ]] || { echo "screenshots: no executable at $exe (build it first)" >&2; exit 1; }
exe=$(realpath "$exe")
mkdir -p "$out"
out=$(realpath "$out")
for tool in import convert xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is not installed" >&2; exit 1; }
done
# shellcheck source-path=SCRIPTDIR source=../tests/e2e/x-session.sh
source "$top/tests/e2e/x-session.sh"

readonly caption="РАСЧЕТ ВЫСОТЫ ПОКРЫШКИ"
app_pid=""
cleanup() {
  local rc=$?
  [[ -n $app_pid ]] && xs_stop_pid "$app_pid"
  xs_stop
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

xs_start 1280x1024 || exit 1
"$exe" >/dev/null 2>&1 &
app_pid=$!

main_window=""
find_main() {
  local id
  kill -0 "$app_pid" 2>/dev/null || return 1
  for id in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
    if LC_ALL=C.UTF-8 xprop -notype -id "$id" _NET_WM_NAME 2>/dev/null | grep -qF "\"$caption\""; then
      main_window=$id
      return 0
    fi
  done
  return 1
}
xs_wait 20 "the main window" find_main || { echo "screenshots: the window did not appear" >&2; exit 1; }

# The outer frame on the screen, as ImageMagick's crop geometry.
frame=""
framed() {
  local extents x y w h l r t b
  extents=$(xprop -notype -id "$main_window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ',')
  [[ -n $extents ]] || return 1
  read -r l r t b <<<"$extents"
  read -r x y w h < <(LC_ALL=C xwininfo -id "$main_window" | awk '
    /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }')
  frame="$((w + l + r))x$((h + t + b))+$((x - l))+$((y - t))"
}
xs_wait 10 "the window manager's frame" framed || { echo "screenshots: the window was not framed" >&2; exit 1; }
xdotool windowactivate "$main_window" 2>/dev/null || true

shot_hash() { import -silent -window root -crop "$frame" +repage rgb:- | md5sum | cut -d' ' -f1; }
# Waits until the picture differs from the previous page's and holds still, then saves it.
previous=""
last=""
settled() {
  local now
  now=$(shot_hash)
  [[ $now == "$last" && $now != "$previous" ]] && return 0
  last=$now
  return 1
}
save() {
  last=""
  xs_wait 10 "the $1 page to be drawn" settled || { echo "screenshots: the $1 page did not settle" >&2; exit 1; }
  previous=$last
  import -silent -window root -crop "$frame" +repage -strip \
    -define png:exclude-chunks=date,time "$out/$1.png"
  echo "screenshots: $out/$1.png ($frame)"
}

save calculator
xdotool key --clearmodifiers ctrl+Tab
save help
xdotool key --clearmodifiers ctrl+Tab
save about
