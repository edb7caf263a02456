# SPDX-License-Identifier: MIT
# scripts/bill-of-materials check: an archive passes only when it carries
# the notice, with its text, of each third-party component that its
# binary's trace names (a library's member, a header that the compile read)
# under the licence of that code, with the header of each kept file whose
# source names a holder of its own (Zig's libc sources, here stand-ins;
# mingw-w64's, as scripts/mingw-w64-holders records them) and its licence's
# text; a trace that names code of no known component, or a holder of no
# known licence, is refused; nor may it carry the notice of code that is not
# there. Each case: a trace, the notices in the archive (as NAME=TEXT, each
# after an &), and what the check must say ("passes", or its error). A page
# shows each notice's files, one figure each, and no other.
# -D: SOURCE_DIR, WORK_DIR
include(${CMAKE_CURRENT_LIST_DIR}/../helpers.cmake)
require_python3()
file(REMOVE_RECURSE ${WORK_DIR})
set(zig ${WORK_DIR}/zig) # stands in for build/zig: the trace names its cache
set(libc ${zig}/package/lib/libc)
file(MAKE_DIRECTORY ${zig}/cache)
# Zig's libc sources, some with a header that names a holder.
set(android "/*\n * Copyright (C) 2008 The Android Open Source Project\n * All rights reserved.\n *\n * Redistributions in binary form must reproduce the above copyright\n */")
set(emscripten "/*\n * Copyright 2018 The Emscripten Authors.  All rights reserved.\n * MIT or NCSA.\n */")
foreach(source "musl/crt/crt1.c|" "musl/src/stdio/puts.c|/* puts */" "musl/src/string/memcpy.c|"
               "musl/src/string/arm/memcpy.S|${android}" "musl/src/stdio/fputs.c|/* Copyright 2020 Someone Else */"
               "wasi/libc-bottom-half/crt/crt1-command.c|" "wasi/libc-bottom-half/sources/preopens.c|"
               "wasi/emmalloc/emmalloc.c|${emscripten}")
  string(REGEX MATCH "^([^|]*)[|](.*)$" _ "${source}")
  file(WRITE ${libc}/${CMAKE_MATCH_1} "${CMAKE_MATCH_2}\nint code;\n")
