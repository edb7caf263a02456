# SPDX-License-Identifier: MIT
# scripts/bill-of-materials holders holds the record of mingw-w64's kept
# files (scripts/mingw-w64-holders) to their sources: each case, a tree of
# them, and what the check must say ("passes", or its error).
# -D: SOURCE_DIR, WORK_DIR
include(${CMAKE_CURRENT_LIST_DIR}/../helpers.cmake)
require_python3()
file(REMOVE_RECURSE ${WORK_DIR})

# The record of mingw-w64's kept files, against a tree of their sources:
# one whose headers have the recorded copyright lines; one where mutex.c
# lacks Intel's; one without it.
set(tree ${WORK_DIR}/mingw-w64)
file(STRINGS ${SOURCE_DIR}/scripts/mingw-w64-holders record REGEX "^[^#]")
foreach(line IN LISTS record)
  string(REPLACE "\t" ";" fields "${line}")
  list(POP_FRONT fields _ source)
  list(JOIN fields "\n   " lines)
  file(WRITE ${tree}/${source} "/*\n   ${lines}\n*/\nint code;\n")
endforeach()
set(mutex ${tree}/mingw-w64-libraries/winpthreads/src/mutex.c)
file(READ ${mutex} header)
string(REPLACE "\n   Copyright (c) 2015 Intel Corporation" "" without_intel "${header}")
foreach(case "true to its sources|${header}|passes"
             "a header that has another holder|${without_intel}|gives mingw-w64-libraries/winpthreads/src/mutex.c the copyright lines"
             "a source that is not there||mingw-w64-libraries/winpthreads/src/mutex.c, which is not in")
  string(REGEX MATCH "^([^|]*)[|](.*)[|]([^|]*)$" _ "${case}")
  set(what "${CMAKE_MATCH_1}")
  set(want "${CMAKE_MATCH_3}")
  if(CMAKE_MATCH_2 STREQUAL "")
    file(REMOVE ${mutex})
  else()
    file(WRITE ${mutex} "${CMAKE_MATCH_2}")
  endif()
  execute_process(COMMAND ${python3} ${SOURCE_DIR}/scripts/bill-of-materials holders ${tree}
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  expect_check("the record of mingw-w64's kept files, ${what}" "${want}" "${rc}" "${err}")
endforeach()
