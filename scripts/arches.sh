# shellcheck shell=bash disable=SC2034  # the tables are read by the scripts that source this
# The Debian architectures the scripts know, in one table: each one's GNU triple, QEMU's
# name for it and, for the six the core is cross-built for, its preset. Sourced by
# setup.sh, test.sh, test-cross.sh and test-in-chroot.sh.
#
#   arch     triple                  qemu      cross preset
arches_table='
  arm64    aarch64-linux-gnu       aarch64   cross-arm64
  armhf    arm-linux-gnueabihf     arm       cross-armhf
  riscv64  riscv64-linux-gnu       riscv64   cross-riscv64
  ppc64el  powerpc64le-linux-gnu   ppc64le   cross-ppc64el
  s390x    s390x-linux-gnu         s390x     cross-s390x
  i386     i686-linux-gnu          i386      cross-i386
  amd64    x86_64-linux-gnu        x86_64    -
  armel    arm-linux-gnueabi       arm       -
'
declare -A arch_triple=() arch_qemu=()
cross_presets=()
while read -r _arch _triple _qemu _preset; do
  [[ -n $_arch ]] || continue
  arch_triple[$_arch]=$_triple
  arch_qemu[$_arch]=$_qemu
  [[ $_preset == - ]] || cross_presets+=("$_preset")
done <<<"$arches_table"
unset _arch _triple _qemu _preset
