# SPDX-License-Identifier: MIT
# Makes the packages with cpack under umask 027 and checks what they hold,
# with their modes, and their control fields; then builds the example consumer
# against the unpacked kestrin-dev and runs the unpacked tool. The .deb files
# come from a build with dpkg-buildflags' flags: BUILD_DIR if DPKG_BUILDFLAGS
# says it is one, else one of their own, of SOURCE_DIR, built with DEBIAN_CXX
# (g++), as Debian's packages are.
# -D: BUILD_DIR, DPKG_BUILDFLAGS, SOURCE_DIR, WORK_DIR, GENERATOR (DEB or TGZ), CXX, DEBIAN_CXX, VERSION
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
if(GENERATOR STREQUAL "DEB")
  find_program(dpkg_deb dpkg-deb)
  find_program(dpkg_shlibdeps dpkg-shlibdeps)
  if(NOT dpkg_deb OR NOT dpkg_shlibdeps)
    message("SKIPPED: dpkg-deb or dpkg-shlibdeps is absent, so no .deb can be made and read "
            "(Debian: apt-get install dpkg-dev)")
    return()
  endif()
  if(NOT DPKG_BUILDFLAGS AND NOT DEBIAN_CXX)
    message("SKIPPED: g++, which Debian builds its packages with, is absent (Debian: apt-get install g++)")
    return()
  endif()
endif()
file(MAKE_DIRECTORY ${WORK_DIR})

