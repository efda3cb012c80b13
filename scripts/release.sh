#!/usr/bin/env bash
# Builds the release files of the committed HEAD into dist/VERSION/, each twice and compared
# (scripts/build-twice.sh --commit): they depend on the commit and the build machines' Debian
# package versions only.
#   scripts/release.sh
# Needs a checkout without uncommitted changes to tracked files, root (the chroots), and an
# amd64 Debian 12 or 13 machine. Writes
#   tyreheight_VERSION_debianN_ARCH.deb   the Debian package for Debian 12 and 13, amd64 and
#                                         arm64, each built in its own release: this machine's
#                                         here, the others in fresh chroots (arm64 under QEMU's
#                                         user mode), by scripts/test-in-chroot.sh; lintian-clean
#   tyreheight-VERSION-win64.exe, .zip    the Windows installer and the program alone
#   tyreheight-VERSION-web.zip            the web site (build/web/site/), and the single page
#   tyreheight.html
#   tyreheight-VERSION.tar.gz             the sources (git archive of the commit)
#   buildenv-debianN_ARCH.txt             the Debian packages, with versions, each was built with
#   NOTES.md                              version, commit, what changed (NEWS), what each file is
#   SHA256SUMS                            the checksums of all of the above
# The build logs go to build/release-logs/VERSION/. JOBS sets each build's jobs (default 4).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
export JOBS=${JOBS:-4}
fail() { echo "release: $*" >&2; exit 1; }

((EUID == 0)) || fail "must run as root (the other releases' packages are built in chroots)"
[[ $(dpkg --print-architecture) == amd64 ]] || fail "the Windows files need an amd64 machine"
[[ -z $(git status --porcelain --untracked-files=no) ]] || fail "uncommitted changes: a release is made of a commit"
commit=$(git rev-parse --verify HEAD)
version=$(scripts/project-version.sh)
# shellcheck source=/dev/null
host_release=$(. /etc/os-release && echo "$VERSION_CODENAME")
declare -A debian_number=([bookworm]=12 [trixie]=13)
[[ -v "debian_number[$host_release]" ]] || fail "this machine is $host_release; releases are made on bookworm or trixie"

dist=$top/dist/$version
logs=$top/build/release-logs/$version
rm -rf "$dist" "$logs"
mkdir -p "$dist" "$logs"
scripts/setup.sh build windows web release
start=$SECONDS
# Every build is of a clone of the commit, so that what happens to this checkout meanwhile
# does not matter.
source=$logs/source
git clone -q --no-hardlinks "$top" "$source"
git -C "$source" checkout -q --detach "$commit"
cd "$source"

# The other releases' and architectures' packages, in chroots beside the host's builds (each
# mostly waits for its package installs or the emulator).
pids=() names=()
for release in bookworm trixie; do
  for arch in amd64 arm64; do
    [[ $release == "$host_release" && $arch == amd64 ]] && continue
    name=debian${debian_number[$release]}_$arch
    mkdir -p "$logs/$name"
    echo "== release: the $name package in a chroot, log in $logs/$name.log"
    scripts/test-in-chroot.sh --arch "$arch" --out "$logs/$name" \
      --run "scripts/setup.sh build release && scripts/build-twice.sh --commit /root/out deb" \
      "$release" "$source" >"$logs/$name.log" 2>&1 &
    pids+=($!) names+=("$name")
  done
done

