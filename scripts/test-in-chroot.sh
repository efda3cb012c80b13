#!/usr/bin/env bash
# Runs the README's test command in a fresh minimal Debian chroot of RELEASE (bookworm, trixie, ...):
#   scripts/test-in-chroot.sh [--arch ARCH] [--run COMMAND] [--out DIR] RELEASE [SOURCE_DIR]
# --run runs COMMAND (a shell command, in the clone's top folder) instead of the test command, and
# then does not check the set-up; --out DIR mounts the host's DIR as /root/out in the chroot, for
# what COMMAND makes (scripts/release.sh builds its packages for other releases this way).
# ARCH is a Debian architecture (default: the host's). One the host cannot run itself (arm64 on an
# amd64 host, say) runs under QEMU's user mode: the kernel's binfmt_misc is given a handler for that
# architecture's executables for the length of the run (see register_binfmt below), and the test
# command, finding the emulator itself, stretches the tests' fixed waits (TIME_FACTOR=N: N times).
# SOURCE_DIR's committed HEAD (default: this repository) is cloned into the chroot, so uncommitted
# changes are not tested. Needs root and git on the host; installs debootstrap if missing. The chroot
# is bootstrapped from the archive the host's apt uses (MIRROR=URI overrides it), has /proc, /sys,
# /dev, /dev/pts and /dev/shm mounted, and is unmounted and deleted again however the run ends. After
# the test command, a second set-up must find nothing to install (scripts/setup.sh --check). The exit
# status is the first of those that fails. JOBS is passed on to the test command.
set -euo pipefail

usage() { echo "usage: $0 [--arch ARCH] [--run COMMAND] [--out DIR] RELEASE [SOURCE_DIR]" >&2; exit 2; }
host_arch=$(dpkg --print-architecture)
arch=$host_arch
run=./scripts/test.sh
out_dir=
while [[ ${1:-} == --* ]]; do
  (($# >= 2)) || usage
  case $1 in
    --arch) arch=$2 ;;
    --run) run=$2 ;;
    --out)
      out_dir=$(realpath "$2")
      [[ -d $out_dir ]] || { echo "test-in-chroot: no folder $2" >&2; exit 2; }
      ;;
    *) usage ;;
  esac
  shift 2
