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

# So is the CMake minimum: cmake_minimum_required's, which the README states
# and debian/control's Build-Depends asks for.
file(STRINGS ${SOURCE_DIR}/CMakeLists.txt required REGEX "^cmake_minimum_required\\(VERSION ")
string(REGEX REPLACE ".*VERSION ([0-9.]+).*" "\\1" minimum "${required}")
file(READ ${SOURCE_DIR}/README.md readme)
file(READ ${SOURCE_DIR}/debian/control control)
if(NOT readme MATCHES "CMake ${minimum}[ \n]+or later" OR NOT control MATCHES "cmake \\(>= ${minimum}\\)")
  message(FATAL_ERROR "cmake_minimum_required asks for ${minimum}: the README must say 'CMake ${minimum} or later' "
                      "and debian/control 'cmake (>= ${minimum})'")
endif()
