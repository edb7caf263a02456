# SPDX-License-Identifier: MIT
# CHANGELOG.md, kept in the style of Keep a Changelog, read for the build:
# KESTRIN_RELEASE_DATE is the date of its latest release, and
# ${PROJECT_BINARY_DIR}/changelog its releases as a Debian changelog
# (deb-changelog(5)) signed by KESTRIN_MAINTAINER. "## [VERSION] - YYYY-MM-DD"
# starts a release, "- " an item, and a line that starts with two blanks goes
# on with it; other headings, such as [Unreleased] or "### Fixed", make no
# entry and no line.

# Midnight UTC of a YYYY-MM-DD date, in seconds since 1970, as touch(1) reckons it.
function(kestrin_epoch_of_date date out)
  string(REPLACE "-" "" stamp "${date}")
  set(probe ${CMAKE_CURRENT_BINARY_DIR}/changelog-date)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 touch -t ${stamp}0000 ${probe} COMMAND_ERROR_IS_FATAL ANY)
  file(TIMESTAMP ${probe} epoch "%s" UTC)
  set(${out} ${epoch} PARENT_SCOPE)
endfunction()

function(kestrin_read_changelog markdown)
  set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
  file(STRINGS ${markdown} lines)
  set(debian "")
  set(trailer "") # the closing line of the release being read, if any
  foreach(line IN LISTS lines)
    if(line MATCHES "^## \\[([^]]+)\\] - ([0-9-]+)$")
      if(NOT DEFINED latest)
        set(latest ${CMAKE_MATCH_2})
      endif()
      kestrin_epoch_of_date(${CMAKE_MATCH_2} released)
      string(APPEND debian "${trailer}kestrin (${CMAKE_MATCH_1}) unstable; urgency=medium\n\n")
      set(ENV{SOURCE_DATE_EPOCH} ${released}) # string(TIMESTAMP) then tells that time
      string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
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
  set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
  string(REGEX REPLACE "\n+$" "\n" debian "${debian}${trailer}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/changelog "${debian}")
  set(KESTRIN_RELEASE_DATE ${latest} PARENT_SCOPE)
endfunction()
