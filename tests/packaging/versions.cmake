# SPDX-License-Identifier: MIT
# What must be written in more than one place stays the same in each: the
# version, the CMake minimum, the reports that the as-installed test
# carries and the release's architectures. -D: SOURCE_DIR, VERSION
cmake_minimum_required(VERSION 3.25)

# The version is written in project(VERSION) and repeated in one place only,
# the newest entry of debian/changelog. Between releases, while CHANGELOG.md
# has entries under [Unreleased], that entry is the snapshot VERSION+dev,
# UNRELEASED, so that its packages sort above the release's and below the
# next one's; the tool still gives the release's version.
file(STRINGS ${SOURCE_DIR}/debian/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^kestrin \\(([^)]+)\\) ([A-Za-z-]+)")
  message(FATAL_ERROR "debian/changelog begins with '${newest}', not 'kestrin (VERSION) DISTRIBUTION; ...'")
endif()
set(debian "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
execute_process(COMMAND sh ${SOURCE_DIR}/scripts/release-facts unreleased OUTPUT_VARIABLE unreleased
                COMMAND_ERROR_IS_FATAL ANY)
if(NOT unreleased STREQUAL "")
  set(want "${VERSION}+dev UNRELEASED")
  set(how "dch -v ${VERSION}+dev -D UNRELEASED adds it")
else()
  set(want "${VERSION} unstable")
  set(how "scripts/release-commit ${VERSION} makes it, on a release")
endif()
if(NOT debian STREQUAL want)
  message(FATAL_ERROR "debian/changelog's newest entry is ${debian}, but project(VERSION) is ${VERSION} and "
                      "CHANGELOG.md says it must be ${want}: ${how}")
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

# The expected reports of the sample and of a header with no zero byte are
# kept twice: in tests/golden and in the as-installed test, which may use no
# file of the sources, each between the lines <<'NAME' and NAME.
file(READ ${SOURCE_DIR}/debian/tests/kestrin installed_test)
foreach(carried "sample|REPORT" "every_byte|EVERY_BYTE")
  string(REPLACE "|" ";" carried "${carried}")
  list(GET carried 0 golden)
  list(GET carried 1 delimiter)
  file(READ ${SOURCE_DIR}/tests/golden/${golden}.txt want)
  string(FIND "${installed_test}" "<<'${delimiter}'\n" start)
  string(FIND "${installed_test}" "\n${delimiter}\n" end)
  if(start EQUAL -1 OR end EQUAL -1)
    message(FATAL_ERROR "debian/tests/kestrin carries no report between <<'${delimiter}' and ${delimiter}")
  endif()
  string(LENGTH "<<'${delimiter}'\n" skip)
  math(EXPR start "${start} + ${skip}")
  math(EXPR length "${end} - ${start}")
  string(SUBSTRING "${installed_test}" ${start} ${length} got)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "debian/tests/kestrin's report ${delimiter} differs from tests/golden/${golden}.txt:\n${got}")
  endif()
endforeach()

# So are the release's architectures, a row each in scripts/architectures:
# the README's Download table names each one's static archive and Debian
# package, and no other's.
file(STRINGS ${SOURCE_DIR}/scripts/architectures rows REGEX "^[^#]")
set(archives "")
foreach(row IN LISTS rows)
  string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
  list(GET fields 0 debian)
  list(GET fields 2 archive)
  list(APPEND archives ${archive})
  if(NOT readme MATCHES "`kestrin-VERSION-${archive}-linux[.]tar[.]gz`" OR NOT readme MATCHES "ARCH [^|\n]*`${debian}`")
    message(FATAL_ERROR "the README's Download table must name kestrin-VERSION-${archive}-linux.tar.gz and "
                        "${debian} among the ARCHes of the packages, as scripts/architectures has them")
  endif()
endforeach()
string(REGEX MATCHALL "`kestrin-VERSION-[^`-]+-linux[.]tar[.]gz`" named "${readme}")
foreach(name IN LISTS named)
  string(REGEX REPLACE "^`kestrin-VERSION-([^`-]+)-linux.*" "\\1" archive "${name}")
  if(NOT archive IN_LIST archives)
    message(FATAL_ERROR "the README names ${name}, of no architecture of scripts/architectures")
  endif()
endforeach()