endforeach()
set(musl "${zig}/cache/o/1/crt1.o|${zig}/cache/o/2/libc.a(${zig}/cache/o/3/puts.o)")
# An object's architecture is its ELF header's: Arm's memcpy.S, in place of
# memcpy.c, for an Arm object; memcpy.c for x86-64's.
set(arm_memcpy "${zig}/cache/o/2/libc.a(${zig}/cache/o/7/memcpy.o)")
set(x86_64_memcpy "${zig}/cache/o/2/libc.a(${zig}/cache/o/8/memcpy.o)")
# Writes the start of an ELF object for the machine of that number (octal).
function(elf_object file machine)
  get_filename_component(folder ${file} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  execute_process(COMMAND printf "\\177ELF\\1\\1\\1\\0\\0\\0\\0\\0\\0\\0\\0\\0\\1\\0\\${machine}\\0"
                  OUTPUT_FILE ${file} COMMAND_ERROR_IS_FATAL ANY)
endfunction()
elf_object(${zig}/cache/o/7/memcpy.o 50) # EM_ARM
elf_object(${zig}/cache/o/8/memcpy.o 76) # EM_X86_64
set(someone "${zig}/cache/o/2/libc.a(${zig}/cache/o/9/fputs.o)")
set(lib /usr/x86_64-w64-mingw32/lib)
set(mingw "${lib}/crt2u.o|${lib}/libpthread.a(libwinpthread_la-thread.o)")
set(mutex "${lib}/libpthread.a(libwinpthread_la-mutex.o)")
set(gdtoa "${lib}/libmingwex.a(lib64_libmingwex_a-gdtoa.o)")
# A libc.a of WebAssembly objects is wasi-libc, not musl.
set(wasi "${zig}/cache/o/4/crt1-command.o|${zig}/cache/o/5/libc.a(${zig}/cache/o/6/preopens.o)")
set(emmalloc "${zig}/cache/o/5/libc.a(${zig}/cache/o/10/emmalloc.o)")
foreach(object o/4/crt1-command.o o/5/libc.a o/10/emmalloc.o)
  get_filename_component(folder ${zig}/cache/${object} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  execute_process(COMMAND printf "\\0asm\\1\\0\\0\\0" OUTPUT_FILE ${zig}/cache/${object} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set(libcxx "${zig}/package/lib/libcxx/include/charconv") # a header that the compile read
set(crt "Files: mingw-w64-crt/crt/*")
set(winpthreads "Files: mingw-w64-libraries/winpthreads/*")
set(mit "Permission is hereby granted")
set(thread "mingw-w64-libraries/winpthreads/src/thread.c:\nCopyright (c) 2011-2016  mingw-w64 project")
set(ours "Copyright (c) 2011, 2014 mingw-w64 project")
set(intel "Copyright (c) 2015 Intel Corporation")
set(lucent "Copyright (C) 1998, 1999 by Lucent Technologies\nLUCENT DISCLAIMS ALL WARRANTIES")
set(cases
  "musl, with its notice|${musl}|COPYRIGHT.musl=musl|passes"
  "musl, without its notice|${musl}|LICENSE=MIT|lacks COPYRIGHT.musl"
  "musl, a notice of another|${musl}|COPYRIGHT.musl=Zig|does not hold 'musl'"
  "Arm's memcpy.S, with Android's header|${arm_memcpy}|COPYRIGHT.musl=musl ${android}|passes"
  "Arm's memcpy.S, without Android's header|${arm_memcpy}|COPYRIGHT.musl=musl|does not hold the header of src/string/arm/memcpy.S, a kept file, with 'Copyright (C) 2008 The Android Open Source Project'"
  "Arm's memcpy.S, with the header but no licence text|${arm_memcpy}|COPYRIGHT.musl=musl /*\n * Copyright (C) 2008 The Android Open Source Project\n * All rights reserved.\n */|does not hold the header"
  "x86-64's memcpy.c, which has no header|${x86_64_memcpy}|COPYRIGHT.musl=musl|passes"
  "a header of a holder of no known licence|${someone}|COPYRIGHT.musl=musl|src/stdio/fputs.c names Someone Else"
  "an object of no source in Zig's libc|${zig}/cache/o/2/libc.a(${zig}/cache/o/11/other.o)|COPYRIGHT.musl=musl|Zig's musl has no source of other"
  "winpthreads, with its notice|${mingw}|COPYRIGHT.mingw-w64=${crt} ${winpthreads} ${mit} ${thread}|passes"
  "winpthreads, a notice without its part|${mingw}|COPYRIGHT.mingw-w64=${crt} ${mit} ${thread}|does not hold '${winpthreads}'"
  "winpthreads, without its file's holder|${mingw}|COPYRIGHT.mingw-w64=${crt} ${winpthreads} ${mit}|does not hold the header of mingw-w64-libraries/winpthreads/src/thread.c"
  "winpthreads, no notice|${mingw}|LICENSE=MIT|lacks COPYRIGHT.mingw-w64"
  "winpthreads' mutex, with Intel's line|${mutex}|COPYRIGHT.mingw-w64=${winpthreads} ${mit} ${ours}\n${intel}|passes"
  "winpthreads' mutex, without Intel's line|${mutex}|COPYRIGHT.mingw-w64=${winpthreads} ${mit} ${ours}|does not hold the header of mingw-w64-libraries/winpthreads/src/mutex.c"
  "winpthreads, a member that the record lacks|${lib}/libpthread.a(libwinpthread_la-other.o)|COPYRIGHT.mingw-w64=${winpthreads}|libwinpthread_la-other.o) is not in"
  "gdtoa in the runtime, with Lucent's licence|${gdtoa}|COPYRIGHT.mingw-w64=License: Lucent ${lucent}|passes"
  "gdtoa in the runtime, a notice of ZPL alone|${gdtoa}|COPYRIGHT.mingw-w64=License: ZPL-2.1 ${lucent}|does not hold 'License: Lucent'"
  "libc++'s header code, with its notice|${libcxx}|LICENSE.libcxx=Legacy LLVM License|passes"
  "libc++'s header code, without its notice|${libcxx}|COPYRIGHT.musl=musl|lacks LICENSE.libcxx"
  "wasi-libc, with its notice|${wasi}|COPYRIGHT.wasi-libc=wasi-libc as a whole|passes"
  "wasi-libc, with musl's notice|${wasi}|COPYRIGHT.musl=musl|lacks COPYRIGHT.wasi-libc"
  "emmalloc, with its header and the MIT licence|${emmalloc}|COPYRIGHT.wasi-libc=wasi-libc as a whole ${mit} ${emscripten}|passes"
  "emmalloc, without its header|${emmalloc}|COPYRIGHT.wasi-libc=wasi-libc as a whole ${mit}|does not hold the header of emmalloc/emmalloc.c"
  "emmalloc, without the MIT licence|${emmalloc}|COPYRIGHT.wasi-libc=wasi-libc as a whole ${emscripten}|does not hold '${mit}'"
  "musl, and Zig's notice for code that is not there|${musl}|COPYRIGHT.musl=musl&LICENSE.zig=Zig|carries LICENSE.zig"
  "code of no known component|${musl}|/opt/other/libother.a(other.o)|COPYRIGHT.musl=musl|belongs to no known component"
  "the build's own code alone, which asks for no notice||LICENSE=MIT|passes"
  "the build's own code alone, and musl's notice for code that is not there||COPYRIGHT.musl=musl|carries COPYRIGHT.musl")
set(n 0)
foreach(case IN LISTS cases)
  # The trace is every field but the first and the last two.
  string(REPLACE "|" ";" fields "${case}")
  list(POP_FRONT fields what)
  list(POP_BACK fields want)
  list(POP_BACK fields notice)
  math(EXPR n "${n} + 1")
  set(dir ${WORK_DIR}/${n})
  # The toolchain's files are there, archives and their members, as a
  # link's are; what is not WebAssembly is x86-64's.
  foreach(field IN LISTS fields)
    string(REGEX MATCH "^([^(]*)(\\((.*)\\))?$" _ "${field}")
    foreach(file IN ITEMS ${CMAKE_MATCH_1} ${CMAKE_MATCH_3})
      if(file MATCHES "^${zig}/" AND NOT EXISTS ${file})
        elf_object(${file} 76)
      endif()
    endforeach()
  endforeach()
  string(REPLACE ";" "\n" trace "CMakeFiles/kestrin.dir/src/kestrin.cpp.o;${fields}")
  file(WRITE ${dir}/trace "${trace}\n")
  string(REPLACE "&" ";" notice "${notice}")
  foreach(file IN LISTS notice)
    string(REGEX MATCH "^([^=]+)=(.*)$" _ "${file}")
    file(WRITE ${dir}/kestrin-1-test/${CMAKE_MATCH_1} "${CMAKE_MATCH_2}\n")
  endforeach()
  file(WRITE ${dir}/kestrin-1-test/kestrin "a binary\n")
  # Both kinds of archive that the release makes.
  foreach(kind "zip|cf|zip" "tar.gz|czf|gnutar")
    string(REPLACE "|" ";" kind "${kind}")
    list(POP_FRONT kind suffix flags format)
    set(archive ${dir}/kestrin-1-test.${suffix})
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar ${flags} ${archive} --format=${format} kestrin-1-test
                    WORKING_DIRECTORY ${dir} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ZIG=${zig} ${python3} ${SOURCE_DIR}/scripts/bill-of-materials
                            check ${dir}/trace ${archive} RESULT_VARIABLE rc ERROR_VARIABLE err)
    expect_check("${what}, ${suffix}" "${want}" "${rc}" "${err}")
  endforeach()
endforeach()

# A page: Kestrin's licence and musl's, as the page's notices are written,
# and then Zig's too, for code that the trace does not name.
string(REPLACE "|" "\n" trace "${musl}")
file(WRITE ${WORK_DIR}/page/trace "${trace}\n")
file(WRITE ${zig}/package/lib/libc/musl/COPYRIGHT "musl as a whole <MIT>\n")
file(READ ${SOURCE_DIR}/LICENSE licence)
set(page "<script>var module = \"AGFzbQEAAAA=\";</script>\n<figure><figcaption>Kestrin</figcaption><pre>${licence}</pre></figure>
<figure><figcaption>musl</figcaption><pre>musl as a whole &lt;MIT&gt;\n</pre></figure>\n")
set(zig_notice "<figure><figcaption>Zig's runtime</figcaption><pre>Copyright (c) Zig contributors</pre></figure>\n")
foreach(case "musl's|${page}|passes" "musl's and Zig's|${page}${zig_notice}|shows the notice of Zig's runtime")
  string(REGEX MATCH "^([^|]*)[|](.*)[|]([^|]*)$" _ "${case}")
  set(what "${CMAKE_MATCH_1}")
  set(want "${CMAKE_MATCH_3}")
  file(WRITE ${WORK_DIR}/page/kestrin-1.html "${CMAKE_MATCH_2}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ZIG=${zig} ${python3} ${SOURCE_DIR}/scripts/bill-of-materials
                          check ${WORK_DIR}/page/trace ${WORK_DIR}/page/kestrin-1.html RESULT_VARIABLE rc ERROR_VARIABLE err)
  expect_check("a page that shows ${what} notices" "${want}" "${rc}" "${err}")
endforeach()
