# SPDX-License-Identifier: MIT
# The one timestamp, Debian's: SOURCE_DATE_EPOCH, else midnight UTC of the
# latest release in CHANGELOG.md. Gives KESTRIN_RELEASE_DATE,
# KESTRIN_SOURCE_DATE_EPOCH and kestrin_midnight_utc(), and exports the
# timestamp to the rest of configure, as string(TIMESTAMP) wants it.
include_guard(GLOBAL)

# Midnight UTC of a YYYY-MM-DD date in string(TIMESTAMP)'s `format`, by the
# Julian day number, whose years begin in March.
function(kestrin_midnight_utc date format out)
  if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "'${date}' is no date of the form YYYY-MM-DD")
  endif()
  math(EXPR march "(14 - ${CMAKE_MATCH_2}) / 12") # 1 in January and February
  math(EXPR y "${CMAKE_MATCH_1} + 4800 - ${march}")
  math(EXPR m "${CMAKE_MATCH_2} + 12 * ${march} - 3")
  math(EXPR seconds "86400 * (${CMAKE_MATCH_3} + (153 * ${m} + 2) / 5 + 365 * ${y} + ${y} / 4 - ${y} / 100
                              + ${y} / 400 - 32045 - 2440588)") # the Julian day of 1970-01-01
  set(ENV{SOURCE_DATE_EPOCH} ${seconds})
  string(TIMESTAMP text "${format}" UTC)
  set(ENV{SOURCE_DATE_EPOCH} ${KESTRIN_SOURCE_DATE_EPOCH})
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md releases REGEX "^## \\[[^]]+\\] - ")
if(NOT releases MATCHES "^## \\[[^]]+\\] - ([0-9-]+)")
  message(FATAL_ERROR "CHANGELOG.md has no release: no line '## [VERSION] - YYYY-MM-DD'")
endif()
set(KESTRIN_RELEASE_DATE ${CMAKE_MATCH_1})
set(KESTRIN_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(KESTRIN_SOURCE_DATE_EPOCH STREQUAL "")
  kestrin_midnight_utc(${KESTRIN_RELEASE_DATE} "%s" KESTRIN_SOURCE_DATE_EPOCH)
endif()
set(ENV{SOURCE_DATE_EPOCH} ${KESTRIN_SOURCE_DATE_EPOCH})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
