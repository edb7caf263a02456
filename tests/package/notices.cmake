# SPDX-License-Identifier: MIT
# scripts/bill-of-materials check: an archive passes only when it carries
# the notice, with its text, of each third-party component that its
# binary's trace names (a library's member, a header that the compile read)
# under the licence of that code, and a trace that names code of no known
# component is refused; nor may it carry the notice of code that is not
# there. Each case: a trace, the notices in the archive (as NAME=TEXT, each
# after an &), and what the check must say ("passes", or its error). A page
# shows each notice's files, one figure each, and no other. -D: SOURCE_DIR,
# WORK_DIR
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)
require_python3()
file(REMOVE_RECURSE ${WORK_DIR})
set(zig ${WORK_DIR}/zig) # stands in for build/zig: the trace names its cache
file(MAKE_DIRECTORY ${zig}/cache)
set(musl "${zig}/cache/o/1/crt1.o|${zig}/cache/o/2/libc.a(${zig}/cache/o/3/puts.o)")
set(mingw "/usr/x86_64-w64-mingw32/lib/crt2u.o|/usr/x86_64-w64-mingw32/lib/libpthread.a(thread.o)")
set(gdtoa "/usr/x86_64-w64-mingw32/lib/libmingwex.a(lib64_libmingwex_a-gdtoa.o)")
# A libc.a of WebAssembly objects is wasi-libc, not musl.
set(wasi "${zig}/cache/o/4/crt1-command.o|${zig}/cache/o/5/libc.a(${zig}/cache/o/6/preopens.o)")
foreach(object o/4/crt1-command.o o/5/libc.a)
  file(MAKE_DIRECTORY ${zig}/cache/o/4 ${zig}/cache/o/5)
  execute_process(COMMAND printf "\\0asm\\1\\0\\0\\0" OUTPUT_FILE ${zig}/cache/${object} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set(libcxx "${zig}/package/lib/libcxx/include/charconv") # a header that the compile read
set(crt "Files: mingw-w64-crt/crt/*")
set(winpthreads "Files: mingw-w64-libraries/winpthreads/*")
set(cases
  "musl, with its notice|${musl}|COPYRIGHT.musl=musl|passes"
  "musl, without its notice|${musl}|LICENSE=MIT|lacks COPYRIGHT.musl"
  "musl, a notice of another|${musl}|COPYRIGHT.musl=Zig|does not hold 'musl'"
  "winpthreads, with its notice|${mingw}|COPYRIGHT.mingw-w64=${crt} ${winpthreads}|passes"
  "winpthreads, a notice without its part|${mingw}|COPYRIGHT.mingw-w64=${crt}|does not hold '${winpthreads}'"
  "winpthreads, no notice|${mingw}|LICENSE=MIT|lacks COPYRIGHT.mingw-w64"
  "gdtoa in the runtime, with Lucent's licence|${gdtoa}|COPYRIGHT.mingw-w64=License: Lucent|passes"
  "gdtoa in the runtime, a notice of ZPL alone|${gdtoa}|COPYRIGHT.mingw-w64=License: ZPL-2.1|does not hold 'License: Lucent'"
  "libc++'s header code, with its notice|${libcxx}|LICENSE.libcxx=Legacy LLVM License|passes"
  "libc++'s header code, without its notice|${libcxx}|COPYRIGHT.musl=musl|lacks LICENSE.libcxx"
  "wasi-libc, with its notice|${wasi}|COPYRIGHT.wasi-libc=wasi-libc as a whole|passes"
  "wasi-libc, with musl's notice|${wasi}|COPYRIGHT.musl=musl|lacks COPYRIGHT.wasi-libc"
  "musl, and Zig's notice for code that is not there|${musl}|COPYRIGHT.musl=musl&LICENSE.zig=Zig|carries LICENSE.zig"
  "code of no known component|${musl}|/opt/other/libother.a(other.o)|COPYRIGHT.musl=musl|belongs to no known component")
set(n 0)
foreach(case IN LISTS cases)
  # The trace is every field but the first and the last two.
  string(REPLACE "|" ";" fields "${case}")
  list(POP_FRONT fields what)
  list(POP_BACK fields want)
  list(POP_BACK fields notice)
  math(EXPR n "${n} + 1")
  set(dir ${WORK_DIR}/${n})
  # The toolchain's files are there, as a link's are, and hold no WebAssembly.
  foreach(field IN LISTS fields)
    string(REGEX REPLACE "\\(.*\\)$" "" file "${field}")
    if(file MATCHES "^${zig}/" AND NOT EXISTS ${file})
      file(WRITE ${file} "ELF")
    endif()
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
