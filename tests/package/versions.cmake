# SPDX-License-Identifier: MIT
# The version is written in project(VERSION) and repeated in one place only,
# the newest entry of debian/changelog. -D: SOURCE_DIR, VERSION
file(STRINGS ${SOURCE_DIR}/debian/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^kestrin \\(([^)]+)\\) ")
  message(FATAL_ERROR "debian/changelog begins with '${newest}', not 'kestrin (VERSION) ...'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "debian/changelog's newest entry is ${CMAKE_MATCH_1}, but project(VERSION) is ${VERSION}: "
                      "add an entry for it with dch -v ${VERSION}")
endif()
