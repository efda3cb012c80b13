# 64-bit big-endian IBM Z (Debian s390x), built with Debian's g++-s390x-linux-gnu and run under qemu-s390x.
set(TYREHEIGHT_CROSS_TRIPLE s390x-linux-gnu)
set(TYREHEIGHT_CROSS_PROCESSOR s390x)
set(TYREHEIGHT_QEMU_ARCH s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