# Runs cpack in `build` into `dir`, with PATH set to `path` and any further arguments.
function(make_packages build dir path)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env PATH=${path} /bin/sh -c "umask 027 && exec \"$0\" \"$@\""
                          ${CMAKE_CPACK_COMMAND} -G ${GENERATOR} -B ${dir} ${ARGN} WORKING_DIRECTORY ${build}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(rc ${rc} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
endfunction()

# The entries of a package or archive listed by `command` (dpkg-deb -c or
# tar -tvzf), each as "MODE PATH", the top folder cut. A .deb's entries
# must belong to root.
function(entries result)
  run(${ARGN})
  string(REPLACE "\n" ";" lines "${out}")
  set(found "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([-dl][-rwxsStT]+) ([^ ]+) +[0-9]+ [-0-9]+ [:0-9]+ [^/]*/(.*)$")
      if(NOT CMAKE_MATCH_2 STREQUAL "root/root" AND GENERATOR STREQUAL "DEB")
        message(FATAL_ERROR "${CMAKE_MATCH_3} belongs to ${CMAKE_MATCH_2}, not root:\n${out}")
      endif()
      if(NOT CMAKE_MATCH_3 STREQUAL "")
        list(APPEND found "${CMAKE_MATCH_1} ${CMAKE_MATCH_3}")
      endif()
    elseif(NOT line STREQUAL "")
      message(FATAL_ERROR "unexpected line in the listing: '${line}'")
    endif()
  endforeach()
  list(SORT found)
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

function(expect_entries what listing)
  set(expected ${ARGN})
  list(SORT expected)
  if(NOT listing STREQUAL expected)
    string(REPLACE ";" "\n  " listing "${listing}")
    string(REPLACE ";" "\n  " expected "${expected}")
    message(FATAL_ERROR "${what} holds:\n  ${listing}\nexpected:\n  ${expected}")
  endif()
endfunction()

# What a package of `components` holds, as entries(): each installed file
# under usr/, and every directory above it.
function(package_entries out)
  installed_files(files ${ARGN})
  set(found "")
  foreach(file IN LISTS files)
    expected_mode(usr/${file} FALSE mode)
    list(APPEND found "${mode} usr/${file}")
    cmake_path(GET file PARENT_PATH dir)
    while(NOT dir STREQUAL "")
      list(APPEND found "drwxr-xr-x usr/${dir}/")
      cmake_path(GET dir PARENT_PATH dir)
    endwhile()
  endforeach()
  list(APPEND found "drwxr-xr-x usr/")
  list(REMOVE_DUPLICATES found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
package_entries(runtime runtime)
package_entries(dev dev)
package_entries(both runtime dev)

if(GENERATOR STREQUAL "TGZ")
  # One archive of both components, laid out under usr/ as the packages are.
  make_packages(${BUILD_DIR} ${WORK_DIR} "$ENV{PATH}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cpack -G TGZ failed:\n${out}")
  endif()
  file(GLOB archive ${WORK_DIR}/kestrin-*.tar.gz)
  entries(listing tar -tvzf ${archive})
  expect_entries(${archive} "${listing}" ${both})
  return()
endif()

# A build without Debian's flags makes no .deb: the packages then come from a
# build of their own that has them.
set(debian_build ${BUILD_DIR})
if(NOT DPKG_BUILDFLAGS)
  make_packages(${BUILD_DIR} ${WORK_DIR}/not-debian "$ENV{PATH}")
  file(GLOB made ${WORK_DIR}/not-debian/*.deb)
  if(rc EQUAL 0 OR NOT out MATCHES "KESTRIN_DPKG_BUILDFLAGS=ON" OR made)
    message(FATAL_ERROR "cpack -G DEB of a build without Debian's flags (${rc}) made '${made}' and said:\n${out}")
  endif()
  set(debian_build ${WORK_DIR}/build)
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${debian_build} -DCMAKE_BUILD_TYPE=Release
      -DCMAKE_CXX_COMPILER=${DEBIAN_CXX} -DKESTRIN_DPKG_BUILDFLAGS=ON)
  run(${CMAKE_COMMAND} --build ${debian_build})
endif()
make_packages(${debian_build} ${WORK_DIR} "$ENV{PATH}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack -G DEB failed:\n${out}")
endif()

file(GLOB tool_deb ${WORK_DIR}/kestrin_*.deb)
file(GLOB dev_deb ${WORK_DIR}/kestrin-dev_*.deb)
entries(listing dpkg-deb -c ${tool_deb})
expect_entries(${tool_deb} "${listing}" ${runtime})
entries(listing dpkg-deb -c ${dev_deb})
expect_entries(${dev_deb} "${listing}" ${dev})

# Control fields: each package's own, and a description that fits a terminal.
run(dpkg --print-architecture)
string(STRIP "${out}" arch)
foreach(check "${tool_deb}|Package: kestrin\nSection: utils\nArchitecture: ${arch}\n"
              "${dev_deb}|Package: kestrin-dev\nSection: libdevel\nArchitecture: all\nMulti-Arch: foreign\n")
  string(REPLACE "|" ";" check "${check}")
  list(GET check 0 deb)
  list(GET check 1 want)
  run(dpkg-deb -f ${deb} Package Section Architecture Multi-Arch)
  if(NOT out STREQUAL want)
    message(FATAL_ERROR "${deb}'s fields:\n${out}expected:\n${want}")
  endif()
  run(dpkg-deb -f ${deb} Description)
  string(REGEX REPLACE "\n$" "" description "${out}")
  string(REPLACE "\n" ";" description "${description}")
  list(POP_FRONT description synopsis)
  string(LENGTH "${synopsis}" length)
  list(LENGTH description lines)
  if(length GREATER_EQUAL 80 OR lines LESS 2)
    message(FATAL_ERROR "${deb}: a synopsis of ${length} characters, a description of ${lines} lines:\n${out}")
  endif()
  foreach(line IN LISTS description)
    string(LENGTH "${line}" length)
    if(length GREATER 79 OR NOT line MATCHES "^ [^ ]")
      message(FATAL_ERROR "${deb}: a description line of ${length} characters: '${line}'")
    endif()
  endforeach()
endforeach()
run(dpkg-deb -f ${tool_deb} Depends)
if(NOT out MATCHES "^libc6 \\(>= [0-9.]+\\)")
  message(FATAL_ERROR "${tool_deb} depends on '${out}', not on a libc6 version")
endif()
run(dpkg-deb -f ${dev_deb} Depends)
string(STRIP "${out}" out)
if(NOT out STREQUAL "")
  message(FATAL_ERROR "${dev_deb} depends on '${out}', and should stand alone")
endif()

run(dpkg-deb -x ${tool_deb} ${WORK_DIR}/tool)
run(dpkg-deb -x ${dev_deb} ${WORK_DIR}/dev)

# Each changelog reads as a Debian changelog whose newest entry is the packages' version.
run(dpkg-deb -f ${tool_deb} Version)
string(STRIP "${out}" version)
foreach(changelog tool/usr/share/doc/kestrin/changelog.gz dev/usr/share/doc/kestrin-dev/changelog.gz)
  execute_process(COMMAND gzip -dc ${WORK_DIR}/${changelog} COMMAND dpkg-parsechangelog -l - -S Version
                  OUTPUT_VARIABLE logged OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT logged STREQUAL version)
    message(FATAL_ERROR "${changelog}'s newest entry is '${logged}', not the packages' ${version}")
  endif()
endforeach()

# Unpacked, the tool gives its exact report, and the headers build a consumer.
execute_process(COMMAND ${WORK_DIR}/tool/usr/bin/kestrin ${SAMPLE} RESULT_VARIABLE rc OUTPUT_VARIABLE report)
sample_report(${SAMPLE} expected)
if(NOT rc EQUAL 0 OR NOT report STREQUAL expected)
  message(FATAL_ERROR "the packaged kestrin (${rc}) printed:\n${report}")
endif()
file(STRINGS ${WORK_DIR}/dev/usr/share/pkgconfig/kestrin.pc prefix REGEX "^prefix=")
if(NOT prefix STREQUAL "prefix=/usr")
  message(FATAL_ERROR "kestrin-dev's kestrin.pc says '${prefix}', not 'prefix=/usr'")
endif()
consume(${WORK_DIR}/dev/usr consumer)

# Where dpkg-shlibdeps is missing, no package is made at all, and the message
# names the package that brings it. Programs are then looked for in PATH alone.
file(MAKE_DIRECTORY ${WORK_DIR}/no-tools)
make_packages(${debian_build} ${WORK_DIR}/no-dpkg-dev ${WORK_DIR}/no-tools -D CMAKE_SYSTEM_PREFIX_PATH=${WORK_DIR}/no-tools)
file(GLOB made ${WORK_DIR}/no-dpkg-dev/*.deb)
if(rc EQUAL 0 OR NOT out MATCHES "install dpkg-dev" OR made)
  message(FATAL_ERROR "cpack without dpkg-shlibdeps (${rc}) made '${made}' and said:\n${out}")
endif()
