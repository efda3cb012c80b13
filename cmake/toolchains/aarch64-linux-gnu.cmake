# 64-bit Arm (Debian arm64), built with Debian's g++-aarch64-linux-gnu and run under qemu-aarch64.
set(TYREHEIGHT_CROSS_TRIPLE aarch64-linux-gnu)
set(TYREHEIGHT_CROSS_PROCESSOR aarch64)
set(TYREHEIGHT_QEMU_ARCH aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
