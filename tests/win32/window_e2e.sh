#!/usr/bin/env bash
# End-to-end test of the real tyreheight.exe under Xvfb, openbox and Wine:
#   window_e2e.sh [--short] EXE WINPROBE [LOCALE_DIR]
# Drives the program with xdotool as a user would; reads what the window manager sees with
# xprop and xwininfo, and the controls (which are no X windows under Wine) with winprobe.exe.
# --short runs the checks an installed copy must pass: the window, its texts, one
# calculation, one error box and the exit code. LOCALE_DIR holds a compiled ru_RU.UTF-8
# for the Russian run; without it the system's must exist.
# Uses the Wine session of scripts/test-windows.sh when there is one, else starts its own.
set -euo pipefail

short=0
if [[ ${1:-} == --short ]]; then
  short=1
  shift
fi
exe=$(realpath "${1:?usage: window_e2e.sh [--short] EXE WINPROBE [LOCALE_DIR]}")
probe_exe=$(realpath "${2:?usage: window_e2e.sh [--short] EXE WINPROBE [LOCALE_DIR]}")
locale_dir=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR source=../e2e/test-lib.sh
source "$here/../e2e/test-lib.sh"
# shellcheck source-path=SCRIPTDIR source=wine-session.sh
source "$here/wine-session.sh"

readonly caption="РАСЧЕТ ВЫСОТЫ ПОКРЫШКИ"
readonly client_w=441 client_h=177
readonly tolerance=1 # pixels off centre still counted as centred, beyond the frames' difference

need xdotool xwininfo xprop xev wmctrl xclip wine

xclip_pid=""
at_exit '[[ -n $xclip_pid ]] && kill "$xclip_pid" 2>/dev/null'
diagnose() {
  [[ -n ${win_pid:-} ]] || return 0
  echo "--- the program's windows, and the texts of the visible ones besides the main one"
  local hwnd
  top_windows || true
  for hwnd in $(top_windows | awk -F'\t' -v m="${main:-}" '$3 == 1 && $1 != m { print $1 }'); do
    probe children "$hwnd" | cut -f4,12 || true
  done
}

if [[ -z ${TYREHEIGHT_WINE_SESSION:-} ]]; then
  xs_start 1280x1024 || fail "no X session"
  at_exit ws_stop
  ws_start "$scratch" || fail "no Wine session"
  step "own X session on $DISPLAY and Wine prefix $WINEPREFIX"
fi
export WINEDEBUG=-all

# The probe runs in the program's locale: under Wine each process writes its own regional
# settings into the prefix's registry, and the program reads them again when told so.
probe_env=()
probe() { ws_wine "${probe_env[@]}" "$probe_exe" "$@" 2>/dev/null; }
read -r _ _ desktop_w desktop_h _ < <(probe metrics) || fail "winprobe does not run"

# --- The program's windows, as user32 sees them. Fields of "winprobe list":
# hwnd pid visible enabled topmost owner class left top right bottom clientW clientH caption
top_windows() { probe list | awk -F'\t' -v pid="$win_pid" '$2 == pid'; }
field_of() { awk -F'\t' -v h="$1" -v f="$2" '$1 == h { print $f }'; }
win_field() { top_windows | field_of "$1" "$2"; }
# The children of the main window, z-order: hwnd parent id class visible style exstyle
# left top right bottom text, rectangles in the main window's client coordinates.
children() { probe children "$main"; }

# --- The window manager's view (test-lib.sh).
# The managed X window of the error box: captioned with the title as the hidden owner is
# (Wine maps that one too, 1x1), told apart by the box's client size.
find_xbox() {
  local id w h cw ch
  IFS=$'\t' read -r _ _ _ _ _ _ _ _ _ _ _ cw ch _ < <(top_windows | awk -F'\t' -v h="$box" '$1 == h')
  for id in $(stacking); do
    [[ $(prop "$id" _NET_WM_PID | sed -n 's/.* = //p') == "$app_pid" && $(window_name "$id") == "$title" ]] || continue
    read -r _ _ w h _ < <(geometry "$id") || continue
    ((w == cw && h == ch)) && {
      echo "$id"
      return 0
    }
  done
  return 1
}
# --- Starting and stopping the program.
main="" xmain="" win_pid="" title=""
start_app() {
  local path=$1
  shift
  local started=$EPOCHREALTIME
  # Wine started directly, not through ws_wine: the process must be the program's own.
  start_program env "$@" "$ws_run" "$path"
  find_main() {
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended before it showed its window"
    local line
    line=$(probe list | awk -F'\t' -v c="$caption" '$3 == 1 && $14 == c' | head -n 1)
    [[ -n $line ]] || return 1
    IFS=$'\t' read -r main win_pid _ <<<"$line"
  }
  xs_wait 30 "a visible window captioned \"$caption\"" find_main ||
    fail "the program showed no window captioned \"$caption\""
  find_x() { xmain=$(find_window "$caption"); }
  xs_wait 10 "the window manager to manage the window" find_x ||
    fail "the window is not managed by the window manager"
  start_ms=$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%d", (b - a) * 1000 }')
}
stop_app() {
  # Alt+F4 as a user would: openbox asks the window to close.
  xdotool windowactivate "$xmain" 2>/dev/null || true
  xdotool key --clearmodifiers alt+F4
  app_gone() { ! kill -0 "$app_pid" 2>/dev/null; }
  xs_wait 10 "the program to exit after Alt+F4" app_gone || fail "the program still runs 10 s after Alt+F4"
  local rc=0
  wait "$app_pid" || rc=$?
  app_pid=""
  ((rc == 0)) || fail "the program exited with code $rc"
}

