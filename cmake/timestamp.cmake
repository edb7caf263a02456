# SPDX-License-Identifier: MIT
# The one timestamp, Debian's: SOURCE_DATE_EPOCH, else midnight UTC of the latest release
# in CHANGELOG.md. Gives KESTRIN_RELEASE_DATE, and release.env, which scripts and tests read.
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md releases REGEX "^## \\[[^]]+\\] - ")
if(NOT releases MATCHES "^## \\[[^]]+\\] - (([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9]))")
  message(FATAL_ERROR "CHANGELOG.md has no release: no line '## [VERSION] - YYYY-MM-DD'")
endif()
set(KESTRIN_RELEASE_DATE ${CMAKE_MATCH_1})
set(KESTRIN_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(KESTRIN_SOURCE_DATE_EPOCH STREQUAL "")
  # Days since 1970-01-01 by the Julian day number, whose years begin in March.
  math(EXPR march "(14 - ${CMAKE_MATCH_3}) / 12") # 1 in January and February
  math(EXPR y "${CMAKE_MATCH_2} + 4800 - ${march}")
  math(EXPR m "${CMAKE_MATCH_3} + 12 * ${march} - 3")
  math(EXPR KESTRIN_SOURCE_DATE_EPOCH "86400 * (${CMAKE_MATCH_4} + (153 * ${m} + 2) / 5 + 365 * ${y} + ${y} / 4
                                       - ${y} / 100 + ${y} / 400 - 32045 - 2440588)")
endif()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/release.env @ONLY
     CONTENT "KESTRIN_VERSION=@PROJECT_VERSION@\nSOURCE_DATE_EPOCH=@KESTRIN_SOURCE_DATE_EPOCH@\n")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
