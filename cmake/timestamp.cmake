# SPDX-License-Identifier: MIT
# The build's one timestamp, so that the same commit gives the same bytes
# whenever and wherever it is built. KESTRIN_SOURCE_DATE_EPOCH is, in seconds
# since 1970 (UTC): SOURCE_DATE_EPOCH when it is set; otherwise the time of the
# last commit, in a git checkout of this tree; otherwise KESTRIN_RELEASE_DATE.

include(${CMAKE_CURRENT_LIST_DIR}/dates.cmake)

if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a count of seconds: '$ENV{SOURCE_DATE_EPOCH}'")
  endif()
  set(KESTRIN_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
  set(source "SOURCE_DATE_EPOCH")
else()
  find_package(Git QUIET)
  if(Git_FOUND)
    # Only this tree's own history counts, not that of a checkout around it.
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE top RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    file(REAL_PATH "${PROJECT_SOURCE_DIR}" here)
    if(rc EQUAL 0 AND NOT top STREQUAL "")
      file(REAL_PATH "${top}" top)
    endif()
    if(rc EQUAL 0 AND top STREQUAL here)
      execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                      OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      # A new commit changes the timestamp: configure again when HEAD moves.
      execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                      OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(EXISTS "${git_dir}/logs/HEAD")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_dir}/logs/HEAD")
      endif()
    endif()
  endif()
  if(commit_time MATCHES "^[0-9]+$")
    set(KESTRIN_SOURCE_DATE_EPOCH ${commit_time})
    set(source "the last commit")
  else()
    kestrin_epoch_of_date(${KESTRIN_RELEASE_DATE} KESTRIN_SOURCE_DATE_EPOCH)
    set(source "the release date")
  endif()
endif()
kestrin_format_epoch(${KESTRIN_SOURCE_DATE_EPOCH} "%Y-%m-%d" KESTRIN_SOURCE_DATE)
message(STATUS "Timestamp: ${KESTRIN_SOURCE_DATE} (${KESTRIN_SOURCE_DATE_EPOCH}), from ${source}")
# For the release script, which stamps its archives with the same time.
file(WRITE ${PROJECT_BINARY_DIR}/source-date-epoch "${KESTRIN_SOURCE_DATE_EPOCH}\n")
