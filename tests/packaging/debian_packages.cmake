# SPDX-License-Identifier: MIT
# The Debian packages as dpkg-buildpackage makes them from debian/, twice:
# from a copy of the tree, source and binary packages, under umask 022, the
# suite run as a package build runs it; then from a copy with its git history
# at a longer path, binary packages only, under umask 027, in another locale
# and time zone, a second later and with nocheck, the tests neither built nor
# run. The .deb files are the same to the byte. Checks what each package holds, with
# its modes, its control fields and its changelog; runs the unpacked tool
# and builds the example consumers against the unpacked kestrin-dev. The
# compiler warns of nothing.
# The lintian test reads what the first build made, in WORK_DIR/first.
# -D: SOURCE_DIR, WORK_DIR, VERSION, CXX
include(${CMAKE_CURRENT_LIST_DIR}/../helpers.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
find_program(dpkg_buildpackage dpkg-buildpackage)
find_program(dh dh)
if(NOT dpkg_buildpackage OR NOT dh)
  skipped("dpkg-buildpackage or dh is absent, so no package can be made "
          "(Debian: apt-get install dpkg-dev debhelper)")
  return()
endif()

# Builds the packages from a copy of the sources at `tree`, with `umask`, the
# further dpkg-buildpackage `options` and the environment settings that follow.
function(build_packages tree with_git umask options)
  copy_sources(${tree} ${with_git})
  execute_process(COMMAND dpkg-checkbuilddeps WORKING_DIRECTORY ${tree} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    skipped("the packages' build dependencies are not all installed (Debian: apt-get build-dep ./):\n${err}")
    set(skipped TRUE PARENT_SCOPE)
    return()
  endif()
  run(${CMAKE_COMMAND} -E env --unset=SOURCE_DATE_EPOCH ${ARGN} /bin/sh -c "umask ${umask} && exec \"$0\" \"$@\""
      ${dpkg_buildpackage} -us -uc -J ${options} WORKING_DIRECTORY ${tree})
  set(out "${out}" PARENT_SCOPE)
endfunction()

set(first ${WORK_DIR}/first/kestrin-${VERSION})
set(second ${WORK_DIR}/second/at/a/longer/path/kestrin-${VERSION})
build_packages(${first} FALSE 022 "" LC_ALL=C TZ=UTC0)
if(skipped)
  return()
endif()
if(NOT out MATCHES "\n100% tests passed, 0 tests failed out of [1-9]" OR out MATCHES "Test +#[0-9]+: (debian_packages|bare_path) ")
  message(FATAL_ERROR "the package build ran no suite, or one with the tests that build packages:\n${out}")
endif()
# Under Debian's hardening flags too, the compiler has nothing to warn of.
if(out MATCHES "[^ \n]+:[0-9]+:[0-9]+: warning: [^\n]*")
  message(FATAL_ERROR "the package build's compiler warns: ${CMAKE_MATCH_0}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1.1)
build_packages(${second} TRUE 027 -b LC_ALL=C.UTF-8 TZ=KST-14 DEB_BUILD_OPTIONS=nocheck DEB_BUILD_PROFILES=nocheck)
if(out MATCHES "tests passed")
  message(FATAL_ERROR "the package build with nocheck ran tests:\n${out}")
endif()
file(GLOB debs RELATIVE ${WORK_DIR}/first ${WORK_DIR}/first/*.deb)
file(GLOB again RELATIVE ${second}/.. ${second}/../*.deb)
if(NOT debs STREQUAL again OR debs STREQUAL "")
  message(FATAL_ERROR "the two builds made different packages: '${debs}' and '${again}'")
endif()
foreach(deb IN LISTS debs)
  file(SHA256 ${WORK_DIR}/first/${deb} one)
  file(SHA256 ${second}/../${deb} two)
  if(NOT one STREQUAL two)
    message(FATAL_ERROR "${deb} differs between the two builds")
  endif()
endforeach()

# Each package holds its files as installed.txt gives them, the manual page
# compressed, and what debhelper adds (its documents, examples and lintian
# overrides); every entry belongs to root and has the mode that an install
# gives it.
run(dpkg --print-architecture)
string(STRIP "${out}" arch)
# The packages' version: VERSION on a release, VERSION+dev between releases.
run(dpkg-parsechangelog -l ${SOURCE_DIR}/debian/changelog -S Version)
string(STRIP "${out}" package_version)
set(tool_deb ${WORK_DIR}/first/kestrin_${package_version}_${arch}.deb)
set(dev_deb ${WORK_DIR}/first/kestrin-dev_${package_version}_all.deb)
set(runtime_docs README.md.gz examples/sample.dol)
set(dev_docs examples/c_consumer/CMakeLists.txt examples/c_consumer/consumer.c examples/consumer/CMakeLists.txt
             examples/consumer/consumer.cpp)
foreach(check "${tool_deb}|runtime|kestrin|" "${dev_deb}|dev|kestrin-dev|")
  string(REPLACE "|" ";" check "${check}")
  list(POP_FRONT check deb component package)
  installed_files(files ${component})
  list(TRANSFORM files REPLACE "^(share/man/.*)$" "\\1.gz")
  set(docs changelog.gz changelog.Debian.gz copyright ${${component}_docs})
  list(TRANSFORM docs PREPEND share/doc/${package}/)
  list(APPEND files ${docs} ${check})
  set(expected "")
  foreach(file IN LISTS files)
    expected_mode(usr/${file} FALSE mode)
    list(APPEND expected "${mode} root/root ./usr/${file}")
    cmake_path(GET file PARENT_PATH dir)
    while(NOT dir STREQUAL "")
      list(APPEND expected "drwxr-xr-x root/root ./usr/${dir}/")
      cmake_path(GET dir PARENT_PATH dir)
    endwhile()
  endforeach()
  list(APPEND expected "drwxr-xr-x root/root ./" "drwxr-xr-x root/root ./usr/")
  list(REMOVE_DUPLICATES expected)
  list(SORT expected)
  run(dpkg-deb -c ${deb})
  string(REGEX REPLACE " +[0-9]+ [-0-9]+ [:0-9]+ " " " listing "${out}")
  string(REGEX REPLACE "\n$" "" listing "${listing}")
  string(REPLACE "\n" ";" listing "${listing}")
  list(SORT listing)
  if(NOT listing STREQUAL expected)
    string(REPLACE ";" "\n  " listing "${listing}")
    string(REPLACE ";" "\n  " expected "${expected}")
    message(FATAL_ERROR "${deb} holds:\n  ${listing}\nexpected:\n  ${expected}")
  endif()
endforeach()

# Control fields, each package's own.
foreach(check "${tool_deb}|Package: kestrin\nSection: utils\nArchitecture: ${arch}\nMulti-Arch: foreign\n"
              "${dev_deb}|Package: kestrin-dev\nSection: libdevel\nArchitecture: all\nMulti-Arch: foreign\n")
  string(REPLACE "|" ";" check "${check}")
  list(GET check 0 deb)
  list(GET check 1 want)
  run(dpkg-deb -f ${deb} Package Section Architecture Multi-Arch)
  if(NOT out STREQUAL want)
    message(FATAL_ERROR "${deb}'s fields:\n${out}expected:\n${want}")
  endif()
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

# Each Debian changelog's newest entry is the packages' version, and the
# changelog beside it, to which it points, is CHANGELOG.md.
file(READ ${SOURCE_DIR}/CHANGELOG.md changes)
foreach(doc tool/usr/share/doc/kestrin dev/usr/share/doc/kestrin-dev)
  execute_process(COMMAND gzip -dc ${WORK_DIR}/${doc}/changelog.Debian.gz COMMAND dpkg-parsechangelog -l - -S Version
                  OUTPUT_VARIABLE logged OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT logged STREQUAL package_version)
    message(FATAL_ERROR "${doc}/changelog.Debian.gz's newest entry is '${logged}', not the packages' "
                        "${package_version}")
  endif()
  run(gzip -dc ${WORK_DIR}/${doc}/changelog.gz)
  if(NOT out STREQUAL changes)
    message(FATAL_ERROR "${doc}/changelog.gz is not CHANGELOG.md")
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
