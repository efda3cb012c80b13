# shellcheck shell=bash
# A private X session for driving the real program: Xvfb on a display it picks itself,
# optionally split into monitors, with openbox as the window manager.
# Sourced by the end-to-end tests (through test-lib.sh), scripts/screenshots.sh and
# bench/startup.sh.
#
#   xs_start [WIDTHxHEIGHT] [MONITOR...]   MONITOR is WIDTHxHEIGHT+X+Y; the first is primary
#   xs_stop                                 ends what xs_start started, by process id
#   xs_wait SECONDS WHAT COMMAND...          polls COMMAND until it succeeds or time runs out
#   xs_seconds SECONDS                       SECONDS stretched by TYREHEIGHT_TIME_FACTOR
#
# Every process is stopped by the id recorded when it was started, never by name: other
# tests run their own Xvfb and openbox at the same time.

xs_dir=""
xs_xvfb_pid=""
xs_wm_pid=""

xs_log() { printf '%s\n' "$*" >&2; }

# xs_seconds SECONDS: a fixed wait as this run allows it. Where everything runs several
# times slower (under an emulator) TYREHEIGHT_TIME_FACTOR, a whole number, multiplies it.
xs_seconds() {
  local factor=${TYREHEIGHT_TIME_FACTOR:-1}
  [[ $factor =~ ^[1-9][0-9]*$ ]] || factor=1
  awk -v s="$1" -v f="$factor" 'BEGIN { print s * f }'
}

# xs_wait SECONDS WHAT COMMAND...: true as soon as COMMAND succeeds; false with a message
# naming WHAT when SECONDS (stretched by xs_seconds) pass first.
xs_wait() {
  local seconds what=$2
  seconds=$(xs_seconds "$1")
  shift 2
  local deadline
  deadline=$(awk -v now="$EPOCHREALTIME" -v s="$seconds" 'BEGIN { printf "%.6f", now + s }')
  while :; do
    if "$@"; then return 0; fi
    if awk -v now="$EPOCHREALTIME" -v d="$deadline" 'BEGIN { exit !(now > d) }'; then
      xs_log "timed out after ${seconds}s waiting for: $what"
      return 1
    fi
    sleep 0.02
  done
}

# Both also stop the wait when the server or window manager has died.
xs_display_ready() {
  grep -q '^[0-9][0-9]*$' "$xs_dir/display" 2>/dev/null || ! kill -0 "$xs_xvfb_pid" 2>/dev/null
}
xs_wm_ready() {
  LC_ALL=C xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    ! kill -0 "$xs_wm_pid" 2>/dev/null
}

xs_start() {
  local size=${1:-1280x1024}
  shift || true
  local tool
  for tool in Xvfb xauth openbox xprop xrandr; do
    command -v "$tool" >/dev/null || { xs_log "x-session: $tool is not installed"; return 1; }
  done

  xs_dir=$(mktemp -d "${TMPDIR:-/tmp}/x-session.XXXXXX")
  mkdir -p "$xs_dir/home" "$xs_dir/runtime"
  chmod 700 "$xs_dir/runtime"

  # The server reads every cookie in its file whatever display it names, so one cookie
  # can be written before the server has picked its display number.
  local cookie
  cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  : >"$xs_dir/server.auth"
  : >"$xs_dir/client.auth"
  xauth -q -f "$xs_dir/server.auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie"

  # -displayfd: the server takes the first free display and writes its number when it
  # accepts connections.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
    -auth "$xs_dir/server.auth" 3>"$xs_dir/display" >"$xs_dir/xvfb.log" 2>&1 &
  xs_xvfb_pid=$!
  if ! xs_wait 20 "Xvfb to accept connections" xs_display_ready ||
    ! kill -0 "$xs_xvfb_pid" 2>/dev/null; then
    xs_log "x-session: Xvfb did not start"
    cat "$xs_dir/xvfb.log" >&2
    return 1
  fi
  local number
  number=$(<"$xs_dir/display")
  export DISPLAY=":$number"
  export XAUTHORITY="$xs_dir/client.auth"
  xauth -q -f "$XAUTHORITY" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie"

  if (($#)); then
    local monitor index=0 name w h x y
    for monitor in "$@"; do
      [[ $monitor =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || {
        xs_log "x-session: bad monitor $monitor"
        return 1
      }
      w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
      name="monitor$index"
      # The first monitor takes over Xvfb's one output and is primary; the others have none.
      if ((index == 0)); then
        xrandr --setmonitor "*$name" "$w/$((w * 254 / 960))x$h/$((h * 254 / 960))+$x+$y" screen >/dev/null
      else
        xrandr --setmonitor "$name" "$w/$((w * 254 / 960))x$h/$((h * 254 / 960))+$x+$y" none >/dev/null
      fi
      index=$((index + 1))
    done
  fi

  # A home and runtime directory of the session's own: openbox and Qt write there.
  HOME="$xs_dir/home" XDG_RUNTIME_DIR="$xs_dir/runtime" XDG_CONFIG_HOME="$xs_dir/home/.config" \
    openbox --sm-disable >"$xs_dir/openbox.log" 2>&1 &
  xs_wm_pid=$!
  if ! xs_wait 20 "openbox to manage the screen" xs_wm_ready ||
    ! kill -0 "$xs_wm_pid" 2>/dev/null; then
    xs_log "x-session: openbox did not start"
    cat "$xs_dir/openbox.log" >&2
    return 1
  fi
  export HOME="$xs_dir/home" XDG_RUNTIME_DIR="$xs_dir/runtime"
  export XDG_CONFIG_HOME="$xs_dir/home/.config"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM SESSION_MANAGER
}

xs_stop_pid() {
  local pid=$1
  [[ -n $pid ]] || return 0
  kill "$pid" 2>/dev/null || return 0
  local i
  for ((i = 0; i < 100; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.02
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

xs_stop() {
  xs_stop_pid "$xs_wm_pid"
  xs_wm_pid=""
  xs_stop_pid "$xs_xvfb_pid"
  xs_xvfb_pid=""
  [[ -n $xs_dir && -d $xs_dir ]] && rm -rf "$xs_dir"
  xs_dir=""
}
