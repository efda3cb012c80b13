#!/usr/bin/env bash
# Checks of what `cmake --install` and `cpack -G DEB` deliver.
#   check-install.sh stage    - install into $STAGE_DIR with DESTDIR (the fixture)
#   check-install.sh files    - the staged files are exactly the expected ones; manual page, changelog
#   check-install.sh desktop  - the desktop entry and its icons
#   check-install.sh metainfo - the AppStream metadata
#   check-install.sh deb      - build the Debian package and check its contents and fields
# Settings come from the environment (see tests/install/CMakeLists.txt).
set -euo pipefail
# English validator messages, and Cyrillic read as characters rather than bytes.
export LC_ALL=C.UTF-8

fail() { echo "FAIL: $*" >&2; exit 1; }

: "${BUILD_DIR:?}" "${STAGE_DIR:?}" "${EXPECTED_FILES:?}" "${APP_ID:?}" "${VERSION:?}"
: "${EXECUTABLE:?}" "${HOMEPAGE:?}" "${SOURCE_DIR:?}" "${MAINTAINER:?}"
prefix=/usr

# Files below a root, one relative path a line, sorted; directories are left out.
list_files() { (cd "$1" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort); }

expected_files() { sed -e '/^#/d' -e '/^$/d' -e "s|^|${prefix#/}/|" "$EXPECTED_FILES" | LC_ALL=C sort; }

# Runs a validator; it must succeed and print nothing at all (no error, warning or hint).
quiet_pass() {
  local out rc=0
  out=$("$@" 2>&1) || rc=$?
  [[ $rc == 0 && -z $out ]] || fail "$* (exit $rc):"$'\n'"$out"
}

# The metainfo names its developer with <developer id=...><name>, the form
# AppStream 1.0 asks for (it calls <developer_name> deprecated). The 0.16
# validator of Debian 12 does not know that tag yet and says so in one info
# note, which is the one message accepted, and only from a validator before 1.0.
appstream_accepted_note() {
  local version
  version=$(appstreamcli --version | sed -n 's/^AppStream version: *//p')
  [[ -n $version ]] || fail "cannot read the AppStream version from appstreamcli --version"
  [[ $version == 0.* ]] && echo "unknown-tag developer"
  return 0
}

# appstreamcli prints a summary line even when all is well. Errors, warnings
# and infos fail, except the note above; pedantic notes are shown but pass.
appstream_pass() {
  local out rc=0 note rest
  out=$(appstreamcli "$@" --no-net --pedantic --no-color 2>&1) || rc=$?
  note=$(appstream_accepted_note)
  rest=$out
  if [[ -n $note ]]; then
    rest=$(grep -v -x -E "I: [^ ]+:[0-9]+: $note" <<<"$out" || true)
  fi
  if [[ $rc != 0 ]] || grep -q -E '^[EWI]: ' <<<"$rest" || ! grep -q 'Validation was successful' <<<"$out"; then
    fail "appstreamcli $* (exit $rc):"$'\n'"$out"
  fi
  grep -E '^P: ' <<<"$out" || true
}

check_tree_files() {  # root
  local root=$1
  diff -u <(expected_files) <(list_files "$root") >&2 || fail "installed files differ from the expected set (- expected, + installed)"
  local empty
  empty=$(find "$root" -mindepth 1 -type d -empty -printf '%P\n')
  [[ -z $empty ]] || fail "empty directories installed: $empty"
  local f mode
  while read -r f; do
    mode=$(stat -c %a "$root/$f")
    if [[ $f == "${prefix#/}/bin/"* ]]; then
      [[ $mode == 755 ]] || fail "$f has mode $mode, expected 755"
    else
      [[ $mode == 644 ]] || fail "$f has mode $mode, expected 644"
    fi
  done < <(list_files "$root")
  # A RUNPATH left over from the build tree would load libraries from there.
  local dyn
  dyn=$(readelf -d "$root$prefix/bin/$EXECUTABLE")
  ! grep -E '\((RPATH|RUNPATH)\)' <<<"$dyn" >&2 || fail "installed executable keeps a run path"
}

