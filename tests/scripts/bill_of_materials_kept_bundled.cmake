# SPDX-License-Identifier: MIT
# scripts/bill-of-materials kept and bundled: the record of a binary's code
# is what its link kept (GNU ld's map and LLD's, for ELF and WebAssembly),
# not what it loaded, nor empty or debugging sections, nor what the linker
# made itself (Windows' import tables, Arm's veneers); and a bundle's is its
# inputs with bytes in it, with esbuild where the bundle holds code of
# esbuild's own (more than the newline that ends it). With no verb, or one that it lacks, the command prints its
# usage and fails. Each case: a file, the command, and the lines that it
# must print, each after a comma, or its error. -D: SOURCE_DIR, WORK_DIR
include(${CMAKE_CURRENT_LIST_DIR}/../helpers.cmake)
require_python3()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

file(WRITE ${WORK_DIR}/gnu.map [[
Archive member included to satisfy reference by file (symbol)

/usr/lib/libfoo.a(loaded.o)
                              main.o (foo)

Discarded input sections

 .text          0x0000000000000000       0x10 /usr/lib/libfoo.a(discarded.o)

Linker script and memory map

LOAD main.o
LOAD /usr/lib/libfoo.a
.text           0x0000000000001000       0x60
 *(.text .text.*)
 .text          0x0000000000001000       0x20 main.o
 .text.a_long_section_name
                0x0000000000001020       0x20 /usr/lib/libfoo.a(kept.o)
                0x0000000000001020                a_long_section_name
 .text          0x0000000000001040        0x0 /usr/lib/libfoo.a(empty.o)
 *fill*         0x0000000000001040        0x8 
 SORT_BY_NAME(*)(.idata$3)
                0x0000000000001048        0x4 LONG 0x0
 .text          0x0000000000001050       0x10 main.o
 .debug_info    0x0000000000000000      0x100 /usr/lib/libfoo.a(debug_only.o)
 .comment       0x0000000000000000       0x12 /usr/lib/libfoo.a(comment_only.o)
 .reloc         0x0000000000002000       0x10 dll stuff
 .glue_7        0x0000000000002010        0x8 linker stubs
 COMMON         0x0000000000003000        0x8 /usr/lib/libbar.a(common.o)
]])
file(WRITE ${WORK_DIR}/lld.map [[
             VMA              LMA     Size Align Out     In      Symbol
          2001d0           2001d0      238    16 .rodata
          2001d0           2001d0      14f     1         <internal>:(.rodata)
          200320           200320       c8    16         /z/libc.a(/z/o/1/puts.o):(.rodata.x)
          200320           200320       c8     1                 /not/a/file.o
          201410           201410     232f    16 .text
          201410           201410        0     4         /z/crt1.o:(.text)
          201426           201426       23     1         main.o:(.text.main)
               0                0       40     1 .debug_info
               0                0       40     1         /z/libc.a(/z/o/2/x.o):(.debug_info)
]])
file(WRITE ${WORK_DIR}/wasm.map [[
    Addr      Off     Size Out     In      Symbol
       -      28e     3883 CODE
       -      28f        5         <internal>:(__wasm_call_ctors)
       -      29c       45         /z/crt1-command.o:(_start)
       -      29c       45                 _start
       -      2e1      533         /z/libc.a(/z/o/3/emmalloc.o):(malloc)
]])
file(WRITE ${WORK_DIR}/none.map "just text\n")
foreach(bytes 20 16 15)
  file(WRITE ${WORK_DIR}/meta-${bytes}.json "{\"inputs\": {}, \"outputs\": {\"out.js\": {\"inputs\": {
    \"../web/node_modules/pkg/dist/a.js\": {\"bytesInOutput\": 10},
    \"../web/node_modules/pkg/dist/index.js\": {\"bytesInOutput\": 0},
    \"../../web/own.mjs\": {\"bytesInOutput\": 5}}, \"bytes\": ${bytes}}}}")
endforeach()
get_filename_component(a_js ${WORK_DIR}/../web/node_modules/pkg/dist/a.js ABSOLUTE)

set(cases
  "GNU ld: what was kept, not what was loaded|kept gnu.map|main.o,/usr/lib/libfoo.a(kept.o),/usr/lib/libbar.a(common.o)"
  "LLD for ELF|kept lld.map|/z/libc.a(/z/o/1/puts.o),main.o"
  "LLD for WebAssembly|kept wasm.map|/z/crt1-command.o,/z/libc.a(/z/o/3/emmalloc.o)"
  "no map|kept none.map|error: is no map of GNU ld's or LLD's"
  "a bundle with esbuild's code|bundled meta-20.json /opt/esbuild|${a_js},../../web/own.mjs,/opt/esbuild"
  "a bundle of its inputs alone|bundled meta-15.json /opt/esbuild|${a_js},../../web/own.mjs"
  "a bundle of its inputs and the newline that ends it|bundled meta-16.json /opt/esbuild|${a_js},../../web/own.mjs"
  "no verb||error: usage: bill-of-materials VERB ARGUMENT...\n  kept MAP"
  "a verb that is none|keep gnu.map|error: usage: bill-of-materials VERB"
  "a verb with an argument too many|kept gnu.map lld.map|error: usage: bill-of-materials VERB")
foreach(case IN LISTS cases)
  string(REGEX MATCH "^([^|]*)[|]([^|]*)[|](.*)$" _ "${case}")
  set(what "${CMAKE_MATCH_1}")
  separate_arguments(command UNIX_COMMAND "${CMAKE_MATCH_2}")
  set(want "${CMAKE_MATCH_3}")
  execute_process(COMMAND ${python3} ${SOURCE_DIR}/scripts/bill-of-materials ${command}
                  WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(want MATCHES "^error: (.*)")
    string(FIND "${err}" "${CMAKE_MATCH_1}" at)
    if(rc EQUAL 0 OR at EQUAL -1)
      message(FATAL_ERROR "${what}: it said (${rc}) '${out}${err}', not '${CMAKE_MATCH_1}'")
    endif()
  else()
    string(REPLACE "," "\n" want "${want}\n")
    if(NOT rc EQUAL 0 OR NOT out STREQUAL want)
      message(FATAL_ERROR "${what}: it printed (${rc})\n${out}${err}\nnot\n${want}")
    endif()
  endif()
endforeach()