status=0
echo "== release: this machine's package, the Windows files and the web page, log in $logs/host.log"
scripts/build-twice.sh --commit "$dist" deb windows web >"$logs/host.log" 2>&1 || { status=1; echo "release: the host's build failed:"; tail -n 40 "$logs/host.log"; }
for i in "${!pids[@]}"; do
  if wait "${pids[i]}"; then
    cp "$logs/${names[i]}"/* "$dist/"
    echo "== release: ${names[i]}: built twice, the same bytes, lintian-clean"
  else
    status=1
    echo "release: the ${names[i]} build failed:"
    tail -n 40 "$logs/${names[i]}.log"
  fi
done
((status == 0)) || fail "not every file was built; see $logs"

git archive --format=tar.gz --prefix="tyreheight-$version/" -o "$dist/tyreheight-$version.tar.gz" "$commit"

# The release notes: what changed is the newest entry of NEWS (its first "VERSION (DAY)" line
# up to the next one).
changes=$(awk '/^[0-9]+\.[0-9]+\.[0-9]+ \([0-9-]+\)$/ { n++; if (n == 1) { print; next } } n == 1' NEWS)
size() { stat -c %s "$dist/$1"; }
{
  echo "# tyreheight $version"
  echo
  echo "Built from commit \`$commit\` ($(TZ=UTC git log -1 --format=%cd --date=format-local:'%Y-%m-%d %H:%M:%S' "$commit") UTC)"
  echo "by \`scripts/release.sh\`; every file is the same bytes each time that commit is built"
  echo "with the same Debian packages (listed in the \`buildenv-*.txt\` files)."
  echo
  echo "## What changed"
  echo
  echo "$changes"
  echo
  echo "## Files"
  echo
  for f in "$dist"/tyreheight_*.deb; do
    f=${f##*/}
    n=${f%.deb}
    n=${n#tyreheight_"$version"_debian}
    echo "- \`$f\` ($(size "$f") bytes): the Debian package for Debian ${n%%_*} on ${n#*_}; the program,"
    echo "  its menu entry, icons and manual page. Install it on that release and architecture with"
    echo "  \`sudo apt-get install ./$f\`; remove it with \`sudo apt-get remove tyreheight\`."
  done
  echo "- \`tyreheight-$version-win64.exe\` ($(size "tyreheight-$version-win64.exe") bytes): the Windows (64-bit) installer, in"
  echo "  English or Russian. Run it; \`/S\` installs silently. It adds the program to the Start menu"
  echo "  and an uninstaller to Apps & Features."
  echo "- \`tyreheight-$version-win64.zip\` ($(size "tyreheight-$version-win64.zip") bytes): the Windows program alone,"
  echo "  \`tyreheight.exe\`. Unpack it anywhere and start it."
  echo "- \`tyreheight-$version-web.zip\` ($(size "tyreheight-$version-web.zip") bytes): the web page as a site. Unpack it and"
  echo "  copy the folder \`tyreheight-$version-web/\` as it is to any static web host; serve \`.wasm\`"
  echo "  as \`application/wasm\`."
  echo "- \`tyreheight.html\` ($(size tyreheight.html) bytes): the same page as one file. Open it in a web browser"
  echo "  straight from the disk; it needs no server and no network."
  echo "- \`tyreheight-$version.tar.gz\` ($(size "tyreheight-$version.tar.gz") bytes): the sources of the commit. See its"
  echo "  README.md to build and install it."
  echo "- \`buildenv-*.txt\`: the Debian packages and versions each build ran with."
  echo "- \`SHA256SUMS\`: the SHA-256 of every file here. Check a download with"
  echo "  \`sha256sum -c --ignore-missing SHA256SUMS\`."
  echo
  echo "## Checking the files against the sources"
  echo
  echo "On an amd64 Debian $(printf '%s' "${debian_number[$host_release]}") machine with the packages of \`buildenv-*.txt\`, as root:"
  echo
  echo "    git clone https://github.com/tyreheight/tyreheight && cd tyreheight"
  echo "    git checkout $commit"
  echo "    scripts/release.sh"
  echo
  echo "then its \`dist/$version/SHA256SUMS\` must be the same as the one downloaded, line for line."
} >"$dist/NOTES.md"

(cd "$dist" && find . -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort | xargs sha256sum >"$logs/SHA256SUMS")
mv "$logs/SHA256SUMS" "$dist/SHA256SUMS"
echo "== release: $dist, in $((SECONDS - start)) s:"
(cd "$dist" && ls -l && cat SHA256SUMS)
