# SPDX-License-Identifier: MIT
# The build's one timestamp, by Debian's rule: SOURCE_DATE_EPOCH where it is
# set, else midnight UTC of the latest release in CHANGELOG.md (its first
# "## [VERSION] - YYYY-MM-DD"). Gives KESTRIN_RELEASE_DATE,
# KESTRIN_SOURCE_DATE_EPOCH and kestrin_midnight_utc(), and exports the
# timestamp as SOURCE_DATE_EPOCH to the rest of configure and what it runs:
# string(TIMESTAMP) and file(ARCHIVE_CREATE) take no other time.
include_guard(GLOBAL)

# Midnight UTC of a YYYY-MM-DD date, in string(TIMESTAMP)'s `format` ("%s":
# seconds since 1970). The day is counted from 1 March of year 0, so that a
# leap day ends the year (days_from_civil).
function(kestrin_midnight_utc date format out)
  if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "'${date}' is no date of the form YYYY-MM-DD")
  endif()
  set(year ${CMAKE_MATCH_1})
  set(month ${CMAKE_MATCH_2})
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR month "${month} + 12")
  endif()
  math(EXPR seconds "86400 * (${year} * 365 + ${year} / 4 - ${year} / 100 + ${year} / 400
                     + (153 * (${month} - 3) + 2) / 5 + ${CMAKE_MATCH_3} - 719469)")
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
