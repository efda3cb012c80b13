#!/usr/bin/env bash
# Builds release files twice and requires the same bytes both times:
#   scripts/build-twice.sh [--commit] OUTDIR KIND...
# KIND is one of
#   deb      the Debian package of this machine's release and architecture (program preset,
#            cpack -G DEB), lintian-clean: tyreheight_VERSION_debianN_ARCH.deb
#   windows  the Windows installer and ZIP (windows preset, cpack): tyreheight-VERSION-win64.exe
#            and .zip
#   web      the web page (web preset): build/web/site/ as tyreheight-VERSION-web.zip, and the
#            single tyreheight.html
# The sources are the tracked files of this checkout as they are in the working tree, or, with
# --commit, the committed HEAD (git archive). They are copied twice, to two folders of other
# paths and lengths, and built in each: the first copy's files carry the commit's time, the
# second's the time of the copy, and the second build runs with its clock 1000 days ahead
# (faketime), another time zone and another umask. OUTDIR also gets buildenv-debianN_ARCH.txt,
# the machine's Debian packages and their versions. Either way the build itself sets
# SOURCE_DATE_EPOCH to HEAD's commit time, and a fixed time zone, locale and umask. When a
# file differs, diffoscope says how, and the script fails. The first build's files end up in
# OUTDIR. JOBS sets the build's jobs (default: all processors).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
jobs=${JOBS:-$(nproc)}

from_commit=
if [[ ${1:-} == --commit ]]; then from_commit=1; shift; fi
(($# >= 2)) || { echo "usage: $0 [--commit] OUTDIR deb|windows|web..." >&2; exit 2; }
out=$1
shift
kinds=("$@")
for kind in "${kinds[@]}"; do
  [[ $kind == deb || $kind == windows || $kind == web ]] || { echo "build-twice: no kind $kind" >&2; exit 2; }
done
for tool in faketime diffoscope lintian zip; do
  command -v "$tool" >/dev/null || { echo "build-twice: $tool not found (scripts/setup.sh release)" >&2; exit 2; }
done

SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
version=$(scripts/project-version.sh)
# shellcheck source=/dev/null
debian=$(. /etc/os-release && echo "debian${VERSION_ID:-unknown}")
arch=$(dpkg --print-architecture)

work=$(mktemp -d "${TMPDIR:-/tmp}/tyreheight-twice.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# copy DIR: the sources into DIR.
copy() {
  mkdir -p "$1"
  if [[ -n $from_commit ]]; then
    git archive --format=tar HEAD | tar -x -C "$1"
  else
    git ls-files -z | tar --null -T - -c | tar -x -C "$1"
  fi
}

# build SOURCE_DIR DEST_DIR: the kinds asked for, from SOURCE_DIR, their files into DEST_DIR.
# What the build stamps comes from SOURCE_DATE_EPOCH; time zone, locale and umask are fixed
# here, so that the caller's do not matter.
build() (
  local src=$1 dest=$2 kind site
  export TZ=UTC LC_ALL=C.UTF-8
  umask 022
  mkdir -p "$dest"
  cd "$src"
  for kind in "${kinds[@]}"; do
    case $kind in
      deb)
        cmake --preset program >/dev/null
        cmake --build --preset program -j "$jobs" >/dev/null
        (cd build/program && cpack -G DEB >/dev/null)
        cp build/program/tyreheight_"$version"_"$arch".deb "$dest/tyreheight_${version}_${debian}_$arch.deb"
        ;;
      windows)
        cmake --preset windows -DTYREHEIGHT_BUILD_TESTS=OFF >/dev/null
        cmake --build --preset windows -j "$jobs" >/dev/null
        (cd build/windows && cpack >/dev/null)
        cp build/windows/tyreheight-"$version"-win64.exe build/windows/tyreheight-"$version"-win64.zip "$dest/"
        ;;
      web)
        cmake --preset web -DTYREHEIGHT_BUILD_TESTS=OFF >/dev/null
        cmake --build --preset web -j "$jobs" >/dev/null
        # The site in one folder, its files in name order, with the commit's time and plain
        # modes, no owners or extra time fields (-X), no folder entries (-D).
        site=$dest/.site/tyreheight-$version-web
        mkdir -p "$site"
        cp build/web/site/* "$site/"
        chmod 644 "$site"/*
        touch -d "@$SOURCE_DATE_EPOCH" "$site"/*
        (cd "$dest/.site" && find "tyreheight-$version-web" -type f | LC_ALL=C sort |
           zip -q -X -D -9 "$dest/tyreheight-$version-web.zip" -@)
        rm -rf "$dest/.site"
        cp build/web/tyreheight.html "$dest/"
        ;;
    esac
  done
)

first=$work/a/tyreheight
second=$work/second-build/in/another/folder/tyreheight-$version
echo "== build-twice: ${kinds[*]} of $version (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH) in $first"
start=$SECONDS
copy "$first"
find "$first" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
build "$first" "$work/out-1"
echo "== build-twice: first build took $((SECONDS - start)) s; again in $second, 1000 days later"
start=$SECONDS
copy "$second"
find "$second" -exec touch -h {} +
(umask 002 && TZ=Asia/Vladivostok LANG=C faketime -f +1000d bash -c "$(declare -p kinds jobs version debian arch SOURCE_DATE_EPOCH); $(declare -f build); build \"\$@\"" _ "$second" "$work/out-2")
echo "== build-twice: second build took $((SECONDS - start)) s"

status=0
for file in "$work/out-1"/*; do
  name=${file##*/}
  if cmp -s "$file" "$work/out-2/$name"; then
    echo "== build-twice: $name: the same bytes ($(sha256sum <"$file" | cut -c1-16)...)"
  else
    status=1
    echo "== build-twice: $name DIFFERS between the two builds:"
    timeout 600 diffoscope --no-progress --text - "$file" "$work/out-2/$name" | head -n 300 || true
  fi
done
for file in "$work/out-2"/*; do
  [[ -e $work/out-1/${file##*/} ]] || { echo "== build-twice: ${file##*/} only in the second build"; status=1; }
done
# The package must pass Debian's own checks (lintian names what it finds).
for deb in "$work/out-1"/*.deb; do
  [[ -e $deb ]] || continue
  if lintian --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2); then
    echo "== build-twice: ${deb##*/}: lintian-clean"
  else
    echo "== build-twice: ${deb##*/}: lintian found errors or warnings"
    status=1
  fi
done
cp "$work/out-1"/* "$out/"
# What the files were built with: every Debian package of the machine, and its version.
dpkg-query -W -f='${binary:Package} ${Version}\n' | LC_ALL=C sort >"$out/buildenv-${debian}_$arch.txt"
exit "$status"
