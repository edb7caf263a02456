# SPDX-License-Identifier: MIT
# The date helpers behind the build's timestamp, around leap days and
# centuries; then a changelog with an [Unreleased] section and two releases,
# made into a Debian changelog. -D: WORK_DIR
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/debian_changelog.cmake)

foreach(case "1970-01-01|0|Thu, 01 Jan 1970" "1999-12-31|946598400|Fri, 31 Dec 1999"
             "2000-02-29|951782400|Tue, 29 Feb 2000" "2000-03-01|951868800|Wed, 01 Mar 2000"
             "2024-02-29|1709164800|Thu, 29 Feb 2024" "2026-12-22|1797897600|Tue, 22 Dec 2026"
             "2038-01-19|2147472000|Tue, 19 Jan 2038" "2100-03-01|4107542400|Mon, 01 Mar 2100")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 date)
  list(GET case 1 want_epoch)
  list(GET case 2 want_day)
  kestrin_epoch_of_date(${date} epoch)
  kestrin_format_epoch(${epoch} "%a, %d %b %Y" day)
  if(NOT epoch STREQUAL want_epoch OR NOT day STREQUAL want_day)
    message(FATAL_ERROR "${date}: ${epoch} (${day}), not ${want_epoch} (${want_day})")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(WRITE ${WORK_DIR}/CHANGELOG.md [[
# Changelog

Notes before any entry.

## [Unreleased]
- Not released yet.

## [0.02] - 2027-03-01

### Fixed
- An item that goes on
  to a second line.
- Another.

## [0.01] - 2026-12-22

### Added
- The first release.
]])
kestrin_debian_changelog(${WORK_DIR}/CHANGELOG.md "A Maintainer <a@example.org>" changelog)
set(expected [[
kestrin (0.02) unstable; urgency=medium

  * An item that goes on
    to a second line.
  * Another.

 -- A Maintainer <a@example.org>  Mon, 01 Mar 2027 00:00:00 +0000

kestrin (0.01) unstable; urgency=medium

  * The first release.

 -- A Maintainer <a@example.org>  Tue, 22 Dec 2026 00:00:00 +0000
]])
if(NOT changelog STREQUAL expected)
  message(FATAL_ERROR "the Debian changelog reads:\n${changelog}\nexpected:\n${expected}")
endif()