check_docs() {  # root
  local root=$1 page="$1$prefix/share/man/man1/$EXECUTABLE.1.gz" out
  # man --warnings passes groff's complaints on to stderr.
  out=$(man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) || fail "man cannot format $page"
  [[ -z $out ]] || fail "manual page warnings:"$'\n'"$out"
  [[ $(MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null | head -n1) == "TYREHEIGHT(1)"* ]] || fail "$page is not section 1 of $EXECUTABLE"
  local top
  top=$(gzip -dc "$root$prefix/share/doc/tyreheight/changelog.gz" | head -n1)
  [[ $top == "tyreheight ($VERSION) "* ]] || fail "changelog starts with '$top', not version $VERSION"
}

desktop_key() {  # file key -> value of key in [Desktop Entry]
  local key=${2//[/\\[}
  key=${key//]/\\]}
  sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$key"'=//p}' "$1"
}

check_desktop() {  # root
  local root=$1 entry="$1$prefix/share/applications/$APP_ID.desktop"
  [[ -f $entry ]] || fail "no desktop entry $entry"
  quiet_pass desktop-file-validate "$entry"

  local key value
  for key in Name Name[ru] Comment Comment[ru] Keywords[ru]; do
    [[ -n $(desktop_key "$entry" "$key") ]] || fail "desktop entry has no $key"
  done
  [[ $(desktop_key "$entry" Name[ru]) == *[А-Яа-я]* ]] || fail "Name[ru] is not Russian"
  [[ $(desktop_key "$entry" Comment[ru]) == *[А-Яа-я]* ]] || fail "Comment[ru] is not Russian"
  [[ $(desktop_key "$entry" Categories) == "Utility;Calculator;" ]] || fail "Categories is not Utility;Calculator;"
  [[ $(desktop_key "$entry" Terminal) == false ]] || fail "Terminal is not false"
  value=";$(desktop_key "$entry" Keywords)"
  for key in tyre tire wheel шина покрышка; do
    [[ $value == *";$key;"* ]] || fail "Keywords lack $key: $value"
  done

  # The menu runs Exec from PATH and looks the icon up by name in the theme.
  local exec icon
  exec=$(desktop_key "$entry" Exec)
  [[ $exec == "$EXECUTABLE" ]] || fail "Exec is '$exec', expected '$EXECUTABLE'"
  [[ -x $root$prefix/bin/$exec ]] || fail "Exec names $exec, which is not installed in bin"
  icon=$(desktop_key "$entry" Icon)
  [[ $icon == "$APP_ID" ]] || fail "Icon is '$icon', expected '$APP_ID'"
  local png="$root$prefix/share/icons/hicolor/32x32/apps/$icon.png"
  local svg="$root$prefix/share/icons/hicolor/scalable/apps/$icon.svg"
  [[ $(file -b "$png") == "PNG image data, 32 x 32,"* ]] || fail "$png is not a 32x32 PNG: $(file -b "$png")"
  xmllint --noout "$svg" || fail "$svg is not well-formed XML"
  [[ $(xmllint --xpath 'local-name(/*)' "$svg") == svg ]] || fail "$svg is not an SVG document"
}

xpath() { xmllint --xpath "$1" "$2"; }

# The one installed package holding a file (dpkg-query -S pattern), without its architecture.
package_of() {
  local owners
  owners=$(dpkg-query -S "$1" 2>/dev/null | sed 's/: .*//' | tr ',' '\n' | sed 's/^ *//; s/:.*//' | sort -u)
  [[ -n $owners && $(wc -l <<<"$owners") == 1 ]] || return 1
  echo "$owners"
}

check_metainfo() {  # root
  local root=$1 meta="$1$prefix/share/metainfo/$APP_ID.metainfo.xml"
  [[ -f $meta ]] || fail "no metainfo $meta"
  appstream_pass validate "$meta"
  # Checks the metainfo together with the desktop entry and icons it refers to.
  appstream_pass validate-tree "$root"

  [[ $(xpath 'string(/component/id)' "$meta") == "$APP_ID" ]] || fail "metainfo id is not $APP_ID"
  [[ $(xpath 'string(/component/launchable[@type="desktop-id"])' "$meta") == "$APP_ID.desktop" ]] \
    || fail "metainfo does not launch $APP_ID.desktop"
  [[ $(xpath 'string(/component/provides/binary)' "$meta") == "$EXECUTABLE" ]] || fail "metainfo does not provide $EXECUTABLE"
  [[ $(xpath 'string(/component/developer/name)' "$meta") == "The tyreheight developers" ]] || fail "developer name is not The tyreheight developers"
  [[ $(xpath 'string(/component/project_license)' "$meta") == MIT ]] || fail "project_license is not MIT"
  [[ $(xpath 'string(/component/url[@type="homepage"])' "$meta") == "$HOMEPAGE" ]] || fail "homepage is not $HOMEPAGE"
  [[ $(xpath 'string(/component/content_rating/@type)' "$meta") == oars-* ]] || fail "no OARS content rating"
  local versions
  versions=$(xpath '/component/releases/release/@version' "$meta")
  [[ $(grep -c . <<<"$versions") == 1 && $versions == *"\"$VERSION\""* ]] || fail "releases are not just $VERSION: $versions"

  # The screenshot is published from the repository: its address must name a file kept there.
  local url path
  url=$(xpath 'string(/component/screenshots/screenshot[@type="default"]/image)' "$meta")
  [[ $url == "$HOMEPAGE/raw/main/"* ]] || fail "screenshot $url is not under $HOMEPAGE/raw/main/"
  path=${url#"$HOMEPAGE/raw/main/"}
  [[ -f $SOURCE_DIR/$path ]] || fail "screenshot $path is not in the repository"
  [[ $(file -b "$SOURCE_DIR/$path") == "PNG image data"* ]] || fail "screenshot $path is not a PNG"
}

stage() {
  [[ -x ${EXECUTABLE_FILE:?} ]] || fail "the executable $EXECUTABLE_FILE is not built"
  rm -rf "$STAGE_DIR"
  DESTDIR="$STAGE_DIR" cmake --install "$BUILD_DIR" --prefix "$prefix" >/dev/null
}

deb() {
  # Global: the exit trap runs after this function has returned.
  work=$(mktemp -d "${TMPDIR:-/tmp}/tyreheight-deb.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }

  # The architecture the build names, and that the packaged executable is
  # really built for (an arm64 cross build must not claim amd64).
  local arch=${DEB_ARCHITECTURE:?} machine package
  case $arch in
    amd64) machine="x86-64" ;;
    i386) machine="32-bit LSB .*Intel (80386|i386)" ;;
    arm64) machine="ARM aarch64" ;;
    armhf) machine="32-bit LSB .*ARM, EABI5" ;;
    riscv64) machine="RISC-V" ;;
    ppc64el) machine="64-bit LSB .*PowerPC" ;;
    s390x) machine="IBM S/390" ;;
    *) fail "no ELF machine known for architecture $arch" ;;
  esac
  file -b "$EXECUTABLE_FILE" | grep -qE "$machine" \
    || fail "the executable is not $arch ($machine): $(file -b "$EXECUTABLE_FILE")"
  package="$work/tyreheight_${VERSION}_${arch}.deb"
  [[ -f $package ]] || fail "no $package; cpack made: $(cd "$work" && ls)"

  # File list: paths of the non-directory entries, and everything owned by root.
  local listing
  listing=$(dpkg-deb -c "$package")
  diff -u <(expected_files) <(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' <<<"$listing" | LC_ALL=C sort) >&2 \
    || fail "package files differ from the expected set (- expected, + packaged)"
  ! awk '$2 != "root/root"' <<<"$listing" | grep . >&2 || fail "package entries not owned by root"

  field() { dpkg-deb -f "$package" "$1"; }
  [[ $(field Package) == tyreheight ]] || fail "Package is $(field Package)"
  [[ $(field Version) == "$VERSION" ]] || fail "Version is $(field Version), expected $VERSION"
  [[ $(field Architecture) == "$arch" ]] || fail "Architecture is $(field Architecture)"
  [[ $(field Maintainer) == "$MAINTAINER" ]] || fail "Maintainer is $(field Maintainer)"
  [[ $(field Section) == math ]] || fail "Section is $(field Section)"
  [[ $(field Homepage) == "$HOMEPAGE" ]] || fail "Homepage is $(field Homepage)"
  local description
  description=$(field Description)
  [[ $(head -n1 <<<"$description") == "tyre height calculator" ]] || fail "Description synopsis: $(head -n1 <<<"$description")"
  [[ $(wc -l <<<"$description") -ge 2 ]] || fail "Description has no long text"

  dpkg-deb -x "$package" "$work/root"
  # Depends: the packages holding the libraries the binary links and the Qt
  # plugins it loads at run time, looked up on this system: their names differ
  # between releases (libqt6core6 became libqt6core6t64 in Debian 13) and Debian
  # has moved plugins between packages.
  local depends names lib plugin owner multiarch
  depends=$(field Depends)
  echo "Depends: $depends"
  names=" $(sed -e 's/([^)]*)//g' -e 's/[,|]/ /g' <<<"$depends" | tr -s ' ') "
  [[ $names == *" fonts-dejavu-core "* ]] || fail "Depends lacks fonts-dejavu-core"
  multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
  local needed=()
  mapfile -t needed < <(readelf -d "$work/root$prefix/bin/$EXECUTABLE" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  for lib in libc.so.6 libstdc++.so.6 libQt6Core.so.6 libQt6Gui.so.6 libQt6Widgets.so.6; do
    [[ " ${needed[*]} " == *" $lib "* ]] || fail "the executable does not link $lib: ${needed[*]}"
  done
  for lib in "${needed[@]}"; do
    owner=$(package_of "*/$multiarch/$lib") || fail "no installed package holds $lib, which the executable links"
    [[ $names == *" $owner "* ]] || fail "Depends lacks $owner, which holds $lib"
  done
  for plugin in platforms/libqxcb.so platforms/libqwayland-generic.so imageformats/libqjpeg.so; do
    owner=$(package_of "*/qt6/plugins/$plugin") || fail "no installed package holds the Qt plugin $plugin"
    [[ $names == *" $owner "* ]] || fail "Depends lacks $owner, which holds the Qt plugin $plugin"
  done

  # Recommends: Qt's translations, found at run time.
  [[ " $(field Recommends | sed -e 's/([^)]*)//g' -e 's/[,|]/ /g' | tr -s ' ') " == *" qt6-translations-l10n "* ]] ||
    fail "Recommends lacks qt6-translations-l10n: $(field Recommends)"

  # The unpacked package is as good as the staged install.
  check_tree_files "$work/root"
  check_docs "$work/root"
  check_desktop "$work/root"
  check_metainfo "$work/root"
  cmp "$work/root$prefix/share/doc/tyreheight/copyright" "$SOURCE_DIR/LICENSE" || fail "copyright is not the licence"
  ! readelf -S "$work/root$prefix/bin/$EXECUTABLE" | grep -q '\.debug_' || fail "packaged executable is not stripped"
}

case ${1:-} in
  stage) stage ;;
  files) check_tree_files "$STAGE_DIR"; check_docs "$STAGE_DIR" ;;
  desktop) check_desktop "$STAGE_DIR" ;;
  metainfo) check_metainfo "$STAGE_DIR" ;;
  deb) deb ;;
  *) fail "usage: $0 stage|files|desktop|metainfo|deb" ;;
esac
echo "ok: $1"
