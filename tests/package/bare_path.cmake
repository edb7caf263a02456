# SPDX-License-Identifier: MIT
# Configure, build and install need only CMake, a build program and the
# compiler: with a PATH that holds cmake, ninja, CXX and binutils alone (no
# shell, touch, date, gzip or git), the sources configure, build and install
# every file, the manual page and changelog gzipped. The install's manifest
# names every file it laid out, so that removing what it lists, as the
# README says, leaves no file behind. -D: SOURCE_DIR, WORK_DIR, CXX
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)

find_program(ninja NAMES ninja ninja-build)
if(NOT ninja)
  message("SKIPPED: ninja is absent (Debian: apt-get install ninja-build)")
  return()
endif()
file(REMOVE_RECURSE ${WORK_DIR})
set(bin ${WORK_DIR}/bin)
file(MAKE_DIRECTORY ${bin})
get_filename_component(cxx ${CXX} NAME)
foreach(program cmake ninja ${cxx} as ld ar ranlib nm objcopy objdump readelf strip)
  find_program(path_${program} ${program} NO_CACHE)
  if(path_${program})
    file(CREATE_LINK ${path_${program}} ${bin}/${program} SYMBOLIC)
  endif()
endforeach()
copy_sources(${WORK_DIR}/tree FALSE)
foreach(step "-S;${WORK_DIR}/tree;-B;${WORK_DIR}/build;-G;Ninja;-DCMAKE_CXX_COMPILER=${cxx}"
             "--build;${WORK_DIR}/build" "--install;${WORK_DIR}/build;--prefix;${WORK_DIR}/prefix")
  run(${CMAKE_COMMAND} -E env --unset=SOURCE_DATE_EPOCH PATH=${bin} ${bin}/cmake ${step})
endforeach()

file(GLOB_RECURSE installed RELATIVE ${WORK_DIR}/prefix ${WORK_DIR}/prefix/*)
list(SORT installed)
file(STRINGS ${WORK_DIR}/build/install_manifest.txt manifest)
list(TRANSFORM manifest REPLACE "^${WORK_DIR}/prefix/" "")
list(SORT manifest)
installed_files(expected runtime dev)
if(NOT installed STREQUAL expected OR NOT manifest STREQUAL expected)
  message(FATAL_ERROR "with a bare PATH, installed:\n  ${installed}\nin the manifest:\n  ${manifest}\n"
                      "expected:\n  ${expected}")
endif()
foreach(gz share/man/man1/kestrin.1.gz share/doc/kestrin/changelog.gz)
  get_filename_component(name ${gz} NAME_WLE)
  execute_process(COMMAND gzip -dc ${WORK_DIR}/prefix/${gz} OUTPUT_VARIABLE text COMMAND_ERROR_IS_FATAL ANY)
  file(READ ${WORK_DIR}/build/${name} made)
  if(NOT text STREQUAL made OR text STREQUAL "")
    message(FATAL_ERROR "${gz} holds:\n${text}\nnot the ${name} that configure made:\n${made}")
  endif()
endforeach()

run(sh -c "xargs rm -f < install_manifest.txt" WORKING_DIRECTORY ${WORK_DIR}/build)
file(GLOB_RECURSE left ${WORK_DIR}/prefix/*)
if(NOT left STREQUAL "")
  message(FATAL_ERROR "removing what install_manifest.txt lists left: ${left}")
endif()
