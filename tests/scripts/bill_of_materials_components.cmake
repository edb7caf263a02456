# SPDX-License-Identifier: MIT
# scripts/bill-of-materials components: a trace made on another Debian
# machine, which begins with "dpkg DIR", names that machine's packages, as
# its dpkg database in DIR has them, for its architecture: each component's
# purl and bom-ref carry it, so that one library of two architectures is two
# components; so do the compiler and the linker that the trace names. A file that the database does not own is refused, naming the
# database. Here the database is a stand-in of an arm64 machine's. Each
# case: the trace's lines, each after a comma, and what it must print: the
# bom-ref and the purl's package and architecture of each component, a line
# each, or its error. -D: SOURCE_DIR, WORK_DIR
include(${CMAKE_CURRENT_LIST_DIR}/../helpers.cmake)
require_python3()
find_program(dpkg_query dpkg-query)
if(NOT dpkg_query)
  skipped("dpkg-query is absent: the traces of Debian machines are read on Debian")
  return()
endif()
file(REMOVE_RECURSE ${WORK_DIR})
set(db ${WORK_DIR}/dpkg)
file(MAKE_DIRECTORY ${db}/info ${db}/updates)
file(WRITE ${db}/arch "arm64\n")
file(WRITE ${db}/info/format "1\n")
set(gnu /usr/lib/aarch64-linux-gnu)
set(gcc /usr/lib/gcc/aarch64-linux-gnu/12)
set(gcc99 /usr/lib/gcc/aarch64-linux-gnu/99) # of no machine but this stand-in
set(status "")
foreach(package "libc6-dev|glibc|2.36-9+deb12u15|${gnu}/Scrt1.o,${gnu}/crti.o,${gnu}/libc_nonshared.a"
                "libc6|glibc|2.36-9+deb12u15|/lib/aarch64-linux-gnu/libc.so.6,/lib/aarch64-linux-gnu/ld-linux-aarch64.so.1"
                "libgcc-12-dev|gcc-12|12.2.0-14+deb12u1|${gcc}/crtbeginS.o,${gcc}/libgcc.a,${gcc99}/crtbeginS.o"
                "libstdc++-12-dev|gcc-12|12.2.0-14+deb12u1|/usr/include/c++/12/algorithm"
                "g++-12|gcc-12|12.2.0-14+deb12u1|/usr/bin/aarch64-linux-gnu-g++-12"
                "binutils-aarch64-linux-gnu|binutils|2.40-2|/usr/bin/aarch64-linux-gnu-ld.bfd")
  string(REPLACE "|" ";" fields "${package}")
  list(POP_FRONT fields name source version files)
  string(APPEND status "Package: ${name}\nStatus: install ok installed\nMaintainer: someone\n"
         "Architecture: arm64\nMulti-Arch: same\nSource: ${source}\nVersion: ${version}\nDescription: it\n\n")
  string(REPLACE "," "\n" files "${files}")
  file(WRITE ${db}/info/${name}:arm64.list "${files}\n")
endforeach()
file(WRITE ${db}/status "${status}")

set(glibc "glibc@2.36-9+deb12u15?arch=arm64")
set(cases
  "start files and libgcc's pieces, kept|dpkg ${db},${gnu}/Scrt1.o,main.o,${gcc}/libgcc.a(lse-init.o),${gcc}/crtbeginS.o|glibc's start files@2.36-9+deb12u15?arch=arm64 libc6-dev arm64,libgcc (GCC)@12.2.0-14+deb12u1?arch=arm64 libgcc-12-dev arm64"
  "what it loads, owned before /usr was merged|dpkg ${db},${gnu}/libc.so.6,${gnu}/ld-linux-aarch64.so.1|${glibc} libc6 arm64"
  "the headers that its compile read, as that machine's|dpkg ${db},/usr/include/c++/12/algorithm|libstdc++ (GCC)@12.2.0-14+deb12u1?arch=arm64 libstdc++-12-dev arm64"
  "the compiler and the linker, after the code|dpkg ${db},compiler /usr/bin/aarch64-linux-gnu-g++-12,linker /usr/bin/aarch64-linux-gnu-ld.bfd,${gnu}/crti.o|glibc's start files@2.36-9+deb12u15?arch=arm64 libc6-dev arm64,toolchain:g++-12?arch=arm64 g++-12 arm64,toolchain:binutils-aarch64-linux-gnu?arch=arm64 binutils-aarch64-linux-gnu arm64"
  "libc_nonshared, apart from the start files|dpkg ${db},${gnu}/libc_nonshared.a(stack_chk_fail_local.oS)|glibc's libc_nonshared@2.36-9+deb12u15?arch=arm64 libc6-dev arm64"
  "a file that the machine's packages do not own|dpkg ${db},${gnu}/crtn.o|error: no Debian package owns ${gnu}/crtn.o in ${db}"
  "the stand-in's file, read in its database|dpkg ${db},${gcc99}/crtbeginS.o|libgcc (GCC)@12.2.0-14+deb12u1?arch=arm64 libgcc-12-dev arm64"
  "the stand-in's file, read as this machine's|${gcc99}/crtbeginS.o|error: no Debian package owns ${gcc99}/crtbeginS.o\n")
foreach(case IN LISTS cases)
  string(REGEX MATCH "^([^|]*)[|]([^|]*)[|](.*)$" _ "${case}")
  set(what "${CMAKE_MATCH_1}")
  string(REPLACE "," "\n" trace "${CMAKE_MATCH_2}\n")
  set(want "${CMAKE_MATCH_3}")
  file(WRITE ${WORK_DIR}/case.trace "${trace}")
  execute_process(COMMAND ${python3} ${SOURCE_DIR}/scripts/bill-of-materials components ${WORK_DIR}/case.trace
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(want MATCHES "^error: (.*)")
    expect_check("${what}" "${CMAKE_MATCH_1}" "${rc}" "${err}")
    continue()
  endif()
  expect_check("${what}" passes "${rc}" "${err}")
  set(got "")
  string(REGEX REPLACE "\n$" "" out "${out}")
  string(REPLACE ";" "," out "${out}") # in a description; a line a list item
  string(REPLACE "\n" ";" lines "${out}")
  foreach(line IN LISTS lines)
    string(JSON ref GET "${line}" bom-ref)
    string(JSON package GET "${line}" purl 2)
    string(JSON arch GET "${line}" purl 4 arch)
    list(APPEND got "${ref} ${package} ${arch}")
  endforeach()
  string(REPLACE "," ";" want "${want}")
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "${what}: it named\n${got}\nnot\n${want}")
  endif()
endforeach()
