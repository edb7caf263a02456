# SPDX-License-Identifier: MIT
# lintian finds nothing to say of the two .deb files that the package_DEB
# test made, at any level: no error, warning, info, pedantic or experimental
# tag. -D: PACKAGES_DIR
find_program(lintian lintian)
if(NOT lintian)
  message("SKIPPED: lintian is absent (Debian: apt-get install lintian)")
  return()
endif()
file(GLOB debs ${PACKAGES_DIR}/*.deb)
list(LENGTH debs count)
if(count EQUAL 0 AND NOT EXISTS ${PACKAGES_DIR})
  message("SKIPPED: package_DEB made no packages in ${PACKAGES_DIR}, since it was skipped")
  return()
endif()
if(NOT count EQUAL 2)
  message(FATAL_ERROR "expected the two packages in ${PACKAGES_DIR}, found: ${debs}")
endif()
execute_process(COMMAND ${lintian} -i -I -E --pedantic ${debs} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "lintian -i -I -E --pedantic (${rc}) on ${debs}:\n${out}${err}")
endif()
