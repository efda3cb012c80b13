# Shared by the Linux cross toolchain files: Debian's g++-<triple> cross
# compiler, its target libraries under /usr/<triple>, and QEMU's user mode to
# run the test executables. The caller sets TYREHEIGHT_CROSS_TRIPLE,
# TYREHEIGHT_CROSS_PROCESSOR and TYREHEIGHT_QEMU_ARCH.
#
# QEMU is named explicitly as the emulator (no binfmt registration needed).
# Its -L names the root where it finds the dynamic loader and where the loader
# looks for libraries first: by default the cross toolchain's own copy of the
# target's C library (libc6-<arch>-cross, in /usr/<triple>). A build against
# the target's multiarch packages (cross-arm64-qt: qt6-base-dev:arm64) runs with
# TYREHEIGHT_QEMU_ROOT=/ instead: its libraries in /lib/<triple> pull in the
# multiarch libc6:<arch>, another build of glibc than the cross copy, and the
# loader must come from the same build as libc.so.6 (one of each hangs the Qt
# tests at start).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${TYREHEIGHT_CROSS_PROCESSOR})

set(CMAKE_CXX_COMPILER ${TYREHEIGHT_CROSS_TRIPLE}-g++)
set(CMAKE_C_COMPILER ${TYREHEIGHT_CROSS_TRIPLE}-gcc)

# The cross toolchain's own libraries, then the target architecture's Debian
# multiarch packages (e.g. qt6-base-dev:arm64 in /usr/lib/<triple>).
set(CMAKE_FIND_ROOT_PATH /usr/${TYREHEIGHT_CROSS_TRIPLE} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian 12 ships qemu-<arch>-static; later releases fold the static
# binaries into qemu-user and keep the -static names only as links, if at all.
find_program(TYREHEIGHT_QEMU
  NAMES qemu-${TYREHEIGHT_QEMU_ARCH}-static qemu-${TYREHEIGHT_QEMU_ARCH}
  NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(TYREHEIGHT_QEMU_ROOT /usr/${TYREHEIGHT_CROSS_TRIPLE} CACHE PATH "Root of the target's loader and C library for QEMU's -L")
set(CMAKE_CROSSCOMPILING_EMULATOR ${TYREHEIGHT_QEMU} -L ${TYREHEIGHT_QEMU_ROOT})
