# SPDX-License-Identifier: MIT
# scripts/release-commit on a scratch git repository of the sources, with
# no identity but git's, no DEBEMAIL and
# nothing on standard input: it refuses a dirty tree, a version that is not
# above the latest release, a git with no identity and one that
# debian/control does not name, each changing
# nothing; otherwise it makes one commit, of the three files that a release
# changes, that the release's own check and the versions test take.
# -D: SOURCE_DIR, WORK_DIR, VERSION
include(${CMAKE_CURRENT_LIST_DIR}/../helpers.cmake)

foreach(need "git|git" "dch|devscripts" "dpkg-parsechangelog|dpkg-dev")
  string(REPLACE "|" ";" need "${need}")
  list(GET need 0 program)
  find_program(found_${program} ${program})
  if(NOT found_${program})
    list(GET need 1 package)
    skipped("${program} is absent (Debian: apt-get install ${package})")
    return()
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
set(tree ${WORK_DIR}/tree)
copy_sources(${tree} FALSE)
file(MAKE_DIRECTORY ${WORK_DIR}/home)
# Nothing of this machine's own identity or settings; git's from its
# environment where a case gives one.
set(bare --unset=DEBEMAIL --unset=DEBFULLNAME --unset=EMAIL --unset=GIT_AUTHOR_NAME --unset=GIT_AUTHOR_EMAIL
         --unset=GIT_COMMITTER_NAME --unset=GIT_COMMITTER_EMAIL --unset=GIT_CONFIG_PARAMETERS HOME=${WORK_DIR}/home
         GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_COUNT=0)
# The packages' maintainer, as debian/control names them; and another.
file(STRINGS ${SOURCE_DIR}/debian/control maintainer REGEX "^Maintainer: ")
string(REGEX REPLACE "^Maintainer: (.*) <(.*)>$" "\\1;\\2" maintainer "${maintainer}")
list(GET maintainer 0 maintainer_name)
list(GET maintainer 1 maintainer_email)
set(identity GIT_CONFIG_COUNT=2 GIT_CONFIG_KEY_0=user.name "GIT_CONFIG_VALUE_0=${maintainer_name}"
             GIT_CONFIG_KEY_1=user.email GIT_CONFIG_VALUE_1=${maintainer_email})
set(stranger GIT_CONFIG_COUNT=2 GIT_CONFIG_KEY_0=user.name "GIT_CONFIG_VALUE_0=Rel Easer" GIT_CONFIG_KEY_1=user.email
             GIT_CONFIG_VALUE_1=releaser@kestrin.example)
function(in_tree)
  run(${CMAKE_COMMAND} -E env ${bare} ${ARGN} WORKING_DIRECTORY ${tree})
  set(out "${out}" PARENT_SCOPE)
endfunction()

# The sources as one commit, between releases: an entry under [Unreleased]
# and the snapshot's Debian entry, if the copy has neither.
file(READ ${tree}/CHANGELOG.md changes)
if(NOT changes MATCHES "\n## \\[Unreleased\\]\n+(### [^\n]*\n+)*- ")
  string(REPLACE "## [Unreleased]\n" "## [Unreleased]\n\n### Fixed\n- A change to release.\n" changes "${changes}")
  file(WRITE ${tree}/CHANGELOG.md "${changes}")
  in_tree(${identity} DEBFULLNAME=Snap DEBEMAIL=snap@kestrin.example dch -v ${VERSION}+dev -D UNRELEASED "A snapshot.")
endif()
in_tree(git init -q)
in_tree(${identity} git add -A)
in_tree(${identity} git commit -q -m "The work to release")
in_tree(git rev-parse HEAD)
string(STRIP "${out}" work)

set(next ${VERSION}.1)
set(cases
  "a dirty tree|${next}|untracked|the work tree is not clean"
  "the latest release's version|${VERSION}||is not above the latest release"
  "a lower version|0.0.1||is not above the latest release"
  "no release version|${next}-rc1||is no release version"
  "git with no identity|${next}|no identity|git knows no identity"
  "an identity that debian/control does not name|${next}|stranger|is not debian/control's Maintainer")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(POP_FRONT case what version how want)
  set(env ${identity})
  if(how STREQUAL "untracked")
    file(WRITE ${tree}/untracked "")
  elseif(how STREQUAL "no identity")
    set(env "")
  elseif(how STREQUAL "stranger")
    set(env ${stranger})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${bare} ${env} scripts/release-commit ${version}
                  WORKING_DIRECTORY ${tree} INPUT_FILE /dev/null RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
  file(REMOVE ${tree}/untracked)
  in_tree(git rev-parse HEAD)
  string(STRIP "${out}" head)
  in_tree(git status --porcelain)
  if(rc EQUAL 0 OR NOT said MATCHES "${want}" OR NOT head STREQUAL work OR NOT out STREQUAL "")
    message(FATAL_ERROR "${what}: release-commit ${version} gave ${rc}, '${said}', not '${want}', or changed "
                        "the tree:\n${out}")
  endif()
endforeach()

# The day before and after the commit: a run across midnight (UTC) may date it either.
run(date -u +%F)
string(STRIP "${out}" day_before)
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${bare} ${identity} scripts/release-commit ${next}
                WORKING_DIRECTORY ${tree} INPUT_FILE /dev/null RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^release-commit: [0-9a-f]+ Release ${next}\n$")
  message(FATAL_ERROR "release-commit ${next} failed (${rc}), or printed more than its commit:\n${out}")
endif()
in_tree(git rev-parse HEAD~1)
string(STRIP "${out}" parent)
in_tree(git diff --name-only HEAD~1)
set(changed "${out}")
in_tree(git status --porcelain)
if(NOT parent STREQUAL work OR NOT changed STREQUAL "CHANGELOG.md\nCMakeLists.txt\ndebian/changelog\n"
   OR NOT out STREQUAL "")
  message(FATAL_ERROR "release-commit ${next} did not make one commit of the three files: it changed\n${changed}")
endif()
run(date -u +%F)
string(STRIP "${out}" today)
file(READ ${tree}/CHANGELOG.md changes)
if(NOT changes MATCHES "\n## \\[Unreleased\\]\n\n## \\[${next}\\] - (${day_before}|${today})\n")
  message(FATAL_ERROR "CHANGELOG.md does not hold an empty [Unreleased] above [${next}] - ${today}")
endif()
in_tree(dpkg-parsechangelog -S Maintainer)
if(NOT out STREQUAL "${maintainer_name} <${maintainer_email}>\n")
  message(FATAL_ERROR "debian/changelog's newest entry is by '${out}', not by git's identity")
endif()
in_tree(scripts/release --check)
run(${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -DVERSION=${next} -P ${CMAKE_CURRENT_LIST_DIR}/../packaging/versions.cmake)
