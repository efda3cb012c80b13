#!/usr/bin/env bash
# Runs a Windows program under Wine: wine-run.sh PROGRAM.exe [ARGS...]
# CMAKE_CROSSCOMPILING_EMULATOR of the windows preset, so ctest starts the
# cross-built tests through it.
#
# Without WINEPREFIX set, Wine gets a prefix of its own next to the program's
# build tree (build/<preset>/wine-prefix), never the user's ~/.wine; a prefix
# that does not exist yet is made on first use (which takes a few seconds).
# To keep one Wine server for a whole ctest run instead of one per test,
# start it first: `WINEPREFIX=... wineserver -p`, then `wineboot -u`; stop
# it after with `wineserver -k`.
set -euo pipefail
program=${1:?usage: wine-run.sh PROGRAM.exe [ARGS...]}

if [[ -z ${WINEPREFIX:-} ]]; then
  # The build tree is the nearest parent holding CMakeCache.txt.
  dir=$(cd "$(dirname "$program")" && pwd)
  while [[ $dir != / && ! -e $dir/CMakeCache.txt ]]; do dir=$(dirname "$dir"); done
  [[ -e $dir/CMakeCache.txt ]] || dir=$(cd "$(dirname "$program")" && pwd)
  export WINEPREFIX=$dir/wine-prefix
fi
mkdir -p "$WINEPREFIX"
export WINEDEBUG=${WINEDEBUG_OVERRIDE:--all}
# No desktop integration: no menu entries or file associations in the user's session.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-winemenubuilder.exe=d}

# Debian 12 has /usr/lib/wine/wine64; later Wine has one `wine` for both kinds.
wine=
for candidate in "$(command -v wine64 || true)" /usr/lib/wine/wine64 "$(command -v wine || true)"; do
  if [[ -n $candidate && -x $candidate ]]; then wine=$candidate; break; fi
done
[[ -n $wine ]] || { echo "wine-run: Wine is not installed (apt-get install wine wine64)" >&2; exit 127; }
# Wine's own fonts in the prefix, as tests/win32/wine-session.sh links them (Debian 12's
# Wine 8 does not find them where fonts-wine puts them); a new prefix is booted first,
# unless the boot is what was asked for.
fonts=/usr/share/wine/fonts
if [[ -d $fonts && $program != wineboot && ! -e $WINEPREFIX/drive_c/windows/Fonts/tahoma.ttf ]]; then
  [[ -d $WINEPREFIX/drive_c/windows/Fonts ]] ||
    WINEDLLOVERRIDES="$WINEDLLOVERRIDES;mscoree,mshtml=" "$wine" wineboot -u >/dev/null 2>&1 || true
  [[ -d $WINEPREFIX/drive_c/windows/Fonts ]] && ln -sf "$fonts"/* "$WINEPREFIX/drive_c/windows/Fonts/"
fi
# Every Windows process needs the page at 0x7ffe0000 (the shared user data). Wine's
# preloader reserves it before Linux lays the process out; Debian's Wine has no preloader,
# and its loader sits at 0x7d000000, where a kernel that randomises fully
# (randomize_va_space 2) starts the heap anywhere in the 1 GB above the loader (measured:
# 0x7d04e000 to 0xbd014000 over 6400 starts): now and then over that page, and the process
# ends at once ("failed to map the shared user data: c0000018", which a heap grown over the
# page gives every time). A run of the Windows tests starts Wine some 580 times, so now and
# then one probe of a window test fails. Without randomisation the heap starts right after
# the loader, 48 MB below the page.
if ! compgen -G "$(dirname "$(readlink -f "$wine")")/wine*-preloader" >/dev/null &&
  [[ $(cat /proc/sys/kernel/randomize_va_space 2>/dev/null) == 2 ]] && command -v setarch >/dev/null; then
  exec setarch "$(uname -m)" --addr-no-randomize "$wine" "$@"
fi
exec "$wine" "$@"
