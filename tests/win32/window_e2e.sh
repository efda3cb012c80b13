#!/usr/bin/env bash
# End-to-end test of the real tyreheight.exe under Xvfb, openbox and Wine:
#   window_e2e.sh [--short] EXE WINPROBE [LOCALE_DIR [FORM_TESTS]]
# Drives the program with xdotool as a user would; reads what the window manager sees with
# xprop and xwininfo, and the controls (which are no X windows under Wine) with winprobe.exe.
# The controls, their texts, places and tab order are those of tests/form/expected_form.tsv
# (its {keys} from the variables TYREHEIGHT_FORM_VERSION, _AUTHOR, _PLACE and _EMAIL); every
# behaviour of tests/form/behaviours.tsv is checked by its function behaviour_ID below.
# --short runs the checks an installed copy must pass: the window, its texts, one
# calculation, one error box and the exit code. LOCALE_DIR holds a compiled ru_RU.UTF-8
# for the Russian run; without it the system's must exist. FORM_TESTS, the form's tests in
# their own process (win32_form_tests.exe), runs the behaviours only they can see.
# Uses the Wine session of scripts/test-windows.sh when there is one, else starts its own.
set -euo pipefail

short=0
if [[ ${1:-} == --short ]]; then
  short=1
  shift
fi
readonly usage="usage: window_e2e.sh [--short] EXE WINPROBE [LOCALE_DIR [FORM_TESTS]]"
exe=$(realpath "${1:?$usage}")
probe_exe=$(realpath "${2:?$usage}")
locale_dir=${3:-}
form_tests=""
((short)) || form_tests=$(realpath "${4:?$usage}")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR source=../e2e/test-lib.sh
source "$here/../e2e/test-lib.sh"
# shellcheck source-path=SCRIPTDIR source=wine-session.sh
source "$here/wine-session.sh"

readonly tolerance=1 # pixels off centre still counted as centred, beyond the frames' difference

# --- The form as it must be shown: each control's class, parent, box (left top width
# height, "-" where the toolkit decides), align and text, by its name; names in tab order.
declare -A want_class want_parent want_box want_align want_text
names=()
form_lines=$(expected_form "$here/../form/expected_form.tsv")
while IFS=$'\t' read -r name class parent l t w h align text; do
  names+=("$name")
  want_class[$name]=$class want_parent[$name]=$parent want_box[$name]="$l $t $w $h"
  want_align[$name]=$align want_text[$name]=$text
done <<<"$form_lines"
readonly caption=${want_text[Form1]}
read -r _ _ client_w client_h <<<"${want_box[Form1]}"
readonly client_w client_h
# The first page's controls that take the focus, in tab order, after the tab strip.
first_page_stops=()
for name in "${names[@]}"; do
  [[ ${want_parent[$name]} == TabSheet1 && ${want_class[$name]} =~ ^(TEdit|TButton)$ ]] && first_page_stops+=("$name")
done
readonly -a first_page_stops
# The Russian regional settings.
locale_env=(LC_ALL=ru_RU.UTF-8)
[[ -n $locale_dir ]] && locale_env+=("LOCPATH=$locale_dir")
readonly -a locale_env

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
main="" xmain="" win_pid="" title="" owner=""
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
    IFS=$'\t' read -r main win_pid _ _ _ owner _ <<<"$line"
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

# The program running with exactly the variables given (none: the session's settings), the
# probe in its locale, the controls found: started anew when it runs with others.
app_env=()
use_app() {
  [[ -n $app_pid && "${app_env[*]}" == "$*" ]] && return 0
  [[ -n $app_pid ]] && stop_app
  probe_env=("$@")
  start_app "$exe" "$@"
  app_env=("$@")
  find_controls
}

