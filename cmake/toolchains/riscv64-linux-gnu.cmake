# 64-bit RISC-V (Debian riscv64), built with Debian's g++-riscv64-linux-gnu and run under qemu-riscv64.
set(TYREHEIGHT_CROSS_TRIPLE riscv64-linux-gnu)
set(TYREHEIGHT_CROSS_PROCESSOR riscv64)
set(TYREHEIGHT_QEMU_ARCH riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
