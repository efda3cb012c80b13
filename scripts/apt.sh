# shellcheck shell=bash
# Sourced by the scripts that install Debian packages: apt-get that waits for another apt
# run (an unattended upgrade, or the set-up of a test running beside this one) instead of
# failing; through sudo when not run as root.
#   apt_update            apt-get update
#   apt_install PKG...    apt-get install, without recommends, asking nothing

# DPkg::Lock::Timeout makes install wait for dpkg's lock; update takes the package
# lists' lock too, which apt 2.6 gives up on at once whatever that option says ("Could
# not get lock /var/lib/apt/lists/lock"): so update is tried again while that is why it
# failed, every 5 s for 10 minutes at most.
apt_lock=(-o DPkg::Lock::Timeout=600)
apt_sudo=()
((EUID == 0)) || apt_sudo=(sudo)

apt_update() {
  local output try
  for ((try = 1; ; try++)); do
    # In the C locale, so that the message below is the one looked for.
    if output=$("${apt_sudo[@]}" env LC_ALL=C apt-get "${apt_lock[@]}" update 2>&1); then
      printf '%s\n' "$output"
      return 0
    fi
    printf '%s\n' "$output" >&2
    if ! grep -q '^E: Could not get lock /var/lib/apt/lists/lock' <<<"$output" || ((try == 120)); then
      return 1
    fi
    echo "apt: another apt run holds the package lists; trying again in 5 s" >&2
    sleep 5
  done
}

apt_install() {
  "${apt_sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_lock[@]}" install -y \
    --no-install-recommends "$@"
}
