# SPDX-License-Identifier: MIT
# kestrin_read_changelog(FILE): of a changelog in the style of Keep a
# Changelog, KESTRIN_RELEASE_DATE is the latest release's date, and
# ${CMAKE_CURRENT_BINARY_DIR}/changelog its releases as a Debian changelog
# signed by KESTRIN_MAINTAINER. "## [VERSION] - YYYY-MM-DD" starts a release,
# "- " an item, two blanks go on with it; other headings make no entry.

# Midnight UTC of a YYYY-MM-DD date, written in string(TIMESTAMP)'s `format`
# ("%s": seconds since 1970), as touch(1) reckons it.
function(kestrin_format_date date format out)
  string(REPLACE "-" "" stamp "${date}")
  set(probe ${CMAKE_CURRENT_BINARY_DIR}/changelog-date)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 touch -t ${stamp}0000 ${probe} COMMAND_ERROR_IS_FATAL ANY)
  file(TIMESTAMP ${probe} text "${format}" UTC)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(kestrin_read_changelog markdown)
  file(STRINGS ${markdown} lines)
  set(debian "")
  set(trailer "") # the closing line of the release being read, if any
  foreach(line IN LISTS lines)
    if(line MATCHES "^## \\[([^]]+)\\] - ([0-9-]+)$")
      if(NOT DEFINED latest)
        set(latest ${CMAKE_MATCH_2})
      endif()
      string(APPEND debian "${trailer}kestrin (${CMAKE_MATCH_1}) unstable; urgency=medium\n\n")
      kestrin_format_date(${CMAKE_MATCH_2} "%a, %d %b %Y %H:%M:%S +0000" date)
      set(trailer "\n -- ${KESTRIN_MAINTAINER}  ${date}\n\n")
    elseif(line MATCHES "^## ")
      string(APPEND debian "${trailer}")
      set(trailer "")
    elseif(NOT trailer STREQUAL "" AND line MATCHES "^- (.+)$")
      string(APPEND debian "  * ${CMAKE_MATCH_1}\n")
    elseif(NOT trailer STREQUAL "" AND line MATCHES "^  (.+)$")
      string(APPEND debian "    ${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
  if(NOT DEFINED latest)
    message(FATAL_ERROR "${markdown} has no release: no line '## [VERSION] - YYYY-MM-DD'")
  endif()
  string(REGEX REPLACE "\n+$" "\n" debian "${debian}${trailer}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/changelog "${debian}")
  set(KESTRIN_RELEASE_DATE ${latest} PARENT_SCOPE)
endfunction()
