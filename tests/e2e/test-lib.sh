# shellcheck shell=bash
# What every end-to-end script shares, sourced once its arguments are read; the script then
# holds only its checks. Brings in x-session.sh and sets -euo pipefail.
#
#   scratch               a private folder, removed at exit
#   app_pid, app_log      the program the script started: it is stopped at exit, and its
#                         output shown when a check fails
#   start_program COMMAND...
#                         starts the program in the background and sets both
#   at_exit COMMAND...    runs COMMAND at exit (the last one registered first)
#   need TOOL...          fails unless every TOOL is installed
#   step TEXT             reports a check passed ("ok - TEXT")
#   fail TEXT             reports a check failed, then what the script's `diagnose` function
#                         prints (if it has one) and the program's output; ends the run
# A command that fails outside a check of its own ends the run through fail, naming it.
#
# The window manager's view, X window ids in decimal:
#   prop ID PROPERTY      xprop's line for PROPERTY of window ID (empty when it has none)
#   stacking              the managed windows, bottom of the stack first
#   window_pid ID, window_name ID, window_state ID, is_above ID
#   find_window NAME      the managed window of $app_pid named NAME
#   geometry ID           client and frame: "x y w h left right top bottom"
#   outer ID              the frame: "x y w h"
#   active_window         the active window
set -euo pipefail

tl_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR source=x-session.sh
source "$tl_here/x-session.sh"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/e2e.XXXXXX")
app_pid=""
app_log=""
tl_at_exit=()

at_exit() { tl_at_exit=("$*" "${tl_at_exit[@]}"); }

tl_cleanup() {
  local rc=$? command
  trap - ERR
  set +e
  [[ -n $app_pid ]] && xs_stop_pid "$app_pid"
  for command in "${tl_at_exit[@]}"; do eval "$command"; done
  xs_stop
  rm -rf "$scratch"
  exit "$rc"
}
trap tl_cleanup EXIT
trap 'exit 130' INT TERM
set -E
trap 'fail "line $LINENO: \"$BASH_COMMAND\" failed"' ERR

step() { printf 'ok - %s\n' "$*"; }
fail() {
  trap - ERR
  printf 'FAIL: %s\n' "$*" >&2
  if declare -F diagnose >/dev/null; then diagnose >&2 || true; fi
  if [[ -n $app_log && -s $app_log ]]; then
    echo "--- program output" >&2
    cat "$app_log" >&2
  fi
  exit 1
}

start_program() {
  app_log="$scratch/app.log"
  "$@" >"$app_log" 2>&1 &
  app_pid=$!
}

need() {
  local tool
  for tool; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
  done
}

prop() { LC_ALL=C.UTF-8 xprop -notype -id "$1" "$2" 2>/dev/null || true; }
stacking() {
  LC_ALL=C xprop -notype -root _NET_CLIENT_LIST_STACKING 2>/dev/null |
    sed -n 's/.*window id # //p' | tr ',' '\n' | while read -r id; do
    [[ -n $id ]] && printf '%d\n' "$id"
  done
}
window_pid() { prop "$1" _NET_WM_PID | sed -n 's/.* = //p'; }
window_name() { prop "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p'; }
window_state() { prop "$1" _NET_WM_STATE; }
is_above() { window_state "$1" | grep -q '_NET_WM_STATE_ABOVE'; }
find_window() {
  local id
  for id in $(stacking); do
    [[ $(window_pid "$id") == "$app_pid" && $(window_name "$id") == "$1" ]] && {
      echo "$id"
      return 0
    }
  done
  return 1
}
geometry() {
  local info extents
  info=$(LC_ALL=C xwininfo -id "$1" 2>/dev/null) || return 1
  extents=$(prop "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ',')
  [[ -n $extents ]] || return 1
  awk -v e="$extents" '
    /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
    END { print x, y, w, h, e }' <<<"$info"
}
outer() {
  local x y w h l r t b
  read -r x y w h l r t b < <(geometry "$1") || return 1
  [[ -n $b ]] || return 1
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
active_window() {
  LC_ALL=C xprop -notype -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p' |
    { read -r id && printf '%d\n' "$id"; } || true
}
