#!/usr/bin/env bash
# The Windows installer from end to end, under Wine:
#   installer_test.sh CPACK_CONFIG WINPROBE [LOCALE_DIR]
# Makes the installer and the ZIP with CPack and checks the icon of the installer. Then
# installs twice, each time followed by an uninstall and a look for anything left:
#   - in a Russian session, through its pages as a user would (Enter on each), checking the
#     names and the branding text on the pages and that the last page starts the program;
#     then uninstalled through its pages from an English session, still in Russian;
#   - silently in Russian (/LANG=1049) and then over it in English (/LANG=1033, in the Russian
#     session), with the installed program through the short end-to-end checks, and
#     uninstalled silently.
# Both check the Start-menu entry and the uninstall key in the installer's language, the
# icon of the uninstaller, EstimatedSize and InstallLocation. LOCALE_DIR holds a compiled
# ru_RU.UTF-8; without it the system's must exist.
# Uses the Wine session of scripts/test-windows.sh when there is one, else starts its own.
set -euo pipefail

config=$(realpath "${1:?usage: installer_test.sh CPACK_CONFIG WINPROBE [LOCALE_DIR]}")
probe_exe=$(realpath "${2:?usage: installer_test.sh CPACK_CONFIG WINPROBE [LOCALE_DIR]}")
locale_dir=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR source=../e2e/test-lib.sh
source "$here/../e2e/test-lib.sh"
# shellcheck source-path=SCRIPTDIR source=wine-session.sh
source "$here/wine-session.sh"

# The project's version, as the build sets it (tests/win32/CMakeLists.txt).
readonly version=${TYREHEIGHT_PROJECT_VERSION:?the project version, from the build}
readonly name="tyreheight-$version-win64"
readonly folder='C:\Program Files\Tyre Height'
readonly key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\tyreheight'
readonly menu='C:\ProgramData\Microsoft\Windows\Start Menu\Programs'
readonly english="Tyre Height"
readonly russian="Расчет высоты покрышки"

installer_pid=""
at_exit '[[ -n $installer_pid ]] && kill "$installer_pid" 2>/dev/null'

need cpack makensis file wine xdotool iconv od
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
  xs_start 1280x1024 || fail "no X session"
  at_exit ws_stop
  ws_start "$scratch" || fail "no Wine session"
fi
export WINEDEBUG=-all
russian_env=(LC_ALL=ru_RU.UTF-8)
[[ -n $locale_dir ]] && russian_env+=("LOCPATH=$locale_dir")
probe() { ws_wine "$probe_exe" "$@" 2>/dev/null; }

# The images of an exe's icon, as winprobe reads them from its resources, against the .ico
# the program is built with: one 32x32 16-colour image, byte for byte.
icon_file=$(sed -n 's/^set(CPACK_NSIS_MUI_ICON "\(.*\)")$/\1/p' "$config")
[[ -f $icon_file ]] || fail "no icon file named in $config: \"$icon_file\""
wanted_icon=$'32\t32\t4\t'$(od -An -v -tx1 -j22 "$icon_file" | tr -d ' \n')
has_wheel_icon() {
  local images
  images=$(probe icon "$1") || fail "winprobe cannot read the icon of $1"
  [[ $images == "$wanted_icon" ]] ||
    fail "$1 has the icon images \"$(cut -c1-60 <<<"$images")...\", not the wheel's"
}
has_wheel_icon "$(ws_wine winepath -w "$installer" 2>/dev/null)"
step "the installer's icon is the wheel of tyreheight.exe"

# What of the program is in the prefix: files and folders under drive_c, the registry keys.
leftovers() {
  find "$WINEPREFIX/drive_c" \( -iname '*tyre*' -o -name "*$russian*" \) -printf '%P\n' 2>/dev/null | sort
  local k
  for k in "$key" 'HKLM\Software\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall\tyreheight' \
    'HKLM\Software\The tyreheight developers'; do
    ws_wine reg query "$k" >/dev/null 2>&1 && echo "$k"
  done
  return 0
}
[[ -z $(leftovers) ]] || fail "the prefix holds the program before the install: $(leftovers)"

