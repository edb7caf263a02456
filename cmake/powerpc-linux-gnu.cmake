# SPDX-License-Identifier: MIT
# 32-bit big-endian PowerPC Linux, run under qemu: the build that proves the
# tool on a big-endian host.
set(CMAKE_SYSTEM_PROCESSOR powerpc)
set(KESTRIN_TRIPLE powerpc-linux-gnu)
set(KESTRIN_QEMU qemu-ppc-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
