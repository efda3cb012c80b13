# 32-bit x86 (Debian i386), built with Debian's g++-i686-linux-gnu and run under qemu-i386.
set(TYREHEIGHT_CROSS_TRIPLE i686-linux-gnu)
set(TYREHEIGHT_CROSS_PROCESSOR i686)
set(TYREHEIGHT_QEMU_ARCH i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
