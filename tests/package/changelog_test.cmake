# SPDX-License-Identifier: MIT
# A changelog with an [Unreleased] section and two releases, read for the
# build: the latest release's date, and the releases as a Debian changelog
# whose dates are those days at midnight UTC, around a leap day. -D: WORK_DIR
set(KESTRIN_MAINTAINER "A Maintainer <a@example.org>")
set(CMAKE_CURRENT_BINARY_DIR ${WORK_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/changelog.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(WRITE ${WORK_DIR}/CHANGELOG.md [[
# Changelog

Notes before any entry.

## [Unreleased]
- Not released yet.

## [0.02] - 2028-02-29

### Fixed
- An item that goes on
  to a second line.
- Another.

## [0.01] - 2026-12-22

### Added
- The first release.
]])
kestrin_read_changelog(${WORK_DIR}/CHANGELOG.md)
file(READ ${WORK_DIR}/changelog changelog)
set(expected [[
kestrin (0.02) unstable; urgency=medium

  * An item that goes on
    to a second line.
  * Another.

 -- A Maintainer <a@example.org>  Tue, 29 Feb 2028 00:00:00 +0000

kestrin (0.01) unstable; urgency=medium

  * The first release.

 -- A Maintainer <a@example.org>  Tue, 22 Dec 2026 00:00:00 +0000
]])
if(NOT KESTRIN_RELEASE_DATE STREQUAL "2028-02-29" OR NOT changelog STREQUAL expected)
  message(FATAL_ERROR "the latest release is '${KESTRIN_RELEASE_DATE}'; the Debian changelog reads:\n"
                      "${changelog}\nexpected 2028-02-29 and:\n${expected}")
endif()
