#!/usr/bin/env bash
# Installs the missing Debian packages of the groups in debian-packages.txt:
#   scripts/setup.sh [--check] [GROUP...]
# No GROUP: every group that applies to this machine's architecture. A group that does
# not apply to it is left out, and said so. --check installs nothing: it lists what is
# missing and fails if anything is. When nothing is missing, apt is not called at all.
# The web group also has npm packages, installed by scripts/npm.sh (checked with --check).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
list=$here/debian-packages.txt

check=
if [[ ${1:-} == --check ]]; then check=1; shift; fi
arch=$(dpkg --print-architecture)

# group NAME -> its packages; group NAME -> the architectures it applies to ("" = all).
declare -A packages=() arches=()
order=()
group=
while read -r line; do
  line=${line%%#*}
  line=${line//[[:space:]]/ }
  read -r -a words <<<"$line" || true
  ((${#words[@]})) || continue
  if [[ ${words[0]} == \[* ]]; then
    line=${line//[\[\]]/ }
    read -r -a words <<<"$line"
    group=${words[0]}
    order+=("$group")
    arches[$group]=${words[*]:1}
    packages[$group]=
    continue
  fi
  [[ -n $group ]] || { echo "setup: $list: a package before the first [group] line" >&2; exit 2; }
  packages[$group]+=" ${words[0]}"
done <"$list"

applies() { [[ -z ${arches[$1]} || " ${arches[$1]} " == *" $arch "* ]]; }
groups=("$@")
if ((${#groups[@]} == 0)); then
  for g in "${order[@]}"; do
    if applies "$g"; then groups+=("$g"); else echo "setup: group $g is for ${arches[$g]}, not $arch: left out"; fi
  done
else
  for g in "${groups[@]}"; do
    [[ -v "packages[$g]" ]] || { echo "setup: no group $g in $list (there are: ${order[*]})" >&2; exit 2; }
    applies "$g" || { echo "setup: group $g is for ${arches[$g]}, not $arch" >&2; exit 2; }
  done
fi

# What counts as present: an installed package of that name; a virtual package that an
# installed package provides; and, for this machine's own architecture, Debian's cross
# compiler name for it (g++-aarch64-linux-gnu on arm64), when the native compiler that
# answers to that triple is installed.
declare -A present=()
while IFS=$'\t' read -r status name provides; do
  [[ $status == "install ok installed" ]] || continue
  present[$name]=1
  provides=${provides//,/ }
  for p in $provides; do [[ $p == \(* || $p == *\) || $p == =* ]] || present[$p]=1; done
done < <(dpkg-query -W -f='${Status}\t${Package}\t${Provides}\n' 2>/dev/null)
# shellcheck source-path=SCRIPTDIR source=arches.sh
source "$here/arches.sh"
triple=${arch_triple[$arch]:-$(gcc -dumpmachine 2>/dev/null || echo none)}
command -v "$triple-g++" >/dev/null && present[g++-$triple]=1
command -v "$triple-gcc" >/dev/null && present[gcc-$triple]=1

# A line "a|b": any of them present will do, else the first one apt has a candidate for.
missing=() choices=() count=0
declare -A counted=()
for g in "${groups[@]}"; do
  for line in ${packages[$g]}; do
    [[ -n ${counted[$line]:-} ]] && continue
    counted[$line]=1
    count=$((count + 1))
    IFS='|' read -r -a names <<<"$line"
    have=
    for pkg in "${names[@]}"; do [[ -n ${present[$pkg]:-} ]] && have=1; done
    [[ -n $have ]] && continue
    if ((${#names[@]} == 1)); then missing+=("${names[0]}"); else choices+=("${names[*]}"); fi
  done
done

# The web group's tests take packages from npm too, at the exact versions of a
# committed lock file, into a folder outside the source tree (scripts/npm.sh).
npm_step() {
  [[ " ${groups[*]} " == *" web "* ]] || return 0
  if [[ -n $check ]]; then "$here/npm.sh" check; else "$here/npm.sh" install; fi
}

if ((${#missing[@]} + ${#choices[@]} == 0)); then
  echo "setup: all $count Debian packages of ${groups[*]} are installed"
  npm_step
  exit 0
fi
if [[ -n $check ]]; then
  echo "setup: missing from ${groups[*]}:" "${missing[@]}" "${choices[@]}" >&2
  npm_step || true
  exit 1
fi

if ((EUID != 0)) && ! command -v sudo >/dev/null; then
  echo "setup: need root or sudo to install: ${missing[*]} ${choices[*]}" >&2
  exit 1
fi
# shellcheck source=scripts/apt.sh
source "$here/apt.sh"
apt_update
for choice in "${choices[@]}"; do
  pick=
  for pkg in $choice; do
    # Read whole first: grep -q would stop reading early and, under pipefail,
    # apt-cache's broken pipe would count as no candidate.
    policy=$(apt-cache policy "$pkg" 2>/dev/null || true)
    if grep -q 'Candidate: [^(]' <<<"$policy"; then pick=$pkg; break; fi
  done
  [[ -n $pick ]] || { echo "setup: none of these packages is known to apt: $choice" >&2; exit 1; }
  missing+=("$pick")
done
echo "setup: installing for ${groups[*]}: ${missing[*]}"
apt_install "${missing[@]}"
npm_step
