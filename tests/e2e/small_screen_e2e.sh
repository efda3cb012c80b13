#!/usr/bin/env bash
# The real executable's error box on a small screen under Xvfb and openbox:
#   small_screen_e2e.sh EXECUTABLE WIDTHxHEIGHT [SCREENSHOT.png]
# Pastes 100 000 characters into the width box, presses the button and reads from
# the window manager where the box and its frame ended up: wholly on the screen.
# Return then closes it (its OK button is the default). With a third argument the
# screen is saved as a picture while the box is up.
set -euo pipefail

exe=$(realpath "${1:?usage: small_screen_e2e.sh EXECUTABLE WIDTHxHEIGHT [SCREENSHOT.png]}")
size=${2:?usage: small_screen_e2e.sh EXECUTABLE WIDTHxHEIGHT [SCREENSHOT.png]}
shot=${3:-}
[[ $size =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "e2e: bad size $size" >&2; exit 1; }
readonly screen_w=${BASH_REMATCH[1]} screen_h=${BASH_REMATCH[2]}
readonly caption="РАСЧЕТ ВЫСОТЫ ПОКРЫШКИ" title="tyreheight" entry_length=100000
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR source=x-session.sh
source "$here/x-session.sh"

for tool in xdotool xwininfo xclip xprop; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool is not installed" >&2; exit 1; }
done

app_pid=""
app_log=""
cleanup() {
  local rc=$?
  [[ -n $app_pid ]] && xs_stop_pid "$app_pid"
  xs_stop
  [[ -n $app_log ]] && rm -f "$app_log"
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

step() { printf 'ok - %s\n' "$*"; }
fail() {
  printf 'FAIL: %s\n' "$*" >&2
  [[ -n $app_log && -s $app_log ]] && { echo "--- program output" >&2; cat "$app_log" >&2; }
  exit 1
}

# The program's window with the given name, as the window manager lists it.
find_window() {
  local id
  for id in $(LC_ALL=C xprop -notype -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*window id # //p' | tr ',' ' '); do
    [[ $(xprop -notype -id "$id" _NET_WM_PID 2>/dev/null | sed -n 's/.* = //p') == "$app_pid" ]] || continue
    LC_ALL=C.UTF-8 xprop -notype -id "$id" _NET_WM_NAME 2>/dev/null | grep -qxF "_NET_WM_NAME = \"$1\"" &&
      { printf '%d\n' "$id"; return 0; }
  done
  return 1
}
# The outer frame: "x y w h" of the client grown by _NET_FRAME_EXTENTS.
outer() {
  local extents l r t b
  extents=$(xprop -notype -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ',')
  [[ -n $extents ]] || return 1
  read -r l r t b <<<"$extents"
  LC_ALL=C xwininfo -id "$1" 2>/dev/null | awk -v l="$l" -v r="$r" -v t="$t" -v b="$b" '
    /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
    END { print x - l, y - t, w + l + r, h + t + b }'
}
# True once the box's frame has been the same for ten looks in a row (200 ms).
last="" same=0
settled() {
  local now
  now=$(outer "$box") || return 1
  if [[ $now == "$last" ]]; then same=$((same + 1)); else same=0; last=$now; fi
  ((same >= 10))
}

xs_start "$size" || fail "no X session"
step "Xvfb $size on $DISPLAY with openbox"

app_log=$(mktemp "${TMPDIR:-/tmp}/e2e-app.XXXXXX")
"$exe" >"$app_log" 2>&1 &
app_pid=$!
main=""
find_main() { kill -0 "$app_pid" 2>/dev/null && main=$(find_window "$caption"); }
xs_wait 20 "the main window" find_main || fail "the main window did not appear"
xdotool windowactivate "$main" 2>/dev/null || true

# Pasted: xclip serves the clipboard until the program takes it.
head -c "$entry_length" /dev/zero | tr '\0' 'x' | xclip -i -selection clipboard >/dev/null 2>&1
# Focus starts on the tab strip; Tab goes to the width box, three more to the button.
xdotool key --clearmodifiers Tab ctrl+a ctrl+v
xdotool key --clearmodifiers Tab Tab Tab space

box=""
find_box() { box=$(find_window "$title"); }
xs_wait 10 "the error box" find_box || fail "no error box after $entry_length letters in the width box"
xs_wait 5 "the box to hold still" settled || fail "the box kept moving: $last"
read -r x y w h <<<"$last"
where="frame ${w}x${h} at ($x, $y) on a ${screen_w}x${screen_h} screen"
((x >= 0 && y >= 0 && x + w <= screen_w && y + h <= screen_h)) || fail "the box is not wholly on the screen: $where"
step "the box lies wholly on the screen: $where"

if [[ -n $shot ]]; then
  import -silent -window root "$shot" || fail "could not save $shot"
  step "screen saved as $shot"
fi

xdotool windowactivate "$box" 2>/dev/null || true
xdotool key --clearmodifiers Return
box_gone() { ! find_window "$title" >/dev/null; }
xs_wait 5 "the box to close on Return" box_gone || fail "Return did not close the box"
step "Return on OK closes the box"
echo "e2e: all checks passed"
