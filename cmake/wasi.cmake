# SPDX-License-Identifier: MIT
# The WebAssembly build (wasm32-wasi) of the tool: the same sources, built
# apart in wasi/ as the tool alone for that host, with the Zig toolchain
# whose wrappers KESTRIN_WASI_TOOLS begins (TOOLSc++, TOOLSar, TOOLSranlib);
# then, beside this build's own, kestrin.wasm, and kestrin.mjs, which runs
# it under Node (KESTRIN_NODE).
find_program(KESTRIN_NODE NAMES node nodejs)
if(NOT KESTRIN_NODE)
  message(FATAL_ERROR "Node.js is not found, and the WebAssembly build runs under it (Debian: apt-get install nodejs)")
endif()
include(ExternalProject)
ExternalProject_Add(kestrin_wasi
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${PROJECT_BINARY_DIR}/wasi
  CMAKE_ARGS -DCMAKE_SYSTEM_NAME=WASI -DCMAKE_SYSTEM_PROCESSOR=wasm32 -DCMAKE_CXX_COMPILER=${KESTRIN_WASI_TOOLS}c++
             -DCMAKE_CXX_COMPILER_TARGET=wasm32-wasi -DCMAKE_AR=${KESTRIN_WASI_TOOLS}ar
             -DCMAKE_RANLIB=${KESTRIN_WASI_TOOLS}ranlib -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY
             -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_EXE_LINKER_FLAGS=-s
             -DCMAKE_COMPILE_WARNING_AS_ERROR=${CMAKE_COMPILE_WARNING_AS_ERROR}
  INSTALL_COMMAND ${CMAKE_COMMAND} -E copy <BINARY_DIR>/kestrin.wasm ${PROJECT_BINARY_DIR}/kestrin.wasm
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${PROJECT_BINARY_DIR}/kestrin.wasm)
configure_file(web/kestrin.mjs kestrin.mjs COPYONLY)
