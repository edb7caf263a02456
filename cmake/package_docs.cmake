# SPDX-License-Identifier: MIT
# The files of the packages that are made rather than kept, in the build
# folder: kestrin.1.gz, changelog.gz and copyright. The two gzipped files
# carry no name or time in their header (gzip -n).
find_program(KESTRIN_GZIP gzip REQUIRED)
function(kestrin_gzip file)
  execute_process(COMMAND ${KESTRIN_GZIP} -9nc ${file} OUTPUT_FILE ${file}.gz COMMAND_ERROR_IS_FATAL ANY)
endfunction()

kestrin_gzip(${PROJECT_BINARY_DIR}/kestrin.1)

# CHANGELOG.md's released entries as a Debian changelog (deb-changelog(5)):
# "## [VERSION] - DATE" starts an entry, "- " an item, two blanks go on with it.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md lines)
set(changelog "")
set(trailer "") # the closing line of the entry being read, if any
foreach(line IN LISTS lines)
  if(line MATCHES "^## \\[([^]]+)\\] - ([0-9-]+)$")
    kestrin_epoch_of_date(${CMAKE_MATCH_2} released)
    string(APPEND changelog "${trailer}kestrin (${CMAKE_MATCH_1}) unstable; urgency=medium\n\n")
    kestrin_format_epoch(${released} "%a, %d %b %Y %H:%M:%S +0000" date)
    set(trailer "\n -- ${CPACK_PACKAGE_CONTACT}  ${date}\n\n")
  elseif(line MATCHES "^## ")
    string(APPEND changelog "${trailer}") # [Unreleased] is no entry
    set(trailer "")
  elseif(NOT trailer STREQUAL "" AND line MATCHES "^- (.*)$")
    string(APPEND changelog "  * ${CMAKE_MATCH_1}\n")
  elseif(NOT trailer STREQUAL "" AND line MATCHES "^  (.+)$")
    string(APPEND changelog "    ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
string(REGEX REPLACE "\n+$" "\n" changelog "${changelog}${trailer}")
file(WRITE ${PROJECT_BINARY_DIR}/changelog "${changelog}")
kestrin_gzip(${PROJECT_BINARY_DIR}/changelog)

# LICENSE in Debian's machine-readable copyright format 1.0, its terms
# indented and each empty line a lone dot.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
  message(FATAL_ERROR "LICENSE has no line 'Copyright (c) ...' followed by the terms")
endif()
set(holders "${CMAKE_MATCH_1}")
string(REPLACE "\n\n" "\n.\n" terms "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " terms " ${terms}")
file(WRITE ${PROJECT_BINARY_DIR}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: kestrin\n"
     "Upstream-Contact: ${CPACK_PACKAGE_CONTACT}\n\n"
     "Files: *\n"
     "Copyright: ${holders}\n"
     "License: Expat\n"
     "Comment: Expat is Debian's name for the MIT licence.\n\n"
     "License: Expat\n${terms}\n")
