# SPDX-License-Identifier: MIT
include(${CMAKE_CURRENT_LIST_DIR}/dates.cmake)

# The released entries of a changelog kept in the style of Keep a Changelog,
# as a Debian changelog (deb-changelog(5)) signed by `maintainer`:
# "## [VERSION] - YYYY-MM-DD" starts an entry, "- " an item, and a line that
# starts with two blanks goes on with it. Other headings, such as
# [Unreleased] or "### Added", make no entry and no line.
function(kestrin_debian_changelog markdown maintainer out)
  file(STRINGS ${markdown} lines)
  set(changelog "")
  set(trailer "") # the closing line of the entry being read, if any
  foreach(line IN LISTS lines)
    if(line MATCHES "^## \\[([^]]+)\\] - ([0-9-]+)$")
      kestrin_epoch_of_date(${CMAKE_MATCH_2} released)
      string(APPEND changelog "${trailer}kestrin (${CMAKE_MATCH_1}) unstable; urgency=medium\n\n")
      kestrin_format_epoch(${released} "%a, %d %b %Y %H:%M:%S +0000" date)
      set(trailer "\n -- ${maintainer}  ${date}\n\n")
    elseif(line MATCHES "^## ")
      string(APPEND changelog "${trailer}")
      set(trailer "")
    elseif(NOT trailer STREQUAL "" AND line MATCHES "^- (.*)$")
      string(APPEND changelog "  * ${CMAKE_MATCH_1}\n")
    elseif(NOT trailer STREQUAL "" AND line MATCHES "^  (.+)$")
      string(APPEND changelog "    ${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
  string(REGEX REPLACE "\n+$" "\n" changelog "${changelog}${trailer}")
  set(${out} "${changelog}" PARENT_SCOPE)
endfunction()
