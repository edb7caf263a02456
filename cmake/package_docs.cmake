# SPDX-License-Identifier: MIT
# The files of the packages that are made rather than kept, in the build
# folder: kestrin.1.gz, changelog.gz and copyright. The two gzipped files
# carry no name or time in their header (gzip -n).
find_program(KESTRIN_GZIP gzip REQUIRED)
function(kestrin_gzip file)
  execute_process(COMMAND ${KESTRIN_GZIP} -9nc ${file} OUTPUT_FILE ${file}.gz COMMAND_ERROR_IS_FATAL ANY)
endfunction()

kestrin_gzip(${PROJECT_BINARY_DIR}/kestrin.1)

# CHANGELOG.md's released entries as a Debian changelog.
include(${CMAKE_CURRENT_LIST_DIR}/debian_changelog.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
kestrin_debian_changelog(${PROJECT_SOURCE_DIR}/CHANGELOG.md "${CPACK_PACKAGE_CONTACT}" changelog)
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
