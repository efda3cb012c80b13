#!/usr/bin/env bash
# Prints the project's version, as project() in the top CMakeLists.txt gives it: the one place
# it is written.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
version=$(sed -n -E 's/^[[:space:]]*VERSION[[:space:]]+([0-9]+\.[0-9]+\.[0-9]+)[[:space:]]*$/\1/p' "$top/CMakeLists.txt")
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "project-version: no single VERSION in $top/CMakeLists.txt's project()" >&2; exit 1; }
echo "$version"
