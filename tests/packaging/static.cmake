# SPDX-License-Identifier: MIT
# The statically linked tool needs nothing from the system it runs on.
#   CHECK=loader: its ELF file asks for no program interpreter and no shared
#     library.
#   CHECK=empty_root: run as root in a root directory that holds only the tool
#     and a DOL file, it prints the exact report.
# -D: CHECK, TOOL, VERSION, READELF, WORK_DIR, SOURCE_DIR
include(${CMAKE_CURRENT_LIST_DIR}/../helpers.cmake)
if(CHECK STREQUAL "loader")
  foreach(what -l -d)
    execute_process(COMMAND ${READELF} -W ${what} ${TOOL} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR out MATCHES "INTERP|program interpreter|\\(NEEDED\\)")
      message(FATAL_ERROR "readelf ${what} ${TOOL} (${rc}):\n${out}")
    endif()
  endforeach()
  return()
endif()

execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
find_program(chroot chroot PATHS /usr/sbin /sbin)
if(NOT uid STREQUAL "0" OR NOT chroot)
  skipped("only root can chroot into an empty root, and this test runs as user ${uid}")
  return()
endif()
set(root ${WORK_DIR}/root)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${root})
file(COPY ${TOOL} ${SAMPLE} DESTINATION ${root})
get_filename_component(tool ${TOOL} NAME)
get_filename_component(dol ${SAMPLE} NAME)
execute_process(COMMAND ${chroot} ${root} /${tool} /${dol} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 125 AND err MATCHES "cannot change root directory")
  skipped("this machine allows no chroot, even to root: ${err}")
  return()
endif()
sample_report(/${dol} expected)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR NOT out STREQUAL expected)
  message(FATAL_ERROR "in an empty root, ${tool} (${rc}) printed:\n${out}\nand on standard error:\n${err}")
endif()
