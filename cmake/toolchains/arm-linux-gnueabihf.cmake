# 32-bit Arm with hardware floating point (Debian armhf), built with Debian's g++-arm-linux-gnueabihf and run under qemu-arm.
set(TYREHEIGHT_CROSS_TRIPLE arm-linux-gnueabihf)
set(TYREHEIGHT_CROSS_PROCESSOR armv7l)
set(TYREHEIGHT_QEMU_ARCH arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
