# SPDX-License-Identifier: MIT
# The installed documents, made at configure time: the manual page
# KESTRIN_MAN_PAGE and Debian's copyright and changelog, KESTRIN_DOCS;
# gzipped as gzip -9n would, but the copyright. Given KESTRIN_MAINTAINER.
include(${CMAKE_CURRENT_LIST_DIR}/timestamp.cmake)

function(kestrin_gzip file) # libarchive stamps the gzip header with SOURCE_DATE_EPOCH
  set(ENV{SOURCE_DATE_EPOCH} 0)
  file(ARCHIVE_CREATE OUTPUT ${file}.gz PATHS ${file} FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9)
  set(ENV{SOURCE_DATE_EPOCH} ${KESTRIN_SOURCE_DATE_EPOCH})
endfunction()

set(KESTRIN_MAN_PAGE ${PROJECT_BINARY_DIR}/kestrin.1)
configure_file(${PROJECT_SOURCE_DIR}/man/kestrin.1.in ${KESTRIN_MAN_PAGE} @ONLY)
kestrin_gzip(${KESTRIN_MAN_PAGE})

file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
  message(FATAL_ERROR "LICENSE has no line 'Copyright (c) ...' followed by the terms")
endif()
string(REPLACE "\n\n" "\n.\n" terms "${CMAKE_MATCH_2}") # Debian's copyright format 1.0
string(REPLACE "\n" "\n " terms " ${terms}")
file(WRITE ${PROJECT_BINARY_DIR}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\nUpstream-Name: kestrin\n"
     "Upstream-Contact: ${KESTRIN_MAINTAINER}\n\nFiles: *\nCopyright: ${CMAKE_MATCH_1}\nLicense: Expat\n"
     "Comment: Expat is Debian's name for the MIT licence.\n\nLicense: Expat\n${terms}\n")

# Each release in CHANGELOG.md, "## [VERSION] - YYYY-MM-DD" and its "- "
# items, is an entry of that day; other headings, [Unreleased] too, are not.
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md lines)
set(changelog "")
set(trailer "") # the closing line of the release being read, if any
foreach(line IN LISTS lines)
  if(line MATCHES "^## \\[([^]]+)\\] - ([0-9-]+)$")
    string(APPEND changelog "${trailer}kestrin (${CMAKE_MATCH_1}) unstable; urgency=medium\n\n")
    kestrin_midnight_utc(${CMAKE_MATCH_2} "%a, %d %b %Y %H:%M:%S +0000" date)
    set(trailer "\n -- ${KESTRIN_MAINTAINER}  ${date}\n\n")
  elseif(line MATCHES "^## ")
    string(APPEND changelog "${trailer}")
    set(trailer "")
  elseif(NOT trailer STREQUAL "" AND line MATCHES "^(- |  )(.+)$")
    string(REPLACE "- " "* " indent "${CMAKE_MATCH_1}")
    string(APPEND changelog "  ${indent}${CMAKE_MATCH_2}\n")
  endif()
endforeach()
string(REGEX REPLACE "\n+$" "\n" changelog "${changelog}${trailer}")
file(WRITE ${PROJECT_BINARY_DIR}/changelog "${changelog}")
kestrin_gzip(${PROJECT_BINARY_DIR}/changelog)
set(KESTRIN_DOCS ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz)
