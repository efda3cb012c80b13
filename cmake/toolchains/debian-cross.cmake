# Shared by the Linux cross toolchain files: Debian's g++-<triple> cross
# compiler, its target libraries under /usr/<triple>, and QEMU's user mode to
# run the test executables. The caller sets TYREHEIGHT_CROSS_TRIPLE,
# TYREHEIGHT_CROSS_PROCESSOR and TYREHEIGHT_QEMU_ARCH.
#
# QEMU is named explicitly as the emulator (no binfmt registration needed);
# -L points its loader at the cross sysroot's dynamic linker and libraries.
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
set(CMAKE_CROSSCOMPILING_EMULATOR ${TYREHEIGHT_QEMU} -L /usr/${TYREHEIGHT_CROSS_TRIPLE})
