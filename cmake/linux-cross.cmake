# SPDX-License-Identifier: MIT
# A Linux build for another processor with Debian's cross compiler for
# KESTRIN_TRIPLE, statically linked so that qemu's user mode emulator
# KESTRIN_QEMU runs it with no root of that processor's libraries.
# CMAKE_SYSTEM_PROCESSOR, KESTRIN_TRIPLE and KESTRIN_QEMU are set first.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${KESTRIN_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${KESTRIN_TRIPLE}-g++)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH /usr/${KESTRIN_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(KESTRIN_QEMU_PATH ${KESTRIN_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTRIN_QEMU_PATH})
# qemu's option that sets the emulated program's argv[0].
set(KESTRIN_EMULATOR_ARGV0_OPTION -0)
