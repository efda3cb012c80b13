# shellcheck shell=bash
# A Wine session for the Windows tests: a private prefix with a persistent wineserver,
# booted once, on the X display of tests/e2e/x-session.sh. Sourced by scripts/test-windows.sh
# and by the Windows end-to-end tests when they run without one.
#
#   ws_start DIR    makes DIR/prefix, starts its wineserver and boots it; needs DISPLAY
#   ws_stop         stops that wineserver (and so every Wine process of the prefix)
#   ws_wine [NAME=VALUE...] PROGRAM [ARG...]
#                   runs PROGRAM under Wine in the session, with the variables given, through
#                   cmake/wine-run.sh as ctest runs the Windows tests
#
# A persistent server matters: without it every test process starts and stops a server of
# its own (0.7-2.7 s each) and ctest can be left waiting on Wine's own processes. The prefix
# is booted with "wineboot -u"; "-i" would start a second services.exe and make the first
# window wait 10 s. The session is announced to child processes by TYREHEIGHT_WINE_SESSION.

ws_log() { printf '%s\n' "$*" >&2; }

# Wine is started the one way the Windows tests start it (see the address layout there).
ws_run=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../cmake" && pwd)/wine-run.sh
ws_wine() {
  local vars=()
  while (($#)) && [[ $1 =~ ^[A-Za-z_][A-Za-z0-9_]*= ]]; do
    vars+=("$1")
    shift
  done
  env "${vars[@]}" "$ws_run" "$@"
}

ws_start() {
  local dir=${1:?usage: ws_start DIR}
  local tool
  for tool in wine wineserver; do
    command -v "$tool" >/dev/null || { ws_log "wine-session: $tool is not installed"; return 1; }
  done
  [[ -n ${DISPLAY:-} ]] || { ws_log "wine-session: no DISPLAY (start the X session first)"; return 1; }
  export WINEPREFIX="$dir/prefix" WINEARCH=win64 WINEDEBUG=-all
  # No menu entries or file associations in the desktop session for what the tests install.
  export WINEDLLOVERRIDES="winemenubuilder.exe=d"
  mkdir -p "$WINEPREFIX"
  wineserver -p || { ws_log "wine-session: wineserver did not start"; return 1; }
  # No Mono or Gecko: nothing here needs .NET or HTML, and their installers would ask.
  if ! ws_wine WINEDLLOVERRIDES="$WINEDLLOVERRIDES;mscoree,mshtml=" wineboot -u >"$dir/wineboot.log" 2>&1; then
    ws_log "wine-session: wineboot failed"
    cat "$dir/wineboot.log" >&2
    return 1
  fi
  ws_link_fonts "$WINEPREFIX"
  export TYREHEIGHT_WINE_SESSION="$dir"
}

# Wine's own fonts (Debian's fonts-wine: "MS Sans Serif", Tahoma, ...), as a Windows system
# has them. Debian 12's Wine 8 looks for them in /usr/share/fonts instead of
# /usr/share/wine/fonts (measured with WINEDEBUG=+file) and finds none; Wine loads every
# font in the prefix's Fonts folder, so they are linked there.
ws_link_fonts() {
  local fonts=/usr/share/wine/fonts target="$1/drive_c/windows/Fonts"
  [[ -d $fonts && -d $target ]] || return 0
  ln -sf "$fonts"/* "$target"/
}

ws_stop() {
  [[ -n ${WINEPREFIX:-} && -d $WINEPREFIX ]] || return 0
  # Only this prefix's server: other sessions have their own.
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  unset TYREHEIGHT_WINE_SESSION
}
