# SPDX-License-Identifier: MIT
# Configure, build and install need only CMake, a build program and the
# compiler: with a PATH that holds cmake, ninja, CXX and binutils alone (no
# shell, touch, date, gzip or git), the sources configure, build and install
# every file. The install's manifest names every file it laid out and every
# directory it made, so that removing what it lists, as the README says,
# leaves the prefix as it was: into a prefix that was not there, and into
# one whose share/ and bin/ were, bin/ with a file of its own.
# -D: SOURCE_DIR, WORK_DIR, CXX
include(${CMAKE_CURRENT_LIST_DIR}/../helpers.cmake)

find_program(ninja NAMES ninja ninja-build)
if(NOT ninja)
  skipped("ninja is absent (Debian: apt-get install ninja-build)")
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
             "--build;${WORK_DIR}/build" "--install;${WORK_DIR}/build;--prefix;${WORK_DIR}/new/prefix")
  run(${CMAKE_COMMAND} -E env --unset=SOURCE_DATE_EPOCH PATH=${bin} ${bin}/cmake ${step})
endforeach()


# Removes what the manifest lists, deepest first, as the README says.
function(remove_installed)
  run(sh -c "sort -r install_manifest.txt | tr '\\n' '\\0' | xargs -0 rm -fd" WORKING_DIRECTORY ${WORK_DIR}/build)
endfunction()

set(prefix ${WORK_DIR}/new/prefix)
file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
list(SORT installed)
file(STRINGS ${WORK_DIR}/build/install_manifest.txt manifest)
set(listed_files "")
foreach(path IN LISTS manifest)
  if(NOT IS_DIRECTORY ${path})
    string(REPLACE "${prefix}/" "" path ${path})
    list(APPEND listed_files ${path})
  endif()
endforeach()
list(SORT listed_files)
installed_files(expected runtime dev)
if(NOT installed STREQUAL expected OR NOT listed_files STREQUAL expected)
  message(FATAL_ERROR "with a bare PATH, installed:\n  ${installed}\nin the manifest:\n  ${listed_files}\n"
                      "expected:\n  ${expected}")
endif()
remove_installed()
if(EXISTS ${WORK_DIR}/new)
  tree_listing(${WORK_DIR}/new left)
  message(FATAL_ERROR "removing what install_manifest.txt lists left ${WORK_DIR}/new: ${left}")
endif()

set(prefix ${WORK_DIR}/used)
file(MAKE_DIRECTORY ${prefix}/share ${prefix}/bin)
file(CHMOD ${prefix}/share PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
file(WRITE ${prefix}/bin/other "")
tree_listing(${prefix} before)
run(${CMAKE_COMMAND} --install ${WORK_DIR}/build --prefix ${prefix})
remove_installed()
tree_listing(${prefix} after)
if(NOT after STREQUAL before)
  message(FATAL_ERROR "after the install and the removal, ${prefix} holds:\n${after}\nnot, as before:\n${before}")
endif()
