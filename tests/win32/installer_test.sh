#!/usr/bin/env bash
# The Windows installer from end to end, under Wine:
#   installer_test.sh CPACK_CONFIG WINPROBE
# Makes the installer and the ZIP with CPack, installs silently, runs the installed program
# through the short end-to-end checks, uninstalls silently and looks for anything left.
# Uses the Wine session of scripts/test-windows.sh when there is one, else starts its own.
set -euo pipefail

config=$(realpath "${1:?usage: installer_test.sh CPACK_CONFIG WINPROBE}")
probe_exe=$(realpath "${2:?usage: installer_test.sh CPACK_CONFIG WINPROBE}")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR source=../e2e/x-session.sh
source "$here/../e2e/x-session.sh"
# shellcheck source-path=SCRIPTDIR source=wine-session.sh
source "$here/wine-session.sh"

readonly name="tyreheight-2003.1.0-win64"
readonly folder='C:\Program Files\Tyre Height'
readonly key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\tyreheight'

own_session=""
scratch=$(mktemp -d "${TMPDIR:-/tmp}/win32-installer.XXXXXX")
cleanup() {
  local rc=$?
  if [[ -n $own_session ]]; then
    ws_stop
    xs_stop
  fi
  rm -rf "$scratch"
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
# A command that fails outside a test of its own ends the run: say which.
set -E
trap 'fail "line $LINENO: \"$BASH_COMMAND\" failed"' ERR

step() { printf 'ok - %s\n' "$*"; }
fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}

for tool in cpack makensis file wine; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
cpack --config "$config" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 || {
  cat "$scratch/cpack.log" >&2
  fail "cpack failed"
}
installer="$scratch/out/$name.exe"
zip="$scratch/out/$name.zip"
[[ -f $installer && -f $zip ]] || fail "cpack made $(ls "$scratch/out"), not $name.exe and $name.zip"
file -b "$installer" | grep -Eq '^PE32\+ executable.*\(GUI\).*x86-64' || fail "the installer is $(file -b "$installer")"
[[ $(cmake -E tar tf "$zip") == tyreheight.exe ]] || fail "the ZIP holds $(cmake -E tar tf "$zip" | tr '\n' ' ')"
step "cpack made $name.exe ($(stat -c %s "$installer") bytes, 64-bit) and $name.zip ($(stat -c %s "$zip") bytes) holding just tyreheight.exe"

if [[ -z ${TYREHEIGHT_WINE_SESSION:-} ]]; then
  own_session=1
  xs_start 1280x1024 || fail "no X session"
  ws_start "$scratch" || fail "no Wine session"
fi
export WINEDEBUG=-all

# What of the program is in the prefix: files and folders under drive_c, the registry keys.
leftovers() {
  find "$WINEPREFIX/drive_c" -iname '*tyre*' -printf '%P\n' 2>/dev/null | sort
  local k
  for k in "$key" 'HKLM\Software\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall\tyreheight' \
    'HKLM\Software\The tyreheight developers'; do
    wine reg query "$k" >/dev/null 2>&1 && echo "$k"
  done
  return 0
}
[[ -z $(leftovers) ]] || fail "the prefix holds the program before the install: $(leftovers)"

wine "$installer" /S || fail "the silent install failed with code $?"
exe_dir=$(wine winepath -u "$folder" 2>/dev/null)
[[ -f $exe_dir/tyreheight.exe && -f $exe_dir/Uninstall.exe ]] || fail "$folder holds $(ls "$exe_dir" 2>&1)"
cmp -s "$exe_dir/tyreheight.exe" "$scratch/out/_CPack_Packages/win64/NSIS/$name/tyreheight.exe" ||
  fail "the installed exe differs from the one CPack packed"
shortcut=$(find "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" -name 'Tyre Height.lnk' -printf '%P\n')
[[ $shortcut == "Tyre Height/Tyre Height.lnk" ]] || fail "no Start-menu entry Tyre Height\\Tyre Height.lnk: $shortcut"
link='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Tyre Height\Tyre Height.lnk'
target=$(wine "$probe_exe" link "$link" 2>/dev/null) || fail "winprobe cannot read $link"
# winprobe doubles each backslash of a text.
escaped=${folder//\\/\\\\}
[[ $target == "$escaped\\\\tyreheight.exe"$'\t'"$escaped" ]] ||
  fail "the Start-menu entry starts \"$(tr '\t' ' ' <<<"$target")\", not $folder\\tyreheight.exe in $folder"
entry=$(wine reg query "$key" 2>/dev/null) || fail "no uninstall key $key"
for value in "DisplayName    REG_SZ    Tyre Height" "DisplayVersion    REG_SZ    2003.1.0" \
  "UninstallString    REG_SZ    \"$folder\\Uninstall.exe\""; do
  grep -qF -- "$value" <<<"$entry" || fail "the uninstall key lacks \"$value\": $entry"
done
wine reg query 'HKLM\Software\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall\tyreheight' >/dev/null 2>&1 &&
  fail "the uninstall key went into the 32-bit registry view"
step "installed silently into $folder, Start menu \"Tyre Height\" starting the installed exe, listed under ...\\Uninstall\\tyreheight"

bash "$here/window_e2e.sh" --short "$exe_dir/tyreheight.exe" "$probe_exe" || fail "the installed program failed the short checks"
step "the installed program passes the short end-to-end checks"

# The uninstaller returns at once and finishes from a copy of itself: wait for what it removes.
wine "$exe_dir/Uninstall.exe" /S || fail "the silent uninstall failed with code $?"
clean() { [[ -z $(leftovers) ]]; }
xs_wait 30 "the uninstaller to remove everything" clean || fail "left after the uninstall: $(leftovers)"
step "uninstalled silently: nothing left in Program Files, the Start menu or the registry"
echo "installer: all checks passed"
