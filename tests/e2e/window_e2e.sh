#!/usr/bin/env bash
# End-to-end test of the real executable under a real X server and window manager:
#   window_e2e.sh EXECUTABLE
# Xvfb 2560x1024 split into two 1280x1024 monitors, openbox managing it. Drives the
# program with xdotool as a user would and reads what the window manager sees.
set -euo pipefail

exe=${1:?usage: window_e2e.sh EXECUTABLE}
exe=$(realpath "$exe")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR source=test-lib.sh
source "$here/test-lib.sh"

readonly caption="РАСЧЕТ ВЫСОТЫ ПОКРЫШКИ"
readonly title="tyreheight"
readonly client_w=441 client_h=177
readonly desktop_w=2560 desktop_h=1024
readonly tolerance=3  # pixels off centre still counted as centred

need xdotool xwininfo wmctrl xclip

position_in_stack() {
  local i=0 id
  for id in $(stacking); do
    [[ $id == "$1" ]] && { echo "$i"; return 0; }
    i=$((i + 1))
  done
  echo -1
}
# True when the outer frame is centred on the desktop; leaves what it saw in $placement.
placement=""
centred() {
  local x y w h l r t b
  read -r x y w h l r t b < <(geometry "$1") || return 1
  [[ -n $b ]] || return 1
  local ow=$((w + l + r)) oh=$((h + t + b))
  local ox=$((x - l)) oy=$((y - t))
  local ex=$(((desktop_w - ow) / 2)) ey=$(((desktop_h - oh) / 2))
  placement="frame ${ow}x${oh} at ($ox, $oy), centred would be ($ex, $ey); client ${w}x${h} at ($x, $y), extents l=$l r=$r t=$t b=$b"
  local dx=$((ox - ex)) dy=$((oy - ey))
  ((dx < 0)) && dx=$((-dx))
  ((dy < 0)) && dy=$((-dy))
  ((dx <= tolerance && dy <= tolerance))
}

# --- Reading the result box through the clipboard.
clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }
clipboard_is() { [[ $(clipboard) == "$1" ]]; }
clipboard_is_not() { [[ $(clipboard) != "$1" ]]; }
# Copies the focused box's whole text; prints it.
copy_focused_box() {
  local sentinel="e2e-clipboard-$RANDOM$RANDOM"
  # xclip serves the selection from a child of its own, which ends as soon as the
  # program takes the clipboard over (or with the X server).
  printf '%s' "$sentinel" | xclip -i -selection clipboard >/dev/null 2>&1
  xs_wait 5 "the sentinel on the clipboard" clipboard_is "$sentinel" || return 1
  xdotool key --clearmodifiers ctrl+a ctrl+c
  xs_wait 5 "the program to take the clipboard" clipboard_is_not "$sentinel" || return 1
  clipboard
}

activate() {
  xdotool windowactivate "$1" 2>/dev/null || true
  xs_wait 5 "window $1 to become active" is_active "$1"
}
is_active() { [[ $(active_window) == "$1" ]]; }

# ---------------------------------------------------------------------------
xs_start "${desktop_w}x${desktop_h}" 1280x1024+0+0 1280x1024+1280+0 || fail "no X session"
step "Xvfb on $DISPLAY with two 1280x1024 monitors, openbox managing it"

start_program "$exe"

main_window=""
find_main() { kill -0 "$app_pid" 2>/dev/null && main_window=$(find_window "$caption"); }
xs_wait 20 "a window captioned \"$caption\"" find_main ||
  fail "the program showed no managed window captioned \"$caption\" (process $(kill -0 "$app_pid" 2>/dev/null && echo running || echo gone))"
step "main window $main_window is managed and captioned \"$caption\""

hints=$(prop "$main_window" WM_NORMAL_HINTS)
if ! grep -q "minimum size: $client_w by $client_h" <<<"$hints" ||
  ! grep -q "maximum size: $client_w by $client_h" <<<"$hints"; then
  fail "size hints are not min = max = ${client_w}x${client_h}: $hints"
fi
step "minimum and maximum size hints are both ${client_w}x${client_h}"

read -r _ _ w h _ < <(geometry "$main_window") || fail "no geometry for the main window"
[[ "${w}x${h}" == "${client_w}x${client_h}" ]] || fail "client area is ${w}x${h}, not ${client_w}x${client_h}"
step "client area is ${client_w}x${client_h}"

xs_wait 5 "the framed window to be centred" centred "$main_window" ||
  fail "the window is not centred on the ${desktop_w}x${desktop_h} desktop: $placement"
step "opens centred on both monitors, frame included: $placement"

xs_wait 5 "_NET_WM_STATE_ABOVE on the main window" is_above "$main_window" ||
  fail "the main window is not above: $(window_state "$main_window")"
step "the main window is above (_NET_WM_STATE_ABOVE)"

# Qt sends every size its icon offers: those a title bar or task bar shows, up to 128.
# xprop shows the first 16 KiB of a property unless told more.
icons=$(LC_ALL=C.UTF-8 xprop -len 1000000 -notype -id "$main_window" _NET_WM_ICON 2>/dev/null |
  sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)).*/\1x\2/p' | sort -n | tr '\n' ' ')
[[ $icons == "16x16 22x22 24x24 32x32 48x48 64x64 128x128 " ]] ||
  fail "the main window's icon sizes (_NET_WM_ICON) are: ${icons:-none}"
