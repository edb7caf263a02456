# SPDX-License-Identifier: MIT
# KESTRIN_SOURCE_DATE_EPOCH, the one time stamped on all that the build and
# its packages make, so that the same sources give the same bytes whenever
# they are built: SOURCE_DATE_EPOCH where it is set; else the time of the
# last commit, in a git checkout of this tree (not of one around it); else
# the date of the latest release in CHANGELOG.md, which a source archive has.
set(KESTRIN_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(KESTRIN_SOURCE_DATE_EPOCH STREQUAL "")
  execute_process(COMMAND git rev-parse --show-prefix --absolute-git-dir WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE where OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(rc EQUAL 0 AND where MATCHES "^\n(.*)$") # no prefix: the top of the checkout
    # A new commit is a new timestamp: configure again when HEAD moves.
    if(EXISTS ${CMAKE_MATCH_1}/logs/HEAD)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_MATCH_1}/logs/HEAD)
    endif()
    execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE KESTRIN_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(KESTRIN_SOURCE_DATE_EPOCH STREQUAL "") # no checkout, or one with no commit yet
    kestrin_format_date(${KESTRIN_RELEASE_DATE} "%s" KESTRIN_SOURCE_DATE_EPOCH)
  endif()
endif()
message(STATUS "Timestamp: ${KESTRIN_SOURCE_DATE_EPOCH}")
# For the release script, which stamps its archives with the same time.
file(WRITE ${PROJECT_BINARY_DIR}/source-date-epoch "${KESTRIN_SOURCE_DATE_EPOCH}\n")
