# SPDX-License-Identifier: MIT
# The man page: groff reads it with every warning on and prints nothing, and
# man renders it. -D: PAGE
find_program(groff groff)
find_program(man man)
if(NOT groff OR NOT man)
  message("SKIPPED: groff or man is absent")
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