activate() {
  xdotool windowactivate "$1" 2>/dev/null || true
  is_active() { LC_ALL=C xprop -root _NET_ACTIVE_WINDOW | grep -q "$(printf '0x%x' "$1")\$"; }
  xs_wait 5 "X window $1 to become active" is_active "$1"
}

# --- Controls by role. Edits and button are told apart by where they are.
declare -A ctl
find_controls() {
  local hwnd class top
  ctl=()
  while IFS=$'\t' read -r hwnd _ _ class _ _ _ _ top _; do
    case "${class,,}" in
      systabcontrol32) ctl[tabs]=$hwnd ;;
      edit) ctl[edit@$top]=$hwnd ;;
      button) ctl[button]=$hwnd ;;
    esac
  done < <(children)
  # Edits from the top: Edit1, Edit2, Edit3, Edit4.
  local tops
  mapfile -t tops < <(printf '%s\n' "${!ctl[@]}" | sed -n 's/^edit@//p' | sort -n)
  ((${#tops[@]} == 4)) || fail "the window has ${#tops[@]} edit boxes, not 4"
  local i
  for i in 0 1 2 3; do ctl[Edit$((i + 1))]=${ctl[edit@${tops[i]}]}; done
  [[ -n ${ctl[tabs]:-} ]] || fail "the window has no tab control (SysTabControl32)"
  [[ -n ${ctl[button]:-} ]] || fail "the window has no button"
}
text_of() { probe children "$main" | field_of "$1" 12; }
focused() { probe focus "$main" | head -n 1 | cut -f1; }
focus_is() { [[ $(focused) == "$1" ]]; }
text_is() { [[ $(text_of "$1") == "$2" ]]; }

# The error box: the one visible window of the program besides the main one.
box=""
one_box() {
  local lines
  lines=$(top_windows | awk -F'\t' -v m="$main" -v o="$owner" '$3 == 1 && $1 != m && $1 != o && $7 != "IME"')
  [[ -n $lines ]] || return 1
  (($(wc -l <<<"$lines") == 1)) || fail "more than one window besides the main one: $lines"
  box=$(cut -f1 <<<"$lines")
}
# Clicks a control (Button1 by default) in the middle, as the mouse would.
click_button() {
  local l t r b
  read -r l t r b < <(probe children "$main" | awk -F'\t' -v h="${ctl[${1:-button}]}" '$1 == h { print $8, $9, $10, $11 }')
  xdotool mousemove --window "$xmain" $(((l + r) / 2)) $(((t + b) / 2)) click 1
}
# Types a value into each of the first three boxes, starting from the tab strip.
enter_three() {
  local i value
  activate "$xmain" || fail "the main window could not be activated"
  xdotool key --clearmodifiers Tab
  i=1
  for value in "$@"; do
    xs_wait 5 "the focus on Edit$i" focus_is "${ctl[Edit$i]}" || fail "Tab did not reach Edit$i"
    xdotool type --clearmodifiers "$value"
    xs_wait 5 "Edit$i to read $value" text_is "${ctl[Edit$i]}" "$value" ||
      fail "Edit$i reads \"$(text_of "${ctl[Edit$i]}")\" after typing $value over its selected text"
    xdotool key --clearmodifiers Tab
    i=$((i + 1))
  done
  xs_wait 5 "the focus on Button1" focus_is "${ctl[button]}" || fail "Tab did not reach Button1"
}
# Back to the tab strip from anywhere on the first page, one shift+Tab at a time.
to_tab_strip() {
  activate "$xmain" || fail "the main window could not be activated"
  local n now
  moved() { [[ $(focused) != "$now" ]]; }
  for ((n = 0; n < 6; n++)); do
    now=$(focused)
    [[ $now == "${ctl[tabs]}" ]] && return 0
    xdotool key --clearmodifiers shift+Tab
    xs_wait 3 "the focus to leave $now" moved || fail "shift+Tab does not move the focus from $now"
  done
  fail "six shift+Tabs do not reach the tab strip"
}
# Expects one error box with the given message; presses OK; checks the main window after.
expect_box() {
  local message=$1 before=$2
  xs_wait 10 "the error box" one_box || fail "no error box appeared"
  local line
  line=$(top_windows | awk -F'\t' -v h="$box" '$1 == h')
  [[ $(cut -f14 <<<"$line") == "$title" ]] ||
    fail "the box is captioned \"$(cut -f14 <<<"$line")\", not the title \"$title\""
  [[ $(cut -f6 <<<"$line") == "$owner" ]] || fail "the box is not owned by the title window"
  local texts buttons ids
  texts=$(probe children "$box" | awk -F'\t' 'tolower($4) == "static" && $12 != ""' | cut -f12)
  buttons=$(probe children "$box" | awk -F'\t' 'tolower($4) == "button"' | cut -f12)
  [[ $texts == "$message" ]] || fail "the box says \"$texts\", not \"$message\""
  # One button, OK (IDOK = 1), whose text is the system's language ("ОК" in Russian).
  ids=$(probe children "$box" | awk -F'\t' 'tolower($4) == "button" { print $3 }')
  [[ ($buttons == OK || $buttons == ОК) && $ids == 1 ]] ||
    fail "the box's buttons are \"$(tr '\n' ' ' <<<"$buttons")\", not one OK"
  local class style icons=0
  while IFS=$'\t' read -r _ _ _ class _ style _; do
    # SS_ICON: the stop sign of MB_ICONERROR.
    [[ ${class,,} == static ]] && (((style & 0x1f) == 0x3)) && icons=$((icons + 1))
  done < <(probe children "$box")
  ((icons == 1)) || fail "the box shows $icons icons, not one"
  not_topmost() { [[ $(win_field "$main" 5) == 0 ]]; }
  xs_wait 5 "the main window to leave the topmost band" not_topmost || fail "the main window stays topmost while the box is up"
  ! is_above "$xmain" || fail "the main window stays above (_NET_WM_STATE_ABOVE) while the box is up"
  [[ $(win_field "$main" 4) == 0 ]] || fail "the main window stays enabled while the box is up"
  local xbox
  xbox=$(find_xbox) || fail "the box is not managed by the window manager"
  activate "$xbox" || fail "the box could not be activated"
  xdotool key --clearmodifiers Return
  box_gone() { [[ -z $(top_windows | awk -F'\t' -v h="$box" '$1 == h && $3 == 1') ]]; }
  xs_wait 5 "the box to close on Return" box_gone || fail "Return did not close the box"
  topmost_again() { [[ $(win_field "$main" 5) == 1 ]] && is_above "$xmain"; }
  xs_wait 5 "the main window to be topmost again" topmost_again || fail "the main window is not topmost after OK"
  [[ $(win_field "$main" 4) == 1 ]] || fail "the main window is not enabled again after OK"
  [[ $(text_of "${ctl[Edit4]}") == "$before" ]] ||
    fail "Edit4 reads \"$(text_of "${ctl[Edit4]}")\" after the failed calculation, not \"$before\""
}

# ---------------------------------------------------------------------------
start_app "$exe"
step "a window captioned \"$caption\" ${start_ms} ms after start (process $win_pid)"

IFS=$'\t' read -r _ _ _ _ topmost owner _ left top right bottom cw ch _ < <(top_windows | awk -F'\t' -v h="$main" '$1 == h')
((topmost == 1)) || fail "the main window is not WS_EX_TOPMOST"
is_above "$xmain" || fail "the main window is not above for the window manager: $(prop "$xmain" _NET_WM_STATE)"
step "topmost (WS_EX_TOPMOST, _NET_WM_STATE_ABOVE)"

[[ "${cw}x${ch}" == "${client_w}x${client_h}" ]] || fail "the client area is ${cw}x${ch}"
read -r _ _ xw xh _ < <(geometry "$xmain") || fail "no X geometry"
[[ "${xw}x${xh}" == "${client_w}x${client_h}" ]] || fail "the X client window is ${xw}x${xh}"
step "client area ${client_w}x${client_h} (GetClientRect and xwininfo)"

owner_line=$(top_windows | awk -F'\t' -v h="$owner" '$1 == h')
[[ -n $owner_line ]] || fail "the main window has no owner window of its process"
title=$(cut -f14 <<<"$owner_line")
[[ $title == tyreheight ]] || fail "the owner window is captioned \"$title\", not \"tyreheight\""
# Never seen: hidden, or shown (for its taskbar button) with an empty rectangle.
IFS=$'\t' read -r _ _ ovisible _ _ _ _ oleft otop oright obottom _ <<<"$owner_line"
((ovisible == 0 || (oleft == oright && otop == obottom))) ||
  fail "the owner window is visible at ($oleft, $otop)-($oright, $obottom)"
step "owned by a window never seen, captioned with the title \"$title\""

# Windows' own placement rule on the virtual screen, then what the user sees with the frame.
ow=$((right - left)) oh=$((bottom - top))
ex=$(((desktop_w - ow) / 2)) ey=$(((desktop_h - oh) / 2))
((ex < 0)) && ex=0
((ey < 0)) && ey=0
((left == ex && top == ey)) || fail "the window rect ${ow}x${oh} is at ($left, $top), not ($ex, $ey)"
read -r x y w h l r t b < <(geometry "$xmain")
fx=$((x - l)) fy=$((y - t)) fw=$((w + l + r)) fh=$((h + t + b))
dx=$((fx - (desktop_w - fw) / 2)) dy=$((fy - (desktop_h - fh) / 2))
((dx < 0)) && dx=$((-dx))
((dy < 0)) && dy=$((-dy))
# Wine's idea of the frame (the window rect) and openbox's frame differ in size (Wine 10's
# caption is taller than openbox's): centring the one leaves the other off by half that.
tx=$(((ow > fw ? ow - fw : fw - ow) / 2 + tolerance)) ty=$(((oh > fh ? oh - fh : fh - oh) / 2 + tolerance))
((dx <= tx && dy <= ty)) ||
  fail "the framed window ${fw}x${fh} at ($fx, $fy) is not centred on ${desktop_w}x${desktop_h}"
step "centred on the ${desktop_w}x${desktop_h} desktop: window rect ${ow}x${oh} at ($left, $top), frame ${fw}x${fh} at ($fx, $fy)"

if ((!short)); then
  # The program may pass through another size for a moment while it gives the window manager
  # its frame back (one pixel narrower from Wine 9 on, where the size is given back in two
  # steps; measured under Wine 10): the size it settles at counts.
  window_size() { top_windows | awk -F'\t' -v h="$main" '$1 == h { print $10 - $8 "x" $11 - $9 }'; }
  outer_kept() { [[ $(window_size) == "${ow}x${oh}" ]]; }
  for size in 800x600 200x100; do
    probe resize "$main" "${size%x*}" "${size#*x}" >/dev/null
    xs_wait 2 "the window back at ${ow}x${oh}" outer_kept || fail "asked for $size, the window became $(window_size)"
  done
  # The window manager asked for other sizes, again and again (xdotool windowsize): each time
  # the X window ends at the client size and stays there, however the give-back of the size
  # interleaves with the window manager's own configure events.
  x_size() { read -r _ _ w h _ < <(geometry "$xmain") && echo "${w}x${h}"; }
  x_and_outer_kept() { [[ $(x_size) == "${client_w}x${client_h}" && $(window_size) == "${ow}x${oh}" ]]; }
  x_changed() { [[ $(x_size) != "${client_w}x${client_h}" ]]; }
  # True once both sizes have held for a whole second (from Wine 9 on the give-back passes
  # through one pixel less on the way).
  x_settles() {
    local since=""
    local deadline
    deadline=$(awk -v now="$EPOCHREALTIME" 'BEGIN { printf "%.6f", now + 6 }')
    while awk -v now="$EPOCHREALTIME" -v d="$deadline" 'BEGIN { exit !(now < d) }'; do
      if x_and_outer_kept; then
        [[ -n $since ]] || since=$EPOCHREALTIME
        awk -v now="$EPOCHREALTIME" -v s="$since" 'BEGIN { exit !(now - s >= 1) }' && return 0
      else
        since=""
      fi
      sleep 0.05
    done
    return 1
  }
  for attempt in 1 2; do
    for size in 800x600 300x150 1000x900 449x300 440x177; do
      xdotool windowsize "$xmain" "${size%x*}" "${size#*x}"
      # The window manager resizes the X window first (unless it is too quick to be seen).
      xs_wait 1 "the window manager to resize the X window" x_changed 2>/dev/null || true
      x_settles ||
        fail "xdotool windowsize $size (round $attempt) left the X window at $(x_size), the window at $(window_size)"
    done
  done
  # A drag of the frame's bottom-right corner, as a user would. Wine 8 gives a window with a
  # sizing frame no X size hints, so openbox resizes the X window and Wine hands the size on
  # to the window, which must keep its own and so take the X window back to it.
  read -r x y w h l r t b < <(geometry "$xmain")
  cx=$((x + w + r - 2)) cy=$((y + h + b - 2))
  xdotool mousemove "$cx" "$cy" mousedown 1
  for d in 20 40 60 80 100 150; do xdotool mousemove $((cx + d)) $((cy + d)); sleep 0.05; done
  xdotool mouseup 1
  x_kept() { read -r _ _ w h _ < <(geometry "$xmain") && [[ "${w}x${h}" == "${client_w}x${client_h}" ]]; }
  sleep 0.3
  xs_wait 3 "the X window back at ${client_w}x${client_h}" x_kept ||
    fail "a drag of the frame's corner by 150x150 left the X window at $(geometry "$xmain" | cut -d' ' -f3,4 | tr ' ' x)"
  # The X window can be back before the window is: the size is given back by a posted message.
  client_kept() { [[ "$(win_field "$main" 12)x$(win_field "$main" 13)" == "${client_w}x${client_h}" ]]; }
  xs_wait 3 "the client area back at ${client_w}x${client_h}" client_kept ||
    fail "after a drag of the frame the client area is $(win_field "$main" 12)x$(win_field "$main" 13)"
  step "size refused: SetWindowPos to 800x600 and 200x100, 10 xdotool windowsize attempts and a drag of the frame keep ${ow}x${oh}, the X window ${client_w}x${client_h}"
fi

find_controls

# Every text of the window: the first page's, then the other pages', which are made when
# they are first shown.
first_page_texts=("ШИРИНА ПОКРЫШКИ" "ВЫСОТА ПРОФИЛЯ" "ПОСАДОЧНЫЙ ДИАМЕТР" "ВЫСОТА ПОКРЫШКИ" "РАССЧИТАТЬ")
other_page_texts=(
  "ПОЛЯ ДЛЯ ЗАПОЛНЕНИЯ" "- ШИРИНА ПОКРЫШКИ (ММ) -" "- ВЫСОТА ПРОФИЛЯ (%) -"
  "- ПОСАДОЧНЫЙ ДИАМЕТР (ДЮЙМ) -" "ВЫСОТА ПОКРЫШКИ ВЫВОДИТСЯ В МИЛЛИМЕТРАХ" "ВЕРСИЯ 2003-1.0"
)
# count_texts TEXT...: how many controls read exactly each TEXT, one number a line.
count_texts() {
  local all text
  all=$(children | cut -f12)
  for text; do grep -cxF -- "$text" <<<"$all" || true; done
}
page_is() { [[ $(probe tabs "${ctl[tabs]}" | head -n 1) == "$1" ]]; }
[[ $(count_texts "${first_page_texts[@]}" | sort -u) == 1 ]] ||
  fail "the first page's texts are not there once each: $(count_texts "${first_page_texts[@]}" | tr '\n' ' ')"
[[ $(count_texts "${other_page_texts[@]}" | sort -u) == 0 ]] ||
  fail "the other pages' controls exist before those pages were shown"
for i in 1 2 3 4; do
  [[ $(text_of "${ctl[Edit$i]}") == 0 ]] || fail "Edit$i reads \"$(text_of "${ctl[Edit$i]}")\" at start, not 0"
done
mapfile -t pages < <(probe tabs "${ctl[tabs]}")
[[ ${pages[0]} == 0 && ${pages[1]} == ПРОГРАММА && ${pages[2]} == ПОМОЩЬ && ${pages[3]} == "О ПРОГРАММЕ" && ${#pages[@]} == 4 ]] ||
  fail "the tabs are \"${pages[*]:1}\" with page ${pages[0]} selected"
step "the first page's texts, four boxes reading 0, three tabs on the first page; no control of the other pages yet"

# Once round the pages from the tab strip, where the focus starts, and back to the first.
activate "$xmain" || fail "the main window could not be activated"
xs_wait 5 "the focus on the tab strip" focus_is "${ctl[tabs]}" ||
  fail "the focus starts on $(probe focus "$main" | head -n 1), not on the tab strip"
for page in 1 2 0; do
  xdotool key --clearmodifiers ctrl+Tab
  xs_wait 5 "page $page after ctrl+Tab" page_is "$page" || fail "ctrl+Tab did not turn to page $page"
done
[[ $(count_texts "${first_page_texts[@]}" "${other_page_texts[@]}" | sort -u) == 1 ]] ||
  fail "after a round of the pages the texts are not there once each: $(count_texts "${first_page_texts[@]}" "${other_page_texts[@]}" | tr '\n' ' ')"
children | cut -f12 | grep -qE '^E-MAIL {5}[^ ]' || fail "no label reads \"E-MAIL\", five spaces and an address"
step "texts of all controls once each after a round of the pages"

if ((!short)); then
  # Focus starts on the tab strip; Tab runs Edit1, Edit2, Edit3, Button1, Edit4, each edit
  # with its whole text selected.
  activate "$xmain" || fail "the main window could not be activated"
  xs_wait 5 "the focus on the tab strip" focus_is "${ctl[tabs]}" ||
    fail "the focus starts on $(probe focus "$main" | head -n 1), not on the tab strip"
  for name in Edit1 Edit2 Edit3 button Edit4; do
    xdotool key --clearmodifiers Tab
    xs_wait 5 "the focus on $name" focus_is "${ctl[$name]}" ||
      fail "Tab went to $(probe focus "$main" | head -n 1), not $name"
    if [[ $name == Edit* ]]; then
      [[ $(probe sel "${ctl[$name]}") == $'0\t1\t1' ]] || fail "$name's text is not selected after Tab"
    fi
  done
  step "tab order: tab strip, Edit1, Edit2, Edit3, Button1, Edit4, each box selected on Tab"
  to_tab_strip
fi

enter_three 205 55 16
xdotool key --clearmodifiers space
xs_wait 5 "635 in Edit4" text_is "${ctl[Edit4]}" 635 || fail "205, 55, 16 gave \"$(text_of "${ctl[Edit4]}")\""
step "205, 55, 16 and Space on the button give 635"

if ((!short)); then
  # A click into a box places the cursor and selects nothing (Edit3 reads 16, the click
  # lands right of it). Enter in a box does nothing, with a changed value in it: once the
  # Tab after it has moved the focus on, it has been handled.
  click_button Edit3
  xs_wait 5 "the focus on Edit3 after a click" focus_is "${ctl[Edit3]}" || fail "a click into Edit3 did not give it the focus"
  IFS=$'\t' read -r sel_start sel_end _ < <(probe sel "${ctl[Edit3]}")
  ((sel_start == sel_end)) || fail "a click into Edit3 selected characters $sel_start to $sel_end of \"$(text_of "${ctl[Edit3]}")\""
  xdotool key --clearmodifiers BackSpace BackSpace 1 7
  xs_wait 5 "Edit3 to read 17" text_is "${ctl[Edit3]}" 17 || fail "Edit3 reads \"$(text_of "${ctl[Edit3]}")\" after typing 17 at the cursor"
  xdotool key --clearmodifiers Return Tab
  xs_wait 5 "the focus on Button1" focus_is "${ctl[button]}" || fail "Tab after Enter in Edit3 did not reach Button1"
  [[ $(text_of "${ctl[Edit4]}") == 635 ]] || fail "Enter in Edit3 calculated: Edit4 reads \"$(text_of "${ctl[Edit4]}")\""
  one_box && fail "Enter in Edit3 opened a box"
  step "a click into a box selects nothing; Enter in a box does nothing"
fi

if ((!short)); then
  to_tab_strip
  enter_three 185 65 10
  # Enter with Shift, Ctrl or Alt on the button does nothing. Keys are handled in order: once
  # the Tab after them has moved the focus on, they have been handled.
  xdotool key --clearmodifiers shift+Return ctrl+Return alt+Return Tab
  xs_wait 5 "the focus on Edit4" focus_is "${ctl[Edit4]}" || fail "Tab after the modified Enters did not reach Edit4"
  [[ $(text_of "${ctl[Edit4]}") == 635 ]] ||
    fail "Shift+, Ctrl+ or Alt+Enter on the button calculated: Edit4 reads \"$(text_of "${ctl[Edit4]}")\""
  one_box && fail "Shift+, Ctrl+ or Alt+Enter on the button opened a box"
  xdotool key --clearmodifiers shift+Tab
  xs_wait 5 "the focus on Button1" focus_is "${ctl[button]}" || fail "shift+Tab did not return to Button1"
  xdotool key --clearmodifiers Return
  xs_wait 5 "496 in Edit4" text_is "${ctl[Edit4]}" 496 || fail "185, 65, 10 gave \"$(text_of "${ctl[Edit4]}")\""
  step "Shift+Enter, Ctrl+Enter and Alt+Enter on the button do nothing; the tie 185, 65, 10 and Enter give 496"
fi
before=$(text_of "${ctl[Edit4]}")

to_tab_strip
enter_three abc 55 16
click_button
expect_box "'abc' is not a valid floating point value." "$before"
step "a bad width and a click: one box captioned \"$title\" with the full stop, one OK; main window not topmost while it is up, topmost after; Edit4 unchanged"

if ((!short)); then
  # Each box's text goes where it belongs: the diameter is converted first, then the width,
  # then the profile, and the box names the first text that is not a number.
  for row in "abc xyz 16 abc" "abc 55 qq qq"; do
    read -r w p d named <<<"$row"
    to_tab_strip
    enter_three "$w" "$p" "$d"
    click_button
    expect_box "'$named' is not a valid floating point value." "$before"
  done
  step "W=abc, P=xyz, D=16 names 'abc'; W=abc, P=55, D=qq names 'qq'"
fi

if ((!short)); then
  # A run of digits pasted from the X clipboard, as from another program of the desktop: it
  # arrives whole, and soon. Wine's own layout of a single-line edit's text takes time that
  # grows with the square of a run of digits (its BiDi rule W2 looks back from each digit to
  # the start of the run; measured with Wine 8 in any EDIT control without a length limit:
  # 100 000 digits 5 s, 1 000 000 digits 420 to 490 s), so the run is one Wine lays out quickly.
  digits=30000
  awk -v n="$digits" 'BEGIN { for (i = 0; i < n; i++) printf "%d", i % 10 }' >"$scratch/digits"
  xclip -quiet -selection clipboard -i "$scratch/digits" >/dev/null 2>&1 &
  xclip_pid=$!
  to_tab_strip
  xdotool key --clearmodifiers Tab
  xs_wait 5 "the focus on Edit1" focus_is "${ctl[Edit1]}" || fail "Tab did not reach Edit1"
  pasted_at=$EPOCHREALTIME
  xdotool key --clearmodifiers ctrl+v
  digits_pasted() { [[ $(probe textlen "${ctl[Edit1]}") == "$digits" ]]; }
  xs_wait 5 "$digits digits from the X clipboard in Edit1" digits_pasted ||
    fail "Edit1 holds $(probe textlen "${ctl[Edit1]}") characters 5 s after pasting $digits digits from the X clipboard"
  paste_ms=$(awk -v a="$pasted_at" -v b="$EPOCHREALTIME" 'BEGIN { printf "%d", (b - a) * 1000 }')
  [[ $(text_of "${ctl[Edit1]}") == "$(head -c 4096 "$scratch/digits")" ]] || fail "Edit1 does not begin with the pasted digits"
  kill "$xclip_pid" 2>/dev/null || true
  wait "$xclip_pid" 2>/dev/null || true
  xclip_pid=""
  step "$digits digits pasted from the X clipboard: in Edit1 ${paste_ms} ms after Ctrl+V"

  # A huge paste: the box opens at once and fits the screen.
  probe clip 1048576 x || fail "winprobe could not fill the clipboard"
  to_tab_strip
  xdotool key --clearmodifiers Tab
  xs_wait 5 "the focus on Edit1" focus_is "${ctl[Edit1]}" || fail "Tab did not reach Edit1"
  xdotool key --clearmodifiers ctrl+v
  pasted() { [[ $(probe textlen "${ctl[Edit1]}") == 1048576 ]]; }
  xs_wait 10 "the 1 MB paste in Edit1" pasted || fail "Edit1 holds $(probe textlen "${ctl[Edit1]}") characters after the paste"
  clicked=$EPOCHREALTIME
  click_button
  # At once: measured 0.6 s under Wine 8 and 0.9 s under Wine 10, the probes' own starts included.
  xs_wait 3 "the error box after a 1 MB entry" one_box || fail "no box within 3 s of the click"
  box_ms=$(awk -v a="$clicked" -v b="$EPOCHREALTIME" 'BEGIN { printf "%d", (b - a) * 1000 }')
  IFS=$'\t' read -r _ _ _ _ _ _ _ bl bt br bb _ < <(top_windows | awk -F'\t' -v h="$box" '$1 == h')
  ((bl >= 0 && bt >= 0 && br <= desktop_w && bb <= desktop_h)) ||
    fail "the box ($bl, $bt)-($br, $bb) runs off the ${desktop_w}x${desktop_h} screen"
  xbox=$(find_xbox) || fail "the box is not managed"
  xdotool windowactivate "$xbox" 2>/dev/null || true
  xdotool key --clearmodifiers Return
  huge_gone() { ! one_box; }
  xs_wait 5 "the box to close" huge_gone || fail "the box of the 1 MB entry did not close"
  step "1 MB pasted into Edit1: the box ${box_ms} ms after the click, within the screen at ($bl, $bt)-($br, $bb)"

  # Pages by keyboard from the tab strip.
  to_tab_strip
  for turn in "ctrl+Tab 1" "ctrl+Tab 2" "ctrl+Tab 0" "ctrl+shift+Tab 2" "ctrl+Prior 1" "ctrl+Next 2"; do
    read -r keys page <<<"$turn"
    xdotool key --clearmodifiers "$keys"
    xs_wait 5 "page $page after $keys" page_is "$page" || fail "$keys did not turn to page $page"
  done
  visible_label() { children | awk -F'\t' -v t="$1" '$12 == t { print $5 }'; }
  [[ $(visible_label "ВЕРСИЯ 2003-1.0") == 1 && $(visible_label "ПОЛЯ ДЛЯ ЗАПОЛНЕНИЯ") == 0 ]] ||
    fail "on the third page the about label is not shown, or the help label still is"
  step "pages by keyboard: Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageUp, Ctrl+PageDown"

fi

stop_app
step "Alt+F4 ends the process with exit code 0"

if ((!short)); then
  # Russian regional settings: the comma is the separator, the dot is not.
  locale_env=(LC_ALL=ru_RU.UTF-8)
  [[ -n $locale_dir ]] && locale_env+=("LOCPATH=$locale_dir")
  probe_env=("${locale_env[@]}")
  [[ $(probe locale) == $'ru-RU\t,' ]] || fail "Wine does not take ru-RU with a comma from ${locale_env[*]}"
  start_app "$exe" "${locale_env[@]}"
  find_controls
  IFS=$'\t' read -r _ _ _ _ _ owner _ < <(top_windows | awk -F'\t' -v h="$main" '$1 == h')
  # The notice of changed regional settings, as Control Panel broadcasts it: the program reads
  # the separator again, from the user's locale, so the comma stays. That the separator follows
  # a change cannot be seen under Wine: each process keeps the regional settings it first
  # read, and only a change made by the process itself updates them (measured with Wine 8:
  # after SetLocaleInfoW in another process, a process that had read the separator before
  # still reads the old one).
  probe intl || fail "winprobe could not broadcast WM_SETTINGCHANGE"
  enter_three "205,0" 55 "16,0"
  xdotool key --clearmodifiers space
  xs_wait 5 "635 in Edit4" text_is "${ctl[Edit4]}" 635 || fail "205,0, 55, 16,0 gave \"$(text_of "${ctl[Edit4]}")\""
  to_tab_strip
  enter_three 205.5 55 16
  xdotool key --clearmodifiers space
  expect_box "'205.5' is not a valid floating point value." 635
  stop_app
  probe_env=()
  step "under ru_RU.UTF-8, after WM_SETTINGCHANGE \"intl\": 205,0, 55, 16,0 give 635, and 205.5 is refused"

  # Renamed: the title follows the file name, the caption does not.
  mkdir -p "$scratch/renamed"
  cp "$exe" "$scratch/renamed/PROGRAM.EXE"
  start_app "$scratch/renamed/PROGRAM.EXE"
  IFS=$'\t' read -r _ _ _ _ _ owner _ < <(top_windows | awk -F'\t' -v h="$main" '$1 == h')
  renamed_title=$(win_field "$owner" 14)
  [[ $renamed_title == Program ]] || fail "PROGRAM.EXE has the title \"$renamed_title\", not \"Program\""
  find_controls
  title=Program
  to_tab_strip
  enter_three x 55 16
  xdotool key --clearmodifiers space
  expect_box "'x' is not a valid floating point value." 0
  stop_app
  step "PROGRAM.EXE: title and box caption \"Program\", main caption unchanged"

  # The show command given at start: "start /max" maximises the window within its size
  # limits, which leave it at its size and place, as shown normally: the window manager must
  # not stretch it either (asked to maximise, openbox does, whatever the window's limits).
  # "start /min" starts the whole application minimised: its title window iconic, the main
  # window not seen.
  win_exe=$(ws_wine winepath -w "$exe" 2>/dev/null)
  started() {
    local line
    line=$(probe list | awk -F'\t' -v c="$caption" '$14 == c' | head -n 1)
    [[ -n $line ]] || return 1
    IFS=$'\t' read -r main win_pid _ _ _ owner _ <<<"$line"
  }
  client() { echo "$(win_field "$main" 12)x$(win_field "$main" 13)"; }
  # What user32 and the window manager say of the window: "zoomed WxH client WxH at X,Y;
  # X client WxH state".
  xviewable() {
    local id
    for id in $(xdotool search --name "^$caption\$" 2>/dev/null); do
      LC_ALL=C xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && { echo "$id"; return 0; }
    done
    return 1
  }
  state() {
    local id xw xh
    id=$(xviewable) || { echo "not seen"; return; }
    read -r _ _ xw xh _ < <(geometry "$id") || true
    echo "zoomed $(win_field "$main" 16) $(window_size) client $(client) at $(win_field "$main" 8),$(win_field "$main" 9);" \
      "X client ${xw}x${xh}$(prop "$id" _NET_WM_STATE | sed -n 's/.*_NET_WM_STATE_MAXIMIZED.*/, maximised/p')"
  }
  readonly own_state="zoomed 0 ${ow}x${oh} client ${client_w}x${client_h} at $ex,$ey; X client ${client_w}x${client_h}"
  as_shown_normally() { [[ $(state) == "$own_state" ]]; }
  # As with SetWindowPos above, the state it settles at counts, and it must then hold. The
  # size comes back by posted messages and round trips to the window manager: on a machine
  # under load, once more than 5 s after the window manager's maximise.
  settles() {
    xs_wait 10 "$1" as_shown_normally || return 1
    local until
    until=$(awk -v now="$EPOCHREALTIME" 'BEGIN { printf "%.6f", now + 1 }')
    while awk -v now="$EPOCHREALTIME" -v u="$until" 'BEGIN { exit !(now < u) }'; do
      as_shown_normally || return 1
      sleep 0.05
    done
  }
  owner_iconic() { [[ $(win_field "$owner" 15) == 1 ]]; }
  not_seen() { ! xviewable >/dev/null; }
  # "windows": start /max on the path the program takes on Windows, forced under Wine. The
  # window is maximised (IsZoomed, so the frame shows the restore button) and keeps its size;
  # where it stands cannot be seen here, as openbox stretches and places the X frame of a
  # maximised window itself.
  # Wine 8 keeps the maximised window at the size WM_GETMINMAXINFO gives; from Wine 9 on, Wine
  # hands the maximised state to the X window manager, which stretches the frame to the screen
  # whatever the program says (the reason the program takes its Wine path there), so only the
  # state itself can be seen.
  wine_major=$(wine --version 2>/dev/null | sed -n 's/^wine-\([0-9]*\).*/\1/p')
  zoomed_at_own_size() {
    [[ $(win_field "$main" 16) == 1 ]] || return 1
    ((${wine_major:-0} >= 9)) || [[ $(window_size) == "${ow}x${oh}" && $(client) == "${client_w}x${client_h}" ]]
  }
  for how in max min windows; do
    if [[ $how == windows ]]; then
      ws_wine TYREHEIGHT_AS_ON_WINDOWS=1 start /wait /max "$win_exe" >"$scratch/start.log" 2>&1 &
    else
      ws_wine start /wait /"$how" "$win_exe" >"$scratch/start.log" 2>&1 &
    fi
    start_pid=$!
    xs_wait 30 "the window after start /$how" started || fail "start /$how showed no window captioned \"$caption\""
    problem=""
    if [[ $how == windows ]]; then
      xs_wait 5 "the window maximised at its own size" zoomed_at_own_size ||
        problem="started maximised on the Windows path (Wine $wine_major), the window is \"$(state)\", not maximised at ${ow}x${oh}"
    elif [[ $how == max ]]; then
      if ! settles "the window at its size and place after start /max"; then
        problem="started maximised, the window is \"$(state)\", not \"$own_state\""
      else
        # The window manager's own maximise (its button, a double click on the title). The
        # window at its own size proves nothing until the window manager has acted on the
        # request, however soon the window then takes its size back: xev shows when it sets
        # the X window's state, once it shows a property the test set itself. Under Wine 8 the
        # size comes back in one step: the X window is never narrower on the way (a step through
        # one pixel less was answered late by the window manager, taken for a resize from outside
        # and given back again, over and over).
        xid=$(xviewable)
        xev -id "$xid" -event property -event structure >"$scratch/xev.log" 2>&1 &
        xev_pid=$!
        marked() {
          xprop -id "$xid" -f TYREHEIGHT_E2E_MARK 8s -set TYREHEIGHT_E2E_MARK "$RANDOM"
          grep -q '(TYREHEIGHT_E2E_MARK)' "$scratch/xev.log"
        }
        acted() { tail -n +"$((seen + 1))" "$scratch/xev.log" | grep -q '(_NET_WM_STATE)'; }
        narrowed() { tail -n +"$((seen + 1))" "$scratch/xev.log" | grep -c "), width $((client_w - 1)), height $client_h," || true; }
        if ! xs_wait 5 "xev to listen to the X window" marked; then
          problem="xev shows no change of the X window's properties"
        else
          seen=$(wc -l <"$scratch/xev.log")
          wmctrl -i -r "$xid" -b add,maximized_vert,maximized_horz
          if ! xs_wait 5 "the window manager to act on the maximise" acted; then
            problem="the window manager did not act on the request to maximise"
          elif ! settles "the window at its size and place after the window manager's maximise"; then
            problem="maximised by the window manager, the window is \"$(state)\", not \"$own_state\""
          elif ((${wine_major:-0} <= 8 && $(narrowed) > 0)); then
            problem="maximised by the window manager, the X window was $((client_w - 1)) wide $(narrowed) times on its way back to ${client_w}"
          fi
        fi
        kill "$xev_pid" 2>/dev/null || true
        wait "$xev_pid" 2>/dev/null || true
      fi
    else
      if ! xs_wait 5 "the title window iconic" owner_iconic; then
        problem="start /min did not minimise the application's title window"
      elif ! xs_wait 5 "the main window out of sight" not_seen; then
        problem="start /min left the main window on the screen"
      fi
    fi
    # Closed whatever was found: the next test shares the desktop.
    probe close "$main" || fail "WM_CLOSE could not be posted to the window"
    rc=0
    wait "$start_pid" || rc=$?
    [[ -z $problem ]] || fail "$problem"
    ((rc == 0)) || fail "started with /$how, the program exited with code $rc"
  done
  main="" win_pid=""
  step "start /max and the window manager's maximise: ${ow}x${oh} at ($ex, $ey), the X window ${client_w}x${client_h} and not maximised; start /min: the application minimised, its window not seen; start /max on the Windows path: maximised at ${ow}x${oh}"
fi
echo "e2e: all checks passed"