step "the main window carries its icon at 16, 22, 24, 32, 48, 64 and 128 pixels"

# A good calculation first, so that the failed one afterwards can be seen to leave the
# result box alone. Focus starts on the tab strip; Tab runs Edit1, Edit2, Edit3, Button1, Edit4.
activate "$main_window" || fail "the main window could not be activated"
xdotool key --clearmodifiers Tab ctrl+a
xdotool type --clearmodifiers 205
xdotool key --clearmodifiers Tab ctrl+a
xdotool type --clearmodifiers 55
xdotool key --clearmodifiers Tab ctrl+a
xdotool type --clearmodifiers 16
xdotool key --clearmodifiers Tab space Tab
result=$(copy_focused_box) || fail "could not read the result box through the clipboard"
[[ $result == 635 ]] || fail "205, 55, 16 gave \"$result\" in the result box, not 635"
step "205, 55, 16 and the button give 635"

# Back from Edit4 to Edit1, a width that is not a number, and a mouse click on the button
# (a 113x113 square whose middle lies near (360, 90) of the client area).
xdotool key --clearmodifiers shift+Tab shift+Tab shift+Tab shift+Tab ctrl+a
xdotool type --clearmodifiers abc
xdotool mousemove --window "$main_window" 360 90 click 1

box=""
find_box() { box=$(find_window "$title"); }
xs_wait 10 "an error box captioned \"$title\"" find_box || {
  names=$(for id in $(stacking); do [[ $(window_pid "$id") == "$app_pid" ]] && echo "\"$(window_name "$id")\""; done | tr '\n' ' ')
  fail "no error box captioned \"$title\" after a bad width; the program's windows: $names"
}
step "a bad width and a click bring up an error box captioned \"$title\""

boxes=0
for id in $(stacking); do
  [[ $(window_pid "$id") == "$app_pid" && $id != "$main_window" ]] && boxes=$((boxes + 1))
done
((boxes == 1)) || fail "$boxes windows besides the main one are up, not one box"

box_above_main() { (($(position_in_stack "$box") > $(position_in_stack "$main_window"))); }
xs_wait 5 "the box to be stacked above the main window" box_above_main ||
  fail "the box is stacked below the main window (_NET_CLIENT_LIST_STACKING: $(stacking | tr '\n' ' '); box $box, main $main_window)"
step "the box is stacked above the main window"

not_above() { ! is_above "$main_window"; }
xs_wait 5 "the main window to give up its place above" not_above ||
  fail "the main window stays above while the box is up: $(window_state "$main_window")"
step "the main window has given up its place above while the box is up"

activate "$box" || fail "the box could not be activated"
xdotool key --clearmodifiers Return
box_gone() { ! stacking | grep -qx "$box"; }
xs_wait 5 "the box to close after Return on OK" box_gone || fail "the box did not close on Return"
xs_wait 5 "_NET_WM_STATE_ABOVE on the main window again" is_above "$main_window" ||
  fail "the main window is not above again after OK: $(window_state "$main_window")"
step "after OK the box is gone and the main window is above again"

# The button kept the focus through the box; Tab goes on to the result box.
activate "$main_window" || fail "the main window could not be activated after the box"
xdotool key --clearmodifiers Tab
result=$(copy_focused_box) || fail "could not read the result box after the failed calculation"
[[ $result == 635 ]] || fail "after the failed calculation the result box holds \"$result\", not 635"
step "the failed calculation left the result box at 635"

# Centring happens once: a window the user moved stays where it was put, also after
# another window was active and it is activated again.
read -r x0 y0 _ < <(geometry "$main_window") || fail "no geometry for the main window"
wmctrl -i -r "$main_window" -e 0,60,80,-1,-1
moved() { read -r x y _ < <(geometry "$main_window") && ((x != x0 || y != y0)); }
xs_wait 5 "the window manager to move the main window" moved || fail "the main window did not move"
sleep "$(xs_seconds 0.3)"
read -r mx my _ < <(geometry "$main_window") || fail "no geometry for the main window"
((mx < 200 && my < 200)) || fail "the moved window is at ($mx, $my), not near (60, 80)"
xmessage -name e2e-other -geometry +1500+300 "another window" >/dev/null 2>&1 &
other_pid=$!
other=$(xdotool search --sync --limit 1 --classname e2e-other) || fail "no other window"
activate "$other" || fail "the other window could not be activated"
activate "$main_window" || fail "the main window could not be activated after the other one"
sleep "$(xs_seconds 0.3)"
read -r ax ay _ < <(geometry "$main_window") || fail "no geometry for the main window"
kill "$other_pid" 2>/dev/null || true
wait "$other_pid" 2>/dev/null || true
[[ "$ax $ay" == "$mx $my" ]] || fail "the moved window went from ($mx, $my) to ($ax, $ay)"
centred "$main_window" && fail "the moved window is centred again: $placement"
step "moved by the user to ($mx, $my), it stays there after another window was active"

wmctrl -i -c "$main_window"
app_gone() { ! kill -0 "$app_pid" 2>/dev/null; }
xs_wait 10 "the program to exit after its window was closed" app_gone ||
  fail "the program is still running 10 s after its window was closed"
rc=0
wait "$app_pid" || rc=$?
app_pid=""
((rc == 0)) || fail "the program exited with code $rc after its window was closed"
step "closing the window ends the process with exit code 0"
echo "e2e: all checks passed"
