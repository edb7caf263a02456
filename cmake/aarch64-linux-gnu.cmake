# SPDX-License-Identifier: MIT
# 64-bit Arm Linux, run under qemu.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(KESTRIN_TRIPLE aarch64-linux-gnu)
set(KESTRIN_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
