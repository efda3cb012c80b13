#!/usr/bin/env bash
# The real executable under a headless Wayland compositor (weston), in three cases:
#   wayland_e2e.sh EXECUTABLE PROBE_PLUGIN_DIR
# 1. no X server at all: it must start on Wayland;
# 2. DISPLAY names an X server that is not there: Wayland again, and not a word on stderr
#    (no attempt at X11, so none of Qt's plugin-failure messages);
# 3. DISPLAY names a live X server (Xvfb): X11, where the window can be kept on top.
# In each the window probe (a Qt generic plugin) reports the platform, caption and size
# once the window is exposed and then closes it; the program must exit with 0.
set -euo pipefail

exe=$(realpath "${1:?usage: wayland_e2e.sh EXECUTABLE PROBE_PLUGIN_DIR}")
probe_dir=$(realpath "${2:?usage: wayland_e2e.sh EXECUTABLE PROBE_PLUGIN_DIR}")
readonly caption="РАСЧЕТ ВЫСОТЫ ПОКРЫШКИ" client_size=441x177
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR source=test-lib.sh
source "$here/test-lib.sh"

need weston
[[ -f $probe_dir/generic/libwindow_probe.so ]] || fail "no window probe in $probe_dir"

weston_pid=""
at_exit '[[ -n $weston_pid ]] && xs_stop_pid "$weston_pid"'
diagnose() {
  local f
  for f in "$scratch"/*.err; do [[ -s $f ]] && { echo "--- $f"; cat "$f"; }; done
  return 0
}

# The compositor's socket lives in its own runtime folder; nothing else is shared.
mkdir -m 700 "$scratch/runtime"
socket=tyreheight-e2e
XDG_RUNTIME_DIR=$scratch/runtime weston --backend=headless-backend.so --use-pixman \
  --socket="$socket" --idle-time=0 >"$scratch/weston.log" 2>&1 &
weston_pid=$!
socket_ready() { [[ -S $scratch/runtime/$socket ]] || ! kill -0 "$weston_pid" 2>/dev/null; }
xs_wait 20 "weston's socket" socket_ready && kill -0 "$weston_pid" 2>/dev/null ||
  { cat "$scratch/weston.log" >&2; fail "weston did not start"; }
step "weston runs headless on $socket"

# run NAME PLATFORM [VAR=VALUE...]: the program in a clean environment plus the given
# variables; it must report PLATFORM, the caption and the size, and exit with 0.
run() {
  local name=$1 platform=$2
  shift 2
  local rc=0
  env -i PATH="$PATH" HOME="$scratch" LANG=C.UTF-8 XDG_RUNTIME_DIR="$scratch/runtime" \
    WAYLAND_DISPLAY="$socket" QT_PLUGIN_PATH="$probe_dir" QT_QPA_GENERIC_PLUGINS=window_probe \
    WINDOW_PROBE_OUT="$scratch/$name.probe" "$@" \
    timeout "$(xs_seconds 30)" "$exe" >"$scratch/$name.out" 2>"$scratch/$name.err" || rc=$?
  ((rc == 0)) || fail "$name: exit code $rc"
  [[ -s $scratch/$name.probe ]] || fail "$name: the window was never exposed"
  local seen
  seen=$(<"$scratch/$name.probe")
  [[ $seen == "platform=$platform title=$caption size=$client_size" ]] ||
    fail "$name: probe saw: $seen"
  step "$name: $seen, exit code 0"
}

run no-x-server wayland
[[ ! -s $scratch/no-x-server.err ]] || fail "no-x-server: the program wrote to stderr"
step "no-x-server: stderr is empty"

# A display number with neither a socket nor a lock file: no server can answer there.
# A server in a chroot has its files in another /tmp but still listens on the abstract
# socket of the same name, which clients try first: those count as taken too.
x_display_taken() {
  [[ -e /tmp/.X11-unix/X$1 || -e /tmp/.X$1-lock ]] || grep -q "@/tmp/.X11-unix/X$1\$" /proc/net/unix
}
gone=99
while x_display_taken "$gone"; do gone=$((gone + 1)); done
run x-server-gone wayland DISPLAY=":$gone"
[[ ! -s $scratch/x-server-gone.err ]] || fail "x-server-gone: the program wrote to stderr"
step "x-server-gone: stderr is empty (DISPLAY=:$gone)"

xs_start 1024x768 || fail "no X session"
run xwayland-like xcb DISPLAY="$DISPLAY" XAUTHORITY="$XAUTHORITY"
