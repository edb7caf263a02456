# SPDX-License-Identifier: MIT
# lintian finds nothing to say of the source and binary packages that the
# debian_packages test made, at any level: no error, warning, info,
# pedantic or experimental tag, a snapshot between releases too.
# -D: PACKAGES_DIR
include(${CMAKE_CURRENT_LIST_DIR}/../helpers.cmake)
find_program(lintian lintian)
if(NOT lintian)
  skipped("lintian is absent (Debian: apt-get install lintian)")
  return()
endif()
file(GLOB changes ${PACKAGES_DIR}/*.changes)
if(changes STREQUAL "")
  skipped("debian_packages made no packages in ${PACKAGES_DIR}, since it was skipped")
  return()
endif()
execute_process(COMMAND ${lintian} -EvIL +pedantic ${changes} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX REPLACE "(^|\n)N: [^\n]*" "" tags "${out}")
string(STRIP "${tags}" tags)
if(NOT rc EQUAL 0 OR NOT tags STREQUAL "")
  message(FATAL_ERROR "lintian -EvIL +pedantic (${rc}) on ${changes}:\n${out}${err}")
endif()
