#!/usr/bin/env bash
# What the web page's tests take from npm: tests/web/npm/package.json and its
# package-lock.json (exact versions, with their hashes), installed with `npm ci`
# into one folder outside the source tree:
#   ${XDG_CACHE_HOME:-~/.cache}/tyreheight/npm-<the lock file's hash>
# so that another lock file installs beside it and a second run finds it there.
#   scripts/npm.sh dir      prints that folder (the tests find node_modules in it)
#   scripts/npm.sh check    fails, saying so, if it is not installed
#   scripts/npm.sh install  installs it if it is not (the set-up runs this)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$here/../tests/web/npm
hash=$(sha256sum "$source_dir/package-lock.json" | cut -c1-16)
dir=${XDG_CACHE_HOME:-$HOME/.cache}/tyreheight/npm-$hash
# Written last, so that an interrupted install counts as none.
done_mark=$dir/.installed

case ${1:-} in
  dir) echo "$dir" ;;
  check)
    [[ -f $done_mark ]] || { echo "npm: the tests' npm packages are not installed in $dir (scripts/setup.sh web)" >&2; exit 1; }
    echo "npm: the tests' npm packages are installed in $dir" ;;
  install)
    if [[ -f $done_mark ]]; then echo "npm: the tests' npm packages are installed in $dir"; exit 0; fi
    command -v npm >/dev/null || { echo "npm: npm is not installed (scripts/setup.sh web)" >&2; exit 1; }
    rm -rf "$dir"
    mkdir -p "$dir"
    cp "$source_dir/package.json" "$source_dir/package-lock.json" "$dir/"
    echo "npm: npm ci in $dir"
    # No package's install scripts run; nothing is reported back to the registry.
    (cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    touch "$done_mark" ;;
  *) echo "usage: $0 dir|check|install" >&2; exit 2 ;;
esac