# --- Controls by name: each the control of its class at the table's place on its parent.
# The children of the main window by handle: parent class visible style left top right
# bottom text; a page's name by its hwnd.
declare -A ctl kid
find_controls() {
  local hwnd parent class visible style l t r b text name
  ctl=([Form1]=$main) kid=()
  while IFS=$'\t' read -r hwnd parent _ class visible style _ l t r b text; do
    kid[$hwnd]="$parent"$'\t'"${class,,}"$'\t'"$visible"$'\t'"$style"$'\t'"$l $t $r $b"$'\t'"$text"
  done < <(children)
  for name in "${names[@]}"; do
    [[ $name == Form1 ]] && continue
    # A page lies on the window, beside its tab control.
    local want_parent_hwnd=${ctl[${want_parent[$name]}]:-} found=""
    [[ ${want_class[$name]} == TTabSheet ]] && want_parent_hwnd=${ctl[PageControl1]:+$main}
    [[ -n $want_parent_hwnd ]] || continue
    for hwnd in "${!kid[@]}"; do
      IFS=$'\t' read -r parent class _ _ _ text <<<"${kid[$hwnd]}"
      [[ $parent == "$want_parent_hwnd" && $class == "$(win32_class "$name")" ]] || continue
      # A page lies where its tab control decides, under its caption; the others at their box.
      if [[ ${want_class[$name]} == TTabSheet ]]; then
        [[ $text == "${want_text[$name]}" ]] || continue
      else
        [[ $(box_of "$hwnd") == "${want_box[$name]}" ]] || continue
      fi
      [[ -z $found ]] || fail "two controls of class $class where $name must be: $found and $hwnd"
      found=$hwnd
    done
    [[ -n $found ]] && ctl[$name]=$found
  done
  return 0
}
# The Win32 class of a control of the table; a page's parent is the main window.
win32_class() {
  case ${want_class[$1]} in
    TPageControl) echo systabcontrol32 ;;
    TTabSheet) echo ttabsheet ;;
    TLabel | TImage) echo static ;;
    TEdit) echo edit ;;
    TButton) echo button ;;
    *) fail "no Win32 class for ${want_class[$1]} ($1)" ;;
  esac
}
# A child's box relative to its parent's client area (the page lies flush on the window's
# client area): "left top width height".
box_of() {
  local parent l t r b pl pt
  IFS=$'\t' read -r parent _ _ _ box _ <<<"${kid[$1]}"
  read -r l t r b <<<"$box"
  pl=0 pt=0
  if [[ $parent != "$main" ]]; then
    IFS=$'\t' read -r _ _ _ _ box _ <<<"${kid[$parent]}"
    read -r pl pt _ <<<"$box"
  fi
  echo "$((l - pl)) $((t - pt)) $((r - l)) $((b - t))"
}
# check_controls PAGE...: the controls on the window itself and on each PAGE are there, as
# the table says (class, box, text, alignment), and no other child.
check_controls() {
  local name hwnd style text want=0 pages=" $* "
  for name in "${names[@]}"; do
    case ${want_class[$name]} in
      TForm1) continue ;;
      TPageControl) ;;
      TTabSheet) [[ $pages == *" $name "* ]] || continue ;;
      *) [[ $pages == *" ${want_parent[$name]} "* ]] || continue ;;
    esac
    want=$((want + 1))
    hwnd=${ctl[$name]:-}
    [[ -n $hwnd ]] || fail "no control of class $(win32_class "$name") for $name at (${want_box[$name]}) on ${want_parent[$name]}: $(children | cut -f2,4,8-12 | tr '\t\n' ' |')"
    IFS=$'\t' read -r _ _ _ style _ text <<<"${kid[$hwnd]}"
    # The page's caption is its tab's, read with the tabs; an edit's starting text is the table's.
    [[ ${want_class[$name]} == TTabSheet || $text == "${want_text[$name]}" ]] ||
      fail "$name reads \"$text\", not \"${want_text[$name]}\""
    # SS_CENTER 1, SS_LEFT 0 or SS_LEFTNOWORDWRAP 0xc; the picture SS_OWNERDRAW 0xd.
    case ${want_class[$name]}:${want_align[$name]} in
      TLabel:centre) (((style & 0x1f) == 0x1)) || fail "$name is not centred (style $style)" ;;
      TLabel:left) (((style & 0x1f) == 0x0 || (style & 0x1f) == 0xc)) || fail "$name is not left-aligned (style $style)" ;;
      TImage:*) (((style & 0x1f) == 0xd)) || fail "$name is not drawn by the form (style $style)" ;;
    esac
  done
  ((${#kid[@]} == want)) || fail "the window has ${#kid[@]} controls, not the $want of $*: $(children | cut -f4,12 | tr '\t\n' ' |')"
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
  read -r l t r b < <(probe children "$main" | awk -F'\t' -v h="${ctl[${1:-Button1}]}" '$1 == h { print $8, $9, $10, $11 }')
  xdotool mousemove --window "$xmain" $(((l + r) / 2)) $(((t + b) / 2)) click 1
}
# Types a value into each of the first three boxes, starting from the tab strip, and one
# into Edit4 when a fourth is given; ends with the focus on Button1.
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
    ((i == 3 && $# == 4)) && {
      xs_wait 5 "the focus on Button1" focus_is "${ctl[Button1]}" || fail "Tab did not reach Button1"
      xdotool key --clearmodifiers Tab
    }
    i=$((i + 1))
  done
  ((i == 5)) && xdotool key --clearmodifiers shift+Tab shift+Tab
  xs_wait 5 "the focus on Button1" focus_is "${ctl[Button1]}" || fail "Tab did not reach Button1"
}

# Back to the tab strip from anywhere on the first page, one shift+Tab at a time.
to_tab_strip() {
  activate "$xmain" || fail "the main window could not be activated"
  local n now
  moved() { [[ $(focused) != "$now" ]]; }
  for ((n = 0; n < 6; n++)); do
    now=$(focused)
    [[ $now == "${ctl[PageControl1]}" ]] && return 0
    xdotool key --clearmodifiers shift+Tab
    xs_wait 3 "the focus to leave $now" moved || fail "shift+Tab does not move the focus from $now"
  done
  fail "six shift+Tabs do not reach the tab strip"
}
# The error box with the given message is up: captioned with the title, owned by the title
# window, one stop sign and one OK; the main window out of the topmost band and disabled.
box_opens() {
  local message=$1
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
}
# OK by Return on the box closes it: the main window enabled and topmost again.
box_closes() {
  local xbox
  xbox=$(find_xbox) || fail "the box is not managed by the window manager"
  activate "$xbox" || fail "the box could not be activated"
  xdotool key --clearmodifiers Return
  box_gone() { [[ -z $(top_windows | awk -F'\t' -v h="$box" '$1 == h && $3 == 1') ]]; }
  xs_wait 5 "the box to close on Return" box_gone || fail "Return did not close the box"
  topmost_again() { [[ $(win_field "$main" 5) == 1 ]] && is_above "$xmain"; }
  xs_wait 5 "the main window to be topmost again" topmost_again || fail "the main window is not topmost after OK"
  [[ $(win_field "$main" 4) == 1 ]] || fail "the main window is not enabled again after OK"
}
edit4_reads() {
  [[ $(text_of "${ctl[Edit4]}") == "$1" ]] || fail "Edit4 reads \"$(text_of "${ctl[Edit4]}")\" $2, not \"$1\""
}
# One error box with the given message, closed with OK; Edit4 reads `before` all along.
expect_box() {
  box_opens "$1"
  edit4_reads "$2" "while the box is up"
  box_closes
  edit4_reads "$2" "after the failed calculation"
}
# calculate KEY W P D HEIGHT: the three values typed in (Edit4 first set to "-"), KEY on the
# button ("click": a click) gives HEIGHT in Edit4.
calculate() {
  local key=$1 height=$5
  to_tab_strip
  enter_three "$2" "$3" "$4" -
  if [[ $key == click ]]; then click_button; else xdotool key --clearmodifiers "$key"; fi
  xs_wait 5 "$height in Edit4" text_is "${ctl[Edit4]}" "$height" ||
    fail "$2, $3, $4 and $key on the button gave \"$(text_of "${ctl[Edit4]}")\", not $height"
}
# The window on its first page, active, the focus on the tab strip.
ready() {
  use_app
  activate "$xmain" || fail "the main window could not be activated"
  local n
  for ((n = 0; n < 3; n++)); do
    page_is 0 && break
    xdotool key --clearmodifiers ctrl+Tab
    xs_wait 5 "page $(((n + 1) % 3)) after ctrl+Tab" page_is $(((n + 1) % 3)) || true
  done
  page_is 0 || fail "ctrl+Tab does not bring the first page back"
  to_tab_strip
}
# form_tests FILTER: the form's own tests FILTER names, in their own process, under the
# session's settings and the Russian ones.
form_tests() {
  local vars out
  for vars in "" "${locale_env[*]}"; do
    # shellcheck disable=SC2086 # the variables, one a word
    out=$(ws_wine $vars "$form_tests" --gtest_filter="$1" 2>&1) ||
      fail "the form's tests $1 fail under ${vars:-the settings of the session}: $out"
    grep -Eq '^\[  PASSED  \] [1-9][0-9]* tests?\.' <<<"$out" || fail "no test of the form's is named $1: $out"
  done
}
page_is() { [[ $(probe tabs "${ctl[PageControl1]}" | head -n 1) == "$1" ]]; }

# ---------------------------------------------------------------------------
# The behaviours of tests/form/behaviours.tsv, one function each, named after its id. Each
# starts from the window on its first page with the focus on the tab strip.

# A click into each box, from the box or button before it, places the cursor where it lands
# (right of the short text) and selects nothing: a key typed then is added, not put instead.
behaviour_click_selects_nothing() {
  ready
  enter_three 205 55 16 635
  local name text sel_start sel_end
  for name in Edit1 Edit2 Edit3 Edit4; do
    text=$(text_of "${ctl[$name]}")
    click_button "$name"
    xs_wait 5 "the focus on $name after a click" focus_is "${ctl[$name]}" || fail "a click into $name did not give it the focus"
    IFS=$'\t' read -r sel_start sel_end _ < <(probe sel "${ctl[$name]}")
    ((sel_start == sel_end)) || fail "a click into $name selected characters $sel_start to $sel_end of \"$text\""
    xdotool key --clearmodifiers 7
    xs_wait 5 "$name to read ${text}7" text_is "${ctl[$name]}" "${text}7" ||
      fail "$name reads \"$(text_of "${ctl[$name]}")\" after a click into \"$text\" and typing 7"
    xdotool key --clearmodifiers BackSpace
    xs_wait 5 "$name to read $text again" text_is "${ctl[$name]}" "$text" || fail "BackSpace did not take the 7 away in $name"
  done
}

# Each box reached by Tab, and then by Shift+Tab on the way back, shows its whole text
# selected.
behaviour_focus_selects_all() {
  ready
  enter_three 205 55 16 635
  to_tab_strip
  local name key order=("${first_page_stops[@]}") len
  for key in Tab shift+Tab; do
    [[ $key == shift+Tab ]] && mapfile -t order < <(printf '%s\n' "${first_page_stops[@]}" | tac)
    for name in "${order[@]}"; do
      xdotool key --clearmodifiers "$key"
      xs_wait 5 "the focus on $name after $key" focus_is "${ctl[$name]}" ||
        fail "$key went to $(probe focus "$main" | head -n 1), not $name"
      [[ ${want_class[$name]} == TEdit ]] || continue
      len=$(probe textlen "${ctl[$name]}")
      { ((len > 0)) && [[ $(probe sel "${ctl[$name]}") == "0"$'\t'"$len"$'\t'"$len" ]]; } ||
        fail "$name's text \"$(text_of "${ctl[$name]}")\" is not selected whole after $key: $(probe sel "${ctl[$name]}")"
    done
    xdotool key --clearmodifiers "$key"
    xs_wait 5 "the focus on the tab strip after $key" focus_is "${ctl[PageControl1]}" || fail "$key did not reach the tab strip"
  done
}

# Enter in each box, with values in the boxes that would calculate: Edit4 keeps its text,
# no box opens, and the Tab after the Enter moves the focus on from that box (keys are
# handled in order, so the Enter has been by then).
behaviour_enter_in_a_box() {
  ready
  enter_three 185 65 10 -
  to_tab_strip
  local i name next
  for ((i = 0; i < ${#first_page_stops[@]}; i++)); do
    name=${first_page_stops[i]}
    next=${first_page_stops[i + 1]:-PageControl1}
    xdotool key --clearmodifiers Tab
    xs_wait 5 "the focus on $name" focus_is "${ctl[$name]}" || fail "Tab did not reach $name"
    [[ ${want_class[$name]} == TEdit ]] || continue
    xdotool key --clearmodifiers Return Tab
    xs_wait 5 "the focus on $next" focus_is "${ctl[$next]}" || fail "Tab after Enter in $name did not reach $next"
    xdotool key --clearmodifiers shift+Tab
    xs_wait 5 "the focus back on $name" focus_is "${ctl[$name]}" || fail "shift+Tab did not return to $name"
    edit4_reads - "after Enter in $name"
    one_box && fail "Enter in $name opened a box"
  done
  return 0
}

# A click on the button, Space and a plain Enter on it calculate; Shift+, Ctrl+ and
# Alt+Enter do nothing (once the Tab after them has moved the focus on, they have been
# handled).
behaviour_button_keys() {
  ready
  calculate click 205 55 16 635
  calculate space 185 65 10 496
  calculate Return 205 55 16 635
  to_tab_strip
  enter_three 185 65 10 -
  xdotool key --clearmodifiers shift+Return ctrl+Return alt+Return Tab
  xs_wait 5 "the focus on Edit4" focus_is "${ctl[Edit4]}" || fail "Tab after the modified Enters did not reach Edit4"
  edit4_reads - "after Shift+, Ctrl+ and Alt+Enter on the button"
  one_box && fail "Shift+, Ctrl+ or Alt+Enter on the button opened a box"
  return 0
}

# Edit1 the width, Edit2 the profile, Edit3 the diameter, the height into Edit4; the
# diameter is converted first, then the width, then the profile, and the box names the
# first text that is not a number: so each box's text is seen to go where it belongs.
behaviour_wiring() {
  ready
  calculate space 205 55 16 635
  calculate space 185 65 10 496
  local row w p d named
  for row in "abc xyz 16 abc" "abc 55 qq qq"; do
    read -r w p d named <<<"$row"
    to_tab_strip
    enter_three "$w" "$p" "$d"
    click_button
    expect_box "'$named' is not a valid floating point value." 496
  done
}

# What Edit4 showed stays, while the box is up and after it.
behaviour_result_kept_on_error() {
  ready
  calculate space 205 55 16 635
  to_tab_strip
  enter_three abc 55 16
  xdotool key --clearmodifiers space
  expect_box "'abc' is not a valid floating point value." 635
}

# One box, its caption, text and button (box_opens); while it is up, clicks on the window's
# button and into a box and a key typed reach nothing of the form; after OK the focus is
# back on the button.
behaviour_error_box() {
  ready
  enter_three abc 55 16 -
  click_button
  box_opens "'abc' is not a valid floating point value."
  click_button
  click_button Edit1
  xdotool type --clearmodifiers 9
  sleep 0.5
  one_box || fail "the box closed when the form was clicked"
  box_closes
  xs_wait 1 "a box the clicks on the form opened" one_box 2>/dev/null && fail "a click on the button while the box was up opened another box"
  xs_wait 5 "the focus back on Button1" focus_is "${ctl[Button1]}" ||
    fail "after OK the focus is on $(probe focus "$main" | head -n 1), not back on Button1"
  [[ $(text_of "${ctl[Edit1]}") == abc ]] || fail "Edit1 reads \"$(text_of "${ctl[Edit1]}")\": it took a key while the box was up"
  edit4_reads - "after clicks on the form while the box was up"
}

# The font of every control, its face and the height of its characters: what only the form's
# own process can read.
behaviour_form_font() {
  form_tests 'FormFont.*'
}

# The separator: the program's own read again on the notice of changed regional settings,
# seen in the form tests' process (Wine shows a process no other process's change); then the
# program's, under the session's settings and the Russian ones, after that notice (as Control
# Panel broadcasts it) from outside: the user's separator is taken, the other refused.
behaviour_separator_follows_settings() {
  form_tests 'SeparatorFollowsSettings.*'
  local vars separator other
  for vars in "" "${locale_env[*]}"; do
    # shellcheck disable=SC2086 # the variables, one a word
    use_app $vars
    activate "$xmain" || fail "the main window could not be activated"
    to_tab_strip
    separator=$(probe locale | cut -f2)
    [[ -z $vars || $(probe locale) == $'ru-RU\t,' ]] || fail "Wine does not take ru-RU with a comma from $vars"
    [[ $separator == , ]] && other=. || other=,
    probe intl || fail "winprobe could not broadcast WM_SETTINGCHANGE"
    calculate space "205${separator}0" 55 "16${separator}0" 635
    to_tab_strip
    enter_three "205${other}5" 55 16
    xdotool key --clearmodifiers space
    expect_box "'205${other}5' is not a valid floating point value." 635
  done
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
check_controls TabSheet1
mapfile -t pages < <(probe tabs "${ctl[PageControl1]}")
expected_pages=("0")
for name in "${names[@]}"; do [[ ${want_class[$name]} == TTabSheet ]] && expected_pages+=("${want_text[$name]}"); done
[[ "${pages[*]}" == "${expected_pages[*]}" && ${#pages[@]} == "${#expected_pages[@]}" ]] ||
  fail "the tabs are \"${pages[*]:1}\" with page ${pages[0]} selected, not \"${expected_pages[*]:1}\" on the first"
step "the window's controls as tests/form/expected_form.tsv lists them: the first page's classes, places, texts and alignment, boxes reading 0, the tabs \"${pages[*]:1}\" on the first page; no control of the other pages yet"

# Once round the pages from the tab strip, where the focus starts, and back to the first.
activate "$xmain" || fail "the main window could not be activated"
xs_wait 5 "the focus on the tab strip" focus_is "${ctl[PageControl1]}" ||
  fail "the focus starts on $(probe focus "$main" | head -n 1), not on the tab strip"
for page in 1 2 0; do
  xdotool key --clearmodifiers ctrl+Tab
  xs_wait 5 "page $page after ctrl+Tab" page_is "$page" || fail "ctrl+Tab did not turn to page $page"
done
find_controls
check_controls TabSheet1 TabSheet2 TabSheet3
step "every control of the three pages as the table lists it, after a round of the pages"

if ((!short)); then
  # Focus starts on the tab strip; Tab runs through the first page's boxes and button in the
  # table's order and back to the strip, Shift+Tab the other way.
  activate "$xmain" || fail "the main window could not be activated"
  xs_wait 5 "the focus on the tab strip" focus_is "${ctl[PageControl1]}" ||
    fail "the focus starts on $(probe focus "$main" | head -n 1), not on the tab strip"
  for key in Tab shift+Tab; do
    order=("${first_page_stops[@]}")
    [[ $key == shift+Tab ]] && mapfile -t order < <(printf '%s\n' "${first_page_stops[@]}" | tac)
    for name in "${order[@]}" PageControl1; do
      xdotool key --clearmodifiers "$key"
      xs_wait 5 "the focus on $name" focus_is "${ctl[$name]}" ||
        fail "$key went to $(probe focus "$main" | head -n 1), not $name"
    done
  done
  step "tab order: the tab strip, ${first_page_stops[*]} and round, Shift+Tab back"

  run_behaviours "$here/../form/behaviours.tsv" win32 wine
  use_app
else
  calculate space 205 55 16 635
  step "205, 55, 16 and Space on the button give 635"
  to_tab_strip
  enter_three abc 55 16
  click_button
  expect_box "'abc' is not a valid floating point value." 635
  step "a bad width and a click: one box captioned \"$title\" with the full stop, one OK; main window not topmost while it is up, topmost after; Edit4 unchanged"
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
  find_controls
  visible() { IFS=$'\t' read -r _ _ v _ <<<"${kid[${ctl[$1]}]}" && echo "$v"; }
  [[ $(visible Label5) == 1 && $(visible Label9) == 0 ]] ||
    fail "on the third page its label Label5 is not shown, or the second page's Label9 still is"
  step "pages by keyboard: Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageUp, Ctrl+PageDown"

fi

stop_app
step "Alt+F4 ends the process with exit code 0"

if ((!short)); then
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
