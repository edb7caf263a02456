# SPDX-License-Identifier: MIT
# Writes the page, OUT, from the template web/page.html: the version; the
# script, BUNDLE, that esbuild made of page.js with the shim and the module
# inside, so the page is one file; and the notices of the code in it,
# NOTICES, each COMPONENT|FILE, as the file's text under the component's
# name, or COMPONENT|FILE|header, as the file's first comment alone.
# -D: BUNDLE, VERSION, NOTICES, OUT
cmake_minimum_required(VERSION 3.25)
file(READ ${CMAKE_CURRENT_LIST_DIR}/page.html page)
set(notices "")
foreach(notice IN LISTS NOTICES)
  string(REGEX MATCH "^([^|]*)[|]([^|]*)([|]header)?$" _ "${notice}")
  set(component "${CMAKE_MATCH_1}")
  set(only_header "${CMAKE_MATCH_3}")
  file(READ "${CMAKE_MATCH_2}" text)
  if(only_header)
    # A /* */ block, or a run of // lines.
    string(REGEX MATCH "^[ \t\r\n]*(/[*]([^*]|[*]+[^*/])*[*]+/|([ \t]*//[^\n]*\n)+)" _ "${text}")
    string(REGEX REPLACE "[ \t\r\n]+$" "" text "${CMAKE_MATCH_1}")
  endif()
  foreach(escape "&|&amp;" "<|&lt;" ">|&gt;")
    string(REGEX MATCH "^(.)\\|(.*)$" _ "${escape}")
    string(REPLACE "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}" text "${text}")
  endforeach()
  string(APPEND notices "<figure><figcaption>${component}</figcaption><pre>${text}</pre></figure>\n")
endforeach()
string(REPLACE "@NOTICES@" "${notices}" page "${page}")
file(READ ${BUNDLE} script)
# Inside <script>, only "</script" would end it early.
string(REPLACE "</script" "<\\/script" script "${script}")
string(REPLACE "@PROJECT_VERSION@" "${VERSION}" page "${page}")
string(REPLACE "@SCRIPT@" "${script}" page "${page}")
file(WRITE ${OUT} "${page}")
