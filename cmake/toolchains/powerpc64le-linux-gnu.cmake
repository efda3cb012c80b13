# 64-bit little-endian POWER (Debian ppc64el), built with Debian's g++-powerpc64le-linux-gnu and run under qemu-ppc64le.
set(TYREHEIGHT_CROSS_TRIPLE powerpc64le-linux-gnu)
set(TYREHEIGHT_CROSS_PROCESSOR ppc64le)
set(TYREHEIGHT_QEMU_ARCH ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
