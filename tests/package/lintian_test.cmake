# SPDX-License-Identifier: MIT
# lintian passes both .deb files that the package_DEB test made, with no
# error and no warning. -D: PACKAGES_DIR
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
execute_process(COMMAND ${lintian} --fail-on error,warning --display-level ">=warning" ${debs}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lintian (${rc}) on ${debs}:\n${out}${err}")
endif()