done
(($# >= 1 && $# <= 2)) || usage
release=$1
source_dir=${2:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
((EUID == 0)) || { echo "test-in-chroot: must run as root (debootstrap, mount, chroot)" >&2; exit 2; }

# The architectures this host runs without an emulator, and QEMU's name for the others.
native_arches=("$host_arch")
[[ $host_arch == amd64 ]] && native_arches+=(i386)
[[ $host_arch == arm64 ]] && native_arches+=(armhf)
emulated=1
for a in "${native_arches[@]}"; do [[ $arch == "$a" ]] && emulated=; done
qemu_arch=
if [[ -n $emulated ]]; then
  # shellcheck source-path=SCRIPTDIR source=arches.sh
  source "$(dirname "${BASH_SOURCE[0]}")/arches.sh"
  [[ -v "arch_qemu[$arch]" ]] || { echo "test-in-chroot: no QEMU user mode known for $arch" >&2; exit 2; }
  qemu_arch=${arch_qemu[$arch]}
fi

# debootstrap (and, for another architecture, QEMU's static user mode) are what a fresh host may
# lack.
need=()
command -v debootstrap >/dev/null || need+=(debootstrap)
[[ -n $qemu_arch && ! -f /usr/lib/binfmt.d/qemu-$qemu_arch.conf ]] && need+=(qemu-user-static)
if ((${#need[@]})); then
  # shellcheck source=scripts/apt.sh
  source "$(dirname "${BASH_SOURCE[0]}")/apt.sh"
  apt_update
  apt_install "${need[@]}"
fi
for tool in debootstrap git chroot mount umount; do
  command -v "$tool" >/dev/null || { echo "test-in-chroot: $tool not found" >&2; exit 2; }
done
commit=$(git -C "$source_dir" rev-parse --verify HEAD) || { echo "test-in-chroot: $source_dir is not a git checkout" >&2; exit 2; }

# A private mount namespace: nothing mounted here is seen by the host, and the kernel drops the mounts
# even if this script is killed outright. The trap below still unmounts them in the normal case.
if [[ -z ${TEST_IN_CHROOT_UNSHARED:-} ]] && command -v unshare >/dev/null &&
   unshare --mount --propagation private true 2>/dev/null; then
  TEST_IN_CHROOT_UNSHARED=1 exec unshare --mount --propagation private "$BASH" "$0" --arch "$arch" --run "$run" \
    ${out_dir:+--out "$out_dir"} "$release" "$source_dir"
fi

# The host's archive: the first enabled "deb" source for the host's own release, in one-line
# (sources.list) or deb822 (.sources) form; its security and updates suites are carried over too.
# shellcheck source=/dev/null
host_codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
apt_sources() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $f ]] || continue
    # "deb [options] URI SUITE COMPONENTS..." -> "URI SUITE COMPONENTS..."
    sed -n -E -e 's/#.*//' -e 's/^[[:space:]]*deb[[:space:]]+(\[[^]]*\][[:space:]]+)?//p' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] || continue
    awk '
      function flush(   s, n, i, u) {
        if (types ~ /(^|[[:space:]])deb([[:space:]]|$)/ && enabled !~ /^[[:space:]]*no/) {
          n = split(suites, s, /[[:space:]]+/); split(uris, u, /[[:space:]]+/)
          for (i = 1; i <= n; i++) if (s[i] != "") print u[1], s[i], components
        }
        types = uris = suites = components = enabled = ""
      }
      /^[[:space:]]*#/ { next }
      /^[[:space:]]*$/ { flush(); next }
      { key = tolower($1); sub(/^[^:]*:[[:space:]]*/, ""); sub(/[[:space:]]+$/, "") }
      key == "types:" { types = $0 } key == "uris:" { uris = $0 } key == "suites:" { suites = $0 }
      key == "components:" { components = $0 } key == "enabled:" { enabled = tolower($0) }
      END { flush() }' "$f"
  done
}
sources=$(apt_sources)
pick() { awk -v suite="$1" '$2 == suite { print $1; exit }' <<<"$sources"; }
mirror=${MIRROR:-$(pick "$host_codename")}
[[ -n $mirror ]] || { echo "test-in-chroot: no apt source for $host_codename on this host; set MIRROR=URI" >&2; exit 2; }
components=$(awk -v suite="$host_codename" '$2 == suite { $1 = $2 = ""; print; exit }' <<<"$sources" | xargs)
components=${components:-main}
security=$(pick "$host_codename-security")
updates=$(pick "$host_codename-updates")

root=$(mktemp -d "${TMPDIR:-/var/tmp}/tyreheight-$release-$arch-chroot.XXXXXX")
chmod 755 "$root"  # it becomes /, which every user of the chroot must be able to search
mounts=()

# Processes still running with their root inside the chroot (an Xvfb left behind, say).
# shellcheck disable=SC2317 # called from cleanup
chroot_pids() {
  local p r
  for p in /proc/[0-9]*; do
    r=$(readlink "$p/root" 2>/dev/null) || continue
    [[ $r == "$root" || $r == "$root"/* ]] && echo "${p#/proc/}"
  done
}
# shellcheck disable=SC2317
mounted_below_root() { awk -v r="$root" '$5 == r || index($5, r "/") == 1 { print $5 }' /proc/self/mountinfo; }
# shellcheck disable=SC2317 # called from the trap
cleanup() {
  local status=$? pids i
  trap - EXIT INT TERM HUP
  set +e
  mapfile -t pids < <(chroot_pids)
  if ((${#pids[@]})); then
    kill -TERM "${pids[@]}" 2>/dev/null; sleep 2
    mapfile -t pids < <(chroot_pids)
    ((${#pids[@]})) && kill -KILL "${pids[@]}" 2>/dev/null && sleep 1
  fi
  unregister_binfmt
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}"
  done
  # Anything still mounted would be deleted through: keep the directory then, and say so.
  if [[ -n $(mounted_below_root) ]]; then
    echo "test-in-chroot: still mounted below $root, not deleting it:" >&2; mounted_below_root >&2
  else
    rm -rf --one-file-system "$root"
  fi
  exit "$status"
}
# binfmt_misc for an emulated architecture. The handler is registered under a name of this run's
# own, and removed again by the cleanup, so the host's own registrations (QEMU's, if the host has
# binfmt-support or systemd-binfmt) stay as they were; ours, registered last, is the one the kernel
# consults first for the run. The flags: F opens QEMU now, so it needs no copy inside the chroot; C
# computes a set-user-id executable's credentials from it rather than from QEMU, so sudo works
# inside (C implies O, the executable handed over open); P keeps argv[0] (QEMU's -binfmt-P entry
# point expects that). If binfmt_misc is not mounted, it is mounted in this script's own mount
# namespace (the registrations are the kernel's, the mount is not seen outside).
binfmt=/proc/sys/fs/binfmt_misc
binfmt_name=
register_binfmt() {
  local conf=/usr/lib/binfmt.d/qemu-$qemu_arch.conf line magic mask interpreter
  [[ -f $conf ]] || { echo "test-in-chroot: $conf not found (qemu-user-static)" >&2; return 1; }
  if [[ ! -e $binfmt/register ]]; then
    mount -t binfmt_misc binfmt_misc "$binfmt" || { echo "test-in-chroot: cannot mount binfmt_misc" >&2; return 1; }
    mounts+=("$binfmt")
  fi
  # ":name:M:offset:magic:mask:interpreter:flags", as systemd-binfmt reads it.
  line=$(sed -n '/^:/{p;q}' "$conf")
  IFS=: read -r _ _ _ _ magic mask interpreter _ <<<"$line"
  [[ -x $interpreter ]] || interpreter=$(command -v "qemu-$qemu_arch-static" || command -v "qemu-$qemu_arch")
  binfmt_name=tyreheight-$qemu_arch-$$
  echo ":$binfmt_name:M::$magic:$mask:$interpreter:POCF" >"$binfmt/register"
  echo "== binfmt_misc: $binfmt_name runs $arch executables with $interpreter (flags POCF)"
}
# shellcheck disable=SC2317 # called from cleanup
unregister_binfmt() {
  [[ -n $binfmt_name && -e $binfmt/$binfmt_name ]] && echo -1 >"$binfmt/$binfmt_name"
  binfmt_name=
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
mount_in() { # mount_in TARGET mount-arguments...
  local target=$root$1; shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounts+=("$target")
}

[[ -n $qemu_arch ]] && register_binfmt
echo "== debootstrap --variant=minbase --arch=$arch $release from $mirror"
start=$SECONDS
debootstrap --variant=minbase --arch="$arch" --components="${components// /,}" "$release" "$root" "$mirror"
echo "== debootstrap took $((SECONDS - start)) s"

{
  echo "Types: deb"; echo "URIs: $mirror"
  echo "Suites: $release${updates:+ $release-updates}"; echo "Components: $components"
  echo "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
  if [[ -n $security ]]; then
    echo; echo "Types: deb"; echo "URIs: $security"; echo "Suites: $release-security"
    echo "Components: $components"; echo "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
  fi
} >"$root/etc/apt/sources.list.d/debian.sources"
rm -f "$root/etc/apt/sources.list"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# Debian 12's debootstrap writes no /etc/hosts, which an installed system has: without it
# "localhost" does not resolve, and Selenium reaches its drivers at localhost.
[[ -e $root/etc/hosts ]] || printf '127.0.0.1\tlocalhost\n::1\t\tlocalhost ip6-localhost ip6-loopback\n' >"$root/etc/hosts"
# The host's own local CAs are trusted in the chroot too (ca-certificates, installed with the
# packages, takes them in): where the host reaches the npm registry through a TLS-inspecting
# proxy, so must the set-up's npm ci in the chroot.
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
fi
# Packages must not start services in the chroot.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"

mount_in /proc -t proc proc
mount_in /sys -t sysfs sysfs
mount_in /dev --bind /dev
mount --make-private "$root/dev"
mount_in /dev/pts -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts
mount --bind "$root/dev/pts/ptmx" "$root/dev/ptmx"; mounts+=("$root/dev/ptmx")
mount_in /dev/shm -t tmpfs -o mode=1777,nosuid,nodev tmpfs
mount_in /tmp -t tmpfs -o mode=1777,nosuid,nodev tmpfs
[[ -n $out_dir ]] && mount_in /root/out --bind "$out_dir"

echo "== cloning $source_dir at $commit"
git clone -q --no-hardlinks "$source_dir" "$root/root/tyreheight"
git -C "$root/root/tyreheight" checkout -q --detach "$commit"

echo "== $run in the $release $arch chroot${qemu_arch:+ under QEMU user mode}"
start=$SECONDS
# Under QEMU everything runs several times slower; the test command finds the emulator itself
# and stretches the tests' fixed waits, by the factor TIME_FACTOR when it is given.
extra_env=()
[[ -n ${TIME_FACTOR:-} ]] && extra_env=("TYREHEIGHT_TIME_FACTOR=$TIME_FACTOR")
# In the background so that a signal reaches the trap at once rather than after the run.
[[ -n ${JOBS:-} ]] && extra_env+=("JOBS=$JOBS")
chroot "$root" /usr/bin/env -i HOME=/root CI=true LANG=C.UTF-8 TERM="${TERM:-dumb}" "${extra_env[@]}" \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  /bin/bash -c "cd /root/tyreheight && $run" &
status=0
wait $! || status=$?
echo "== $run in the $release $arch chroot exited with $status after $((SECONDS - start)) s"
# A second set-up must find everything installed, for the test command and so for the run command.
if ((status == 0)) && [[ $run == ./scripts/test.sh ]]; then
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /root/tyreheight/scripts/setup.sh --check || status=$?
fi
exit "$status"
