# SPDX-License-Identifier: MIT
# scripts/debian-arch refuses at once, before any machine is made, an
# architecture that is no row of scripts/architectures, naming it and the
# rows, and a command line of other than three arguments with its usage.
# Each case: the arguments, and what it must say on standard error.
# -D: SOURCE_DIR, WORK_DIR
include(${CMAKE_CURRENT_LIST_DIR}/../helpers.cmake)
file(STRINGS ${SOURCE_DIR}/scripts/architectures rows REGEX "^[^#]")
list(TRANSFORM rows REPLACE "[ \t].*" "")
list(JOIN rows " " known)
foreach(case "sparc64 source out|debian-arch: sparc64 is no architecture of scripts/architectures: ${known}\n"
             "amd source out|debian-arch: amd is no architecture of scripts/architectures: ${known}\n"
             "amd64 source|usage: scripts/debian-arch ARCH SOURCE OUT\n")
  string(REGEX MATCH "^([^|]*)[|](.*)$" _ "${case}")
  separate_arguments(arguments UNIX_COMMAND "${CMAKE_MATCH_1}")
  set(want "${CMAKE_MATCH_2}")
  execute_process(COMMAND bash ${SOURCE_DIR}/scripts/debian-arch ${arguments} RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR NOT err STREQUAL want OR NOT out STREQUAL "")
    message(FATAL_ERROR "debian-arch ${CMAKE_MATCH_1} said (${rc}) '${out}${err}', not '${want}'")
  endif()
endforeach()
