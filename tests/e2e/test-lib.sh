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
#   skip TEXT             reports a check skipped, TEXT naming it and why ("skip - TEXT")
#   fail TEXT             reports a check failed, then what the script's `diagnose` function
#                         prints (if it has one) and the program's output; ends the run
# A command that fails outside a check of its own ends the run through fail, naming it.
#
# The tables of tests/form, each line checked (a malformed one fails the run):
#   expected_form FILE    the controls of expected_form.tsv, one a line, tab-separated: name
#                         class parent left top width height align text, "-" as in the
#                         file, the text empty where it has none and each {key} in it
#                         filled from the variable TYREHEIGHT_FORM_KEY (KEY in capitals)
#   run_behaviours FILE FRONTEND PLATFORM
#                         for each behaviour of behaviours.tsv in its order, runs the function
#                         behaviour_ID and reports it as a step, or skips it by name with the
#                         table's reason where a gap line names FRONTEND or FRONTEND.PLATFORM;
#                         fails for a behaviour without its function, and for a function
#                         behaviour_* that no line names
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
skip() { printf 'skip - %s\n' "$*"; }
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

expected_form() {
  local file=${1:?usage: expected_form FILE} key values=()
  # The values the texts' {keys} stand for, as key=value lines.
  for key in $(sed -n '/^[^#]/s/[^{]*{\([a-z]*\)}[^{]*/\1 /gp' "$file" | tr ' ' '\n' | sort -u); do
    local var=TYREHEIGHT_FORM_${key^^}
    [[ -v $var ]] || fail "$file: no value for {$key} (set $var)"
    values+=("$key=${!var}")
  done
  printf '%s\n' "${values[@]}" | awk -F'\t' -v file="$file" '
    function bad(why) { printf "%s:%d: %s\n", file, FNR, why > "/dev/stderr"; failed = 1; exit 1 }
    NR == FNR { at = index($0, "="); value[substr($0, 1, at - 1)] = substr($0, at + 1); next }
    /^#/ || $0 == "" { next }
    {
      if (NF != 8 && NF != 9) bad(NF " fields, not 8 or 9")
      if ($1 !~ /^[A-Za-z][A-Za-z0-9]*$/ || $2 !~ /^T[A-Za-z0-9]+$/ || $3 !~ /^(-|[A-Za-z][A-Za-z0-9]*)$/)
        bad("no name, class or parent in \"" $1 "\", \"" $2 "\", \"" $3 "\"")
      for (i = 4; i <= 7; i++) if ($i !~ /^(-|[0-9]+)$/) bad("\"" $i "\" is no number of pixels nor -")
      if ($8 !~ /^(left|centre|-)$/) bad("align \"" $8 "\"")
      text = NF == 9 ? $9 : ""
      filled = ""
      while (match(text, /\{[^}]*\}/)) {
        key = substr(text, RSTART + 1, RLENGTH - 2)
        if (!(key in value)) bad("no value for {" key "}")
        filled = filled substr(text, 1, RSTART - 1) value[key]
        text = substr(text, RSTART + RLENGTH)
      }
      if (index(text, "{")) bad("an unclosed { in \"" $9 "\"")
      print $1 "\t" $2 "\t" $3 "\t" $4 "\t" $5 "\t" $6 "\t" $7 "\t" $8 "\t" filled text
    }' /dev/stdin "$file" || fail "$file cannot be read"
}

# The behaviours table as lines "behaviour ID TEXT" and "gap WHERE ID WHY".
tl_read_behaviours() {
  awk -F'\t' -v file="$1" '
    function bad(why) { printf "%s:%d: %s\n", file, FNR, why > "/dev/stderr"; exit 1 }
    /^#/ || $0 == "" { next }
    $1 == "gap" {
      if (NF != 4) bad("a gap line with " NF " fields, not 4")
      if ($2 !~ /^(qt|win32|web)(\.[a-z0-9_]+)?$/) bad("a gap for \"" $2 "\", no front end (qt, win32, web) or front end.platform")
      if (!($3 in text)) bad("a gap for \"" $3 "\", which no behaviour line above names")
      if ($4 == "") bad("a gap for " $3 " without its reason")
      gaps[++gap] = $0
      next
    }
    {
      if (NF != 2) bad("a behaviour line with " NF " fields, not 2")
      if ($1 !~ /^[a-z0-9_]+$/) bad("the id \"" $1 "\" is not lower-case letters, digits and _")
      if ($1 in text) bad($1 " listed twice")
      if ($2 == "") bad($1 " says nothing the user sees")
      text[$1] = $2
      print "behaviour\t" $0
    }
    END { for (i = 1; i <= gap; i++) print gaps[i] }' "$1"
}

run_behaviours() {
  local file=${1:?usage: run_behaviours FILE FRONTEND PLATFORM} frontend=${2:?} platform=${3:?}
  local table kind id text where why
  table=$(tl_read_behaviours "$file") || fail "$file cannot be read"
  declare -A gap=() listed=()
  while IFS=$'\t' read -r kind where id why; do
    [[ $kind == gap && ($where == "$frontend" || $where == "$frontend.$platform") ]] && gap[$id]=$why
  done < <(awk -F'\t' '$1 == "gap"' <<<"$table")
  # Read whole first: a check's commands may read the standard input.
  local lines line
  mapfile -t lines < <(awk -F'\t' '$1 == "behaviour"' <<<"$table")
  for line in "${lines[@]}"; do
    IFS=$'\t' read -r kind id text <<<"$line"
    listed[$id]=1
    if [[ -v "gap[$id]" ]]; then
      skip "$id: ${gap[$id]}"
      continue
    fi
    declare -F "behaviour_$id" >/dev/null || fail "$file: the behaviour $id has no check here (a function behaviour_$id)"
    "behaviour_$id"
    step "$id: $text"
  done
  for id in $(declare -F | sed -n 's/^declare -f behaviour_//p'); do
    [[ -v "listed[$id]" ]] || fail "behaviour_$id checks a behaviour $file does not list"
  done
}
