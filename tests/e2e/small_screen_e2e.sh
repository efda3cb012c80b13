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
# shellcheck source-path=SCRIPTDIR source=test-lib.sh
source "$here/test-lib.sh"

need xdotool xwininfo xclip xprop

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

start_program "$exe"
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
