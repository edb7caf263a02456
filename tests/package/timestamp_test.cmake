# SPDX-License-Identifier: MIT
# Where the build's timestamp comes from, in a copy of the sources that is no
# git checkout of its own (it lies inside one here): SOURCE_DATE_EPOCH when it
# is set, else the release date kept beside the version. -D: SOURCE_DIR, WORK_DIR
include(${CMAKE_CURRENT_LIST_DIR}/consume.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/dates.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
copy_sources(${WORK_DIR}/tree FALSE)

file(STRINGS ${SOURCE_DIR}/CMakeLists.txt release REGEX "^set\\(KESTRIN_RELEASE_DATE ")
string(REGEX REPLACE ".* ([0-9-]+)\\)$" "\\1" release "${release}")
kestrin_epoch_of_date(${release} release_epoch)

foreach(case "--unset=SOURCE_DATE_EPOCH|${release_epoch}" "SOURCE_DATE_EPOCH=1234567890|1234567890")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 setting)
  list(GET case 1 want)
  run(${CMAKE_COMMAND} -E env ${setting} ${CMAKE_COMMAND} -S ${WORK_DIR}/tree -B ${WORK_DIR}/build
      -DBUILD_TESTING=OFF)
  file(STRINGS ${WORK_DIR}/build/source-date-epoch epoch)
  if(NOT epoch STREQUAL want)
    message(FATAL_ERROR "with ${setting}, the timestamp is ${epoch}, not ${want}:\n${out}")
  endif()
endforeach()
