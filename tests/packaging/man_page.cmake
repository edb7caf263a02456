# SPDX-License-Identifier: MIT
# The man page: groff reads it with every warning on and prints nothing, man
# renders it, and each command in its EXAMPLES runs as written in SOURCE_DIR
# with the built TOOL: it succeeds and prints what the page shows, which may
# stop short of the whole output. A build for another machine, which gives no
# TOOL, leaves the examples to a native one. -D: PAGE, TOOL, SOURCE_DIR
include(${CMAKE_CURRENT_LIST_DIR}/../helpers.cmake)
find_program(groff groff)
find_program(man man)
if(NOT groff OR NOT man)
  skipped("groff or man is absent (Debian: apt-get install groff-base man-db)")
  return()
endif()
execute_process(COMMAND ${groff} -man -ww -z ${PAGE} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "groff -man -ww -z ${PAGE}:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 ${man} -l ${PAGE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE page ERROR_VARIABLE err)
foreach(section NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES)
  if(NOT rc EQUAL 0 OR NOT page MATCHES "\n${section}\n")
    message(FATAL_ERROR "man -l ${PAGE} (${rc}) shows no ${section}:\n${page}${err}")
  endif()
endforeach()

if(TOOL STREQUAL "")
  return()
endif()

# Each .EX block: "$ COMMAND", then the start of what it prints.
file(READ ${PAGE} source)
string(REGEX MATCHALL "\n\\.EX\n[^\n]*(\n[^.][^\n]*|\n)*" blocks "${source}")
get_filename_component(tool_dir ${TOOL} DIRECTORY)
set(ran 0)
foreach(block IN LISTS blocks)
  string(REGEX REPLACE "^\n\\.EX\n\\$ ([^\n]*)\n?" "" shown "${block}")
  set(command "${CMAKE_MATCH_1}")
  foreach(text command shown) # groff's escapes, as a shell and a reader see them
    string(REPLACE "\\&" "" ${text} "${${text}}")
    string(REPLACE "\\(aq" "'" ${text} "${${text}}")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "PATH=${tool_dir}:$ENV{PATH}" sh -c "${command}"
                  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(LENGTH "${shown}" length)
  string(SUBSTRING "${out}" 0 ${length} start)
  if(NOT rc EQUAL 0 OR out STREQUAL "" OR NOT start STREQUAL shown)
    message(FATAL_ERROR "the example '${command}' (${rc}) printed:\n${out}${err}\nwhere the page shows:\n${shown}")
  endif()
  math(EXPR ran "${ran} + 1")
endforeach()
if(ran LESS 2)
  message(FATAL_ERROR "found ${ran} examples in ${PAGE}, not the two it has")
endif()
