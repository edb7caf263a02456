# SPDX-License-Identifier: MIT
# Where the build's timestamp comes from, in a git checkout and in a copy of
# its tree without git alike: SOURCE_DATE_EPOCH when it is set, else midnight
# UTC of the latest release in CHANGELOG.md, whatever the last commit's time.
# The two facts that the release script reads, in release.env.
# -D: SOURCE_DIR, WORK_DIR, VERSION
include(${CMAKE_CURRENT_LIST_DIR}/../helpers.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
copy_sources(${WORK_DIR}/clone TRUE)
copy_sources(${WORK_DIR}/tree FALSE)

file(STRINGS ${SOURCE_DIR}/CHANGELOG.md releases REGEX "^## \\[[^]]+\\] - ")
list(GET releases 0 latest)
string(REGEX REPLACE ".* - " "" latest "${latest}")
run(date -u -d "${latest}" +%s)
string(STRIP "${out}" release_epoch)

foreach(tree clone tree)
  foreach(case "--unset=SOURCE_DATE_EPOCH|${release_epoch}" "SOURCE_DATE_EPOCH=1234567890|1234567890")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 setting)
    list(GET case 1 want)
    run(${CMAKE_COMMAND} -E env ${setting} ${CMAKE_COMMAND} -S ${WORK_DIR}/${tree} -B ${WORK_DIR}/${tree}/build)
    file(STRINGS ${WORK_DIR}/${tree}/build/release.env facts)
    if(NOT facts STREQUAL "KESTRIN_VERSION=${VERSION};SOURCE_DATE_EPOCH=${want}")
      message(FATAL_ERROR "in the ${tree}, with ${setting}, release.env says '${facts}', not version ${VERSION} "
                          "and time ${want}:\n${out}")
    endif()
  endforeach()
endforeach()
