# SPDX-License-Identifier: MIT
# The WebAssembly build (wasm32-wasi) of the tool: the same sources, built
# apart in wasi/ as the tool alone for that host, with the Zig toolchain
# whose wrappers KESTRIN_WASI_TOOLS begins (TOOLSc++, TOOLSar, TOOLSranlib);
# then, beside this build's own, kestrin.wasm, kestrin.mjs, which runs it
# under Node (KESTRIN_NODE), and the page, kestrin.html, which runs it in a
# browser.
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

# The launcher, kestrin.mjs, and the page, kestrin.html, share web/run.mjs,
# which runs the module as its WASI host. The launcher is esbuild's bundle
# of web/kestrin.mjs with it; the page, one file, of web/page.js with it
# and kestrin.wasm inside.
find_program(KESTRIN_ESBUILD esbuild)
if(NOT KESTRIN_ESBUILD)
  message(FATAL_ERROR "esbuild is not found, and it bundles the page (Debian: apt-get install esbuild)")
endif()
set(KESTRIN_WEB_MODULES ${PROJECT_SOURCE_DIR}/build/web/node_modules CACHE PATH
    "The npm packages of the page's browser tests")
# The notices of what is in it, each as COMPONENT|FILE, or as
# COMPONENT|FILE|header for the header of a source that asks for its own:
# Kestrin; esbuild's runtime, which it writes into the bundle; in
# the module, libc++'s header code and wasi-libc, with the headers of
# emmalloc and of cloudlibc's files, all of which have one (the wrappers are
# in ZIG/bin, the toolchain in ZIG/package). The release checks these
# against the files that the module's link keeps.
find_file(KESTRIN_ESBUILD_NOTICE copyright PATHS /usr/share/doc/esbuild NO_DEFAULT_PATH
          DOC "esbuild's licence, which the page shows")
if(NOT KESTRIN_ESBUILD_NOTICE)
  message(FATAL_ERROR "esbuild's licence is not found in /usr/share/doc/esbuild: "
                      "set KESTRIN_ESBUILD_NOTICE to the file that holds it")
endif()
get_filename_component(zig ${KESTRIN_WASI_TOOLS}c++ DIRECTORY)
get_filename_component(zig ${zig}/../package ABSOLUTE)
set(notices "Kestrin|${PROJECT_SOURCE_DIR}/LICENSE"
            "esbuild's runtime|${KESTRIN_ESBUILD_NOTICE}"
            "libc++ (LLVM)|${zig}/lib/libcxx/LICENSE.TXT"
            "wasi-libc|${zig}/lib/libc/wasi/LICENSE"
            "wasi-libc|${zig}/lib/libc/wasi/LICENSE-MIT"
            "wasi-libc: cloudlibc|${zig}/lib/libc/wasi/libc-bottom-half/cloudlibc/LICENSE"
            "wasi-libc: musl|${zig}/lib/libc/wasi/libc-top-half/musl/COPYRIGHT"
            "wasi-libc: emmalloc/emmalloc.c|${zig}/lib/libc/wasi/emmalloc/emmalloc.c|header"
            "wasi-libc: cloudlibc's files, each with this header|${zig}/lib/libc/wasi/libc-bottom-half/cloudlibc/src/libc/errno/errno.c|header")
# Where asked, esbuild also writes each bundle's metafile, the record of its
# inputs that the release's bill of materials reads, into that folder: the
# launcher's as kestrin.mjs.json, the page's as kestrin.html.json.
set(KESTRIN_BUNDLE_METAFILES "" CACHE PATH "A folder for the bundles' esbuild metafiles; none if empty")
# Each bundle's metafile, if any, and the option that writes it: empty
# lists, which a command leaves out, where none is asked for.
foreach(bundle kestrin.mjs kestrin.html)
  set(${bundle}_meta)
  set(${bundle}_meta_option)
  if(KESTRIN_BUNDLE_METAFILES)
    set(${bundle}_meta ${KESTRIN_BUNDLE_METAFILES}/${bundle}.json)
    set(${bundle}_meta_option --metafile=${${bundle}_meta})
  endif()
endforeach()
set(notice_files ${notices})
list(TRANSFORM notice_files REPLACE "^[^|]*[|]([^|]*).*$" "\\1")
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/kestrin.mjs ${kestrin.mjs_meta}
  COMMAND ${KESTRIN_ESBUILD} ${PROJECT_SOURCE_DIR}/web/kestrin.mjs
          --bundle --platform=node --format=esm --minify --log-level=warning --outfile=${PROJECT_BINARY_DIR}/kestrin.mjs
          ${kestrin.mjs_meta_option}
  DEPENDS web/kestrin.mjs web/run.mjs
  VERBATIM)
add_custom_target(kestrin_launcher ALL DEPENDS ${PROJECT_BINARY_DIR}/kestrin.mjs)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/kestrin.html ${kestrin.html_meta}
  COMMAND ${KESTRIN_ESBUILD} ${PROJECT_SOURCE_DIR}/web/page.js
          --bundle --format=iife --minify --log-level=warning --loader:.wasm=binary
          --alias:kestrin.wasm=${PROJECT_BINARY_DIR}/kestrin.wasm --outfile=${PROJECT_BINARY_DIR}/page.js
          ${kestrin.html_meta_option}
  COMMAND ${CMAKE_COMMAND} -DBUNDLE=${PROJECT_BINARY_DIR}/page.js -DVERSION=${PROJECT_VERSION} "-DNOTICES=${notices}"
          -DOUT=${PROJECT_BINARY_DIR}/kestrin.html -P ${PROJECT_SOURCE_DIR}/web/page.cmake
  DEPENDS ${PROJECT_BINARY_DIR}/kestrin.wasm web/page.js web/run.mjs web/page.html web/page.cmake ${notice_files}
  VERBATIM)
add_custom_target(kestrin_page ALL DEPENDS ${PROJECT_BINARY_DIR}/kestrin.html)
add_dependencies(kestrin_page kestrin_wasi)
