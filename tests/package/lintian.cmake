# SPDX-License-Identifier: MIT
# lintian finds nothing to say of the source and binary packages that the
# debian_packages test made, at any level: no error, warning, info,
# pedantic or experimental tag; but for a snapshot between releases, whose
# UNRELEASED distribution says that it is for no upload, unreleased-changes.
# -D: PACKAGES_DIR, SOURCE_DIR
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)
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
set(suppressed "")
execute_process(COMMAND dpkg-parsechangelog -l ${SOURCE_DIR}/debian/changelog -S Distribution
                OUTPUT_VARIABLE distribution OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(distribution STREQUAL "UNRELEASED")
  set(suppressed --suppress-tags unreleased-changes)
endif()
execute_process(COMMAND ${lintian} -EvIL +pedantic ${suppressed} ${changes} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX REPLACE "(^|\n)N: [^\n]*" "" tags "${out}")
string(STRIP "${tags}" tags)
if(NOT rc EQUAL 0 OR NOT tags STREQUAL "")
  message(FATAL_ERROR "lintian -EvIL +pedantic ${suppressed} (${rc}) on ${changes}:\n${out}${err}")
endif()
