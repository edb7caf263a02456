# SPDX-License-Identifier: MIT
# A changelog with an [Unreleased] section and two releases, read for the
# build: the latest release's date, the timestamp where SOURCE_DATE_EPOCH is
# unset (that day at midnight UTC), and the releases as a Debian changelog
# whose dates are those days at midnight UTC, around a leap day; gzipped too.
# -D: SOURCE_DIR, WORK_DIR
set(KESTRIN_MAINTAINER "A Maintainer <a@example.org>")
set(PROJECT_SOURCE_DIR ${WORK_DIR}/source)
set(PROJECT_BINARY_DIR ${WORK_DIR}/build)
unset(ENV{SOURCE_DATE_EPOCH})

file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${SOURCE_DIR}/LICENSE DESTINATION ${PROJECT_SOURCE_DIR})
file(COPY ${SOURCE_DIR}/man ${SOURCE_DIR}/packaging DESTINATION ${PROJECT_SOURCE_DIR})
file(WRITE ${PROJECT_SOURCE_DIR}/CHANGELOG.md [[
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
include(${SOURCE_DIR}/cmake/documents.cmake)
file(READ ${PROJECT_BINARY_DIR}/changelog changelog)
execute_process(COMMAND gzip -dc ${PROJECT_BINARY_DIR}/changelog.gz OUTPUT_VARIABLE gunzipped
                COMMAND_ERROR_IS_FATAL ANY)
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
if(NOT KESTRIN_RELEASE_DATE STREQUAL "2028-02-29" OR NOT KESTRIN_SOURCE_DATE_EPOCH STREQUAL "1835395200"
   OR NOT changelog STREQUAL expected OR NOT gunzipped STREQUAL expected)
  message(FATAL_ERROR "the latest release is '${KESTRIN_RELEASE_DATE}', the timestamp ${KESTRIN_SOURCE_DATE_EPOCH}; "
                      "the Debian changelog reads:\n${changelog}\nand gunzipped:\n${gunzipped}\n"
                      "expected 2028-02-29, 1835395200 and:\n${expected}")
endif()