# The uninstall key's values as NAME=VALUE lines, in UTF-8 ("reg query" prints the console's
# code page, where Cyrillic is lost): strings as they are, DWORDs in decimal.
uninstall_values() {
  local file
  file=$(ws_wine winepath -w "$scratch/key.reg" 2>/dev/null)
  ws_wine reg export "$key" "$file" /y >/dev/null 2>&1 || return 1
  iconv -f UTF-16 -t UTF-8 "$scratch/key.reg" | tr -d '\r' | awk '
    /^"[^"]*"=/ {
      name = $0; sub(/^"/, "", name); sub(/"=.*/, "", name)
      value = $0; sub(/^"[^"]*"=/, "", value)
      if (value ~ /^dword:/) {
        hex = tolower(substr(value, 7)); value = 0
        for (i = 1; i <= length(hex); i++) value = value * 16 + index("0123456789abcdef", substr(hex, i, 1)) - 1
      } else { sub(/^"/, "", value); sub(/"$/, "", value); gsub(/\\\\/, "\\", value); gsub(/\\"/, "\"", value) }
      print name "=" value
    }'
}

# installed LANGUAGE_NAME: the files, the Start-menu entry and the uninstall key of an install
# in the language whose program name is LANGUAGE_NAME.
installed() {
  local program=$1
  exe_dir=$(ws_wine winepath -u "$folder" 2>/dev/null)
  [[ -f $exe_dir/tyreheight.exe && -f $exe_dir/Uninstall.exe ]] || fail "$folder holds $(ls "$exe_dir" 2>&1)"
  cmp -s "$exe_dir/tyreheight.exe" "$scratch/out/_CPack_Packages/win64/NSIS/$name/tyreheight.exe" ||
    fail "the installed exe differs from the one CPack packed"
  has_wheel_icon "$folder\\Uninstall.exe"

  local shortcut link target escaped
  shortcut=$(find "$(ws_wine winepath -u "$menu" 2>/dev/null)" -name '*.lnk' -printf '%P\n')
  [[ $shortcut == "$program/$program.lnk" ]] || fail "the Start menu holds \"$shortcut\", not $program\\$program.lnk"
  link="$menu\\$program\\$program.lnk"
  target=$(probe link "$link") || fail "winprobe cannot read $link"
  # winprobe doubles each backslash of a text.
  escaped=${folder//\\/\\\\}
  [[ $target == "$escaped\\\\tyreheight.exe"$'\t'"$escaped" ]] ||
    fail "the Start-menu entry starts \"$(tr '\t' ' ' <<<"$target")\", not $folder\\tyreheight.exe in $folder"

  local entry value bytes
  entry=$(uninstall_values) || fail "no uninstall key $key"
  # Apps & Features' size in KiB: the two files, each rounded down.
  bytes=$(($(stat -c %s "$exe_dir/tyreheight.exe") / 1024 + $(stat -c %s "$exe_dir/Uninstall.exe") / 1024))
  for value in "DisplayName=$program" "DisplayVersion=$version" "InstallLocation=$folder" \
    "UninstallString=\"$folder\\Uninstall.exe\"" "DisplayIcon=$folder\\tyreheight.exe" \
    "EstimatedSize=$bytes"; do
    grep -qxF -- "$value" <<<"$entry" || fail "the uninstall key lacks $value: $(tr '\n' ' ' <<<"$entry")"
  done
  ws_wine reg query 'HKLM\Software\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall\tyreheight' >/dev/null 2>&1 &&
    fail "the uninstall key went into the 32-bit registry view"
  step "installed into $folder ($bytes KiB), Start menu \"$program\" starting the installed exe, listed as \"$program\""
}

# The pages of an installer or uninstaller dialog, driven as a user would.
dialog() { probe list | awk -F'\t' '$7 == "#32770" && $3 == 1 { print $1 }' | tail -n 1; }
# The visible controls of the dialog: id, class, text.
page() { probe children "$1" | awk -F'\t' '$5 == 1 { print $3 "\t" $4 "\t" $12 }'; }
page_shows() { page "$dialog" | grep -qF -- "$1"; }
has_dialog() { dialog=$(dialog) && [[ -n $dialog ]]; }
# through_pages CAPTION < PAGES: waits for the dialog captioned CAPTION, then for each line
# "WHAT|TEXT|BRANDED" waits for the page showing TEXT, checks the branding text at its foot
# when BRANDED is yes and that no page names Nullsoft, and presses Enter (the default button).
through_pages() {
  local wanted=$1 caption what text branded branding
  xs_wait 30 "the window \"$wanted\"" has_dialog || fail "no window \"$wanted\" opened"
  # The uninstaller's caption ends in a blank (Modern UI's own text).
  caption=$(probe list | awk -F'\t' -v h="$dialog" '$1 == h { sub(/ $/, "", $14); print $14 }')
  [[ $caption == "$wanted" ]] || fail "the window is captioned \"$caption\", not \"$wanted\""
  while IFS='|' read -r what text branded; do
    xs_wait 20 "the page \"$what\"" page_shows "$text" || fail "no page \"$what\": $(page "$dialog")"
    if [[ $branded == yes ]]; then
      branding=$(page "$dialog" | awk -F'\t' '$1 == 1028 { print $3 }')
      [[ $branding == "$russian $version" ]] || fail "the branding text of \"$what\" is \"$branding\""
    fi
    if page "$dialog" | grep -q Nullsoft; then fail "the page \"$what\" names Nullsoft: $(page "$dialog")"; fi
    xdotool key --clearmodifiers Return
  done
}

# The uninstaller returns at once and finishes from a copy of itself: wait for what it removes.
removed() {
  clean() { [[ -z $(leftovers) ]]; }
  xs_wait 30 "the uninstaller to remove everything" clean || fail "left after the uninstall: $(leftovers)"
  step "uninstalled $1: nothing left in Program Files, the Start menu or the registry"
}

# 1. Through the pages in a Russian session.
env "${russian_env[@]}" "$ws_run" "$installer" >/dev/null 2>&1 &
installer_pid=$!
# Its pictures, as Modern UI unpacks them into the installer's plug-in folder: the program's
# own on the first and last pages, none in the header.
side_image=$(sed -n 's/^set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP "\(.*\)")$/\1/p' "$config")
[[ -f $side_image ]] || fail "no side picture named in $config: \"$side_image\""
xs_wait 30 "the installer's window" has_dialog || fail "the installer opened no window"
pictures=$(find "$WINEPREFIX/drive_c/users" -path '*/Temp/ns*.tmp/*.bmp' -printf '%f\n' | sort | tr '\n' ' ')
[[ $pictures == "modern-wizard.bmp " ]] || fail "the installer unpacked the pictures $pictures"
cmp -s "$(find "$WINEPREFIX/drive_c/users" -path '*/Temp/ns*.tmp/modern-wizard.bmp')" "$side_image" ||
  fail "the installer's side picture is not $side_image"
step "the installer shows the program's side picture and no header picture"
through_pages "Установка $russian" <<EOF
welcome|Вас приветствует мастер установки $russian|no
licence|MIT License|yes
folder|${folder//\\/\\\\}|yes
finish, with the program started|&Запустить $russian|no
EOF
wait "$installer_pid" || fail "the installer ended with code $?"
installer_pid=""
step "the installer's pages are in Russian, with \"$russian $version\" at their foot and no Nullsoft"
started() { probe list | awk -F'\t' '$7 == "TForm1" && $3 == 1' | grep -q .; }
xs_wait 20 "the program started by the last page" started || fail "the last page started no program"
form=$(probe list | awk -F'\t' '$7 == "TForm1" { print $1 }' | head -n 1)
probe close "$form"
gone() { ! probe list | awk -F'\t' '$7 == "TForm1"' | grep -q .; }
xs_wait 20 "the started program to close" gone || fail "the started program did not close"
step "the last page's ticked \"Запустить $russian\" started the installed program"
installed "$russian"
# The uninstaller speaks the installer's language, also in an English session. (UTF-8 all the
# same: in the C locale Wine cannot name the Cyrillic files on the Linux side.)
ws_wine LC_ALL=C.UTF-8 "$exe_dir/Uninstall.exe" >/dev/null 2>&1 || fail "the uninstaller failed with code $?"
through_pages "Удаление $russian" <<EOF
confirmation|Программа $russian будет удалена|yes
done|Удаление программы успешно завершено.|yes
EOF
removed "through its pages in Russian from an English session"

# 2. Silently in English, whatever the session's language, over a silent one in Russian:
# the English entry replaces the Russian one.
ws_wine "${russian_env[@]}" "$installer" /S /LANG=1049 || fail "the silent install failed with code $?"
ws_wine "${russian_env[@]}" "$installer" /S /LANG=1033 || fail "the silent install failed with code $?"
installed "$english"
bash "$here/window_e2e.sh" --short "$exe_dir/tyreheight.exe" "$probe_exe" || fail "the installed program failed the short checks"
step "the installed program passes the short end-to-end checks"
ws_wine "$exe_dir/Uninstall.exe" /S || fail "the silent uninstall failed with code $?"
removed silently
echo "installer: all checks passed"
