#!/usr/bin/env bash
# Lays out the project's own C++ with clang-format and the top .clang-format:
#   scripts/format.sh           rewrites every file that differs from the layout
#   scripts/format.sh --check   changes nothing: lists the files that differ, and fails if any does
# The files: every .cpp and .h under calculation, rules, qt, win32, web, tests, bench and
# fuzz, but tests/data (test data kept as it was written).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"

check=
case ${1:-} in
  "") ;;
  --check) check=1 ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac
command -v clang-format >/dev/null ||
  { echo "format: clang-format is not installed (scripts/setup.sh test)" >&2; exit 2; }

files=()
while IFS= read -r -d '' f; do files+=("$f"); done < <(
  find calculation rules qt win32 web tests bench fuzz -path tests/data -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | LC_ALL=C sort -z)
echo "format: $(clang-format --version) on ${#files[@]} files${check:+ (check only)}"

if [[ -z $check ]]; then
  clang-format -i --style=file "${files[@]}"
  exit 0
fi
# A copy of the files beside a copy of .clang-format, laid out in one run (one process
# a file is slow under an emulator), is compared with the tree.
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp .clang-format "$copy/"
cp --parents "${files[@]}" "$copy/"
(cd "$copy" && clang-format -i --style=file "${files[@]}")
differ=0
for f in "${files[@]}"; do
  if ! cmp -s "$f" "$copy/$f"; then
    echo "format: $f differs from the layout of .clang-format"
    differ=1
  fi
done
((differ == 0)) || { echo "format: scripts/format.sh rewrites them" >&2; exit 1; }
echo "format: every file follows .clang-format"
