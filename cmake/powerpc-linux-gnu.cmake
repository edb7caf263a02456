# SPDX-License-Identifier: MIT
# 32-bit big-endian PowerPC Linux, statically linked, run under qemu's user
# mode emulator: the build that proves the tool on a big-endian host.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR powerpc)
set(CMAKE_C_COMPILER powerpc-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER powerpc-linux-gnu-g++)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH /usr/powerpc-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(KESTRIN_QEMU_PPC qemu-ppc-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTRIN_QEMU_PPC})
# qemu's option that sets the emulated program's argv[0].
set(KESTRIN_EMULATOR_ARGV0_OPTION -0)
