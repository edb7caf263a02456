# SPDX-License-Identifier: MIT
# Where the build's timestamp comes from, in a copy of the sources that is no
# git checkout of its own (it lies inside one here): SOURCE_DATE_EPOCH when it
# is set, else midnight UTC of the latest release in CHANGELOG.md.
# -D: SOURCE_DIR, WORK_DIR
include(${CMAKE_CURRENT_LIST_DIR}/consume.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
copy_sources(${WORK_DIR}/tree FALSE)

file(STRINGS ${SOURCE_DIR}/CHANGELOG.md releases REGEX "^## \\[[^]]+\\] - ")
list(GET releases 0 latest)
string(REGEX REPLACE ".* - " "" latest "${latest}")
run(date -u -d "${latest}" +%s)
string(STRIP "${out}" release_epoch)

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
