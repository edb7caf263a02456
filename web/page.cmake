# SPDX-License-Identifier: MIT
# Writes the page, OUT, from the template web/page.html: the version; the
# script, BUNDLE, that esbuild made of page.js with the shim and the module
# inside, so the page is one file; and the notices of the code in it,
# NOTICES, each COMPONENT|FILE, as the file's text under the component's
# name, or COMPONENT|FILE|header, as the file's first comment alone; and
# its Content-Security-Policy, by which the browser lets the page load and
# send nothing: its own script and style alone run, known by their hashes,
# which the build computes, so that it stays reproducible.
# -D: BUNDLE, VERSION, NOTICES, OUT
cmake_minimum_required(VERSION 3.25)

# The source `text` as a policy names it: 'sha256-' and the base64 of its
# SHA-256, three bytes (six hexadecimal digits) to four characters.
function(policy_hash text out)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(SHA256 hex "${text}")
  set(base64 "")
  foreach(at RANGE 0 63 6)
    string(SUBSTRING "${hex}" ${at} 6 group)
    string(LENGTH "${group}" digits)
    math(EXPR bytes "${digits} / 2")
    math(EXPR value "0x${group} << (8 * (3 - ${bytes}))")
    foreach(place RANGE 3)
      if(place GREATER bytes)
        string(APPEND base64 "=")
      else()
        math(EXPR index "(${value} >> (18 - 6 * ${place})) & 63")
        string(SUBSTRING "${alphabet}" ${index} 1 character)
        string(APPEND base64 "${character}")
      endif()
    endforeach()
  endforeach()
  set(${out} "'sha256-${base64}'" PARENT_SCOPE)
endfunction()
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
policy_hash("${script}" script_hash)
string(REGEX MATCH "<style>([^<]*)</style>" _ "${page}")
policy_hash("${CMAKE_MATCH_1}" style_hash)
# The module is compiled from the script's own bytes; the icon is data:.
string(REPLACE "@POLICY@" "default-src 'none'; script-src ${script_hash} 'wasm-unsafe-eval'; style-src ${style_hash}; img-src data:"
       page "${page}")
file(WRITE ${OUT} "${page}")
