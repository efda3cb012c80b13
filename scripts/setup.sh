#!/usr/bin/env bash
# Installs the Debian packages listed in debian-packages.txt that are not installed yet.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

mapfile -t wanted < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$here/debian-packages.txt")
installed() { [[ $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true) == "install ok installed" ]]; }
# A line "a|b" names one package under different names in different releases:
# any of them installed will do, else the first one apt knows is installed.
missing=() choices=()
for line in "${wanted[@]}"; do
  IFS='|' read -r -a names <<<"${line// /}"
  have=
  for pkg in "${names[@]}"; do installed "$pkg" && have=1; done
  [[ -n $have ]] && continue
  if ((${#names[@]} == 1)); then missing+=("${names[0]}"); else choices+=("${names[*]}"); fi
done

if ((${#missing[@]} + ${#choices[@]} == 0)); then
  echo "setup: all ${#wanted[@]} Debian packages are installed"
  exit 0
fi

sudo=()
if ((EUID != 0)); then
  command -v sudo >/dev/null || { echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
# Wait for another apt or dpkg run (an unattended upgrade, a parallel set-up) instead of failing.
lock=(-o DPkg::Lock::Timeout=600)
"${sudo[@]}" apt-get "${lock[@]}" update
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
echo "setup: installing ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${lock[@]}" install -y --no-install-recommends "${missing[@]}"
