# SPDX-License-Identifier: MIT
# Two copies of the source tree, a git clone and the same tree without git,
# at paths of different lengths, configured, built with DEBIAN_CXX (g++) and
# packaged a second apart under different umasks, with no SOURCE_DATE_EPOCH:
# every package and archive is the same to the byte.
# -D: SOURCE_DIR, WORK_DIR, DEBIAN_CXX
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
find_program(dpkg_shlibdeps dpkg-shlibdeps)
if(NOT dpkg_shlibdeps)
  message("SKIPPED: dpkg-shlibdeps is absent, so no .deb can be made (Debian: apt-get install dpkg-dev)")
  return()
endif()
if(NOT DEBIAN_CXX)
  message("SKIPPED: g++, which Debian builds its packages with, is absent (Debian: apt-get install g++)")
  return()
endif()
set(trees ${WORK_DIR}/a ${WORK_DIR}/second/copy/b)
set(umasks 022 027)
set(with_git TRUE FALSE)
foreach(tree umask git IN ZIP_LISTS trees umasks with_git)
  copy_sources(${tree} ${git})
  run(${CMAKE_COMMAND} -E env --unset=SOURCE_DATE_EPOCH /bin/sh -c
      "umask ${umask} && \"$0\" -S \"$1\" -B \"$1/build\" -DCMAKE_BUILD_TYPE=Release \
-DCMAKE_CXX_COMPILER=\"$2\" -DKESTRIN_DPKG_BUILDFLAGS=ON && \"$0\" --build \"$1/build\" && cd \"$1/build\" && \"$3\" -G DEB -B \"$1/packages\" \
&& exec \"$3\" -G TGZ -B \"$1/packages\""
      ${CMAKE_COMMAND} ${tree} ${DEBIAN_CXX} ${CMAKE_CPACK_COMMAND})
  file(GLOB packages RELATIVE ${tree}/packages ${tree}/packages/*.deb ${tree}/packages/*.tar.gz)
  list(APPEND names_${umask} ${packages})
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1.1)
endforeach()

list(GET trees 0 first)
list(GET trees 1 second)
list(LENGTH names_022 count)
if(NOT names_022 STREQUAL names_027 OR NOT count EQUAL 3)
  message(FATAL_ERROR "the builds made different packages: '${names_022}' and '${names_027}'")
endif()
foreach(name IN LISTS names_022)
  file(SHA256 ${first}/packages/${name} one)
  file(SHA256 ${second}/packages/${name} two)
  if(NOT one STREQUAL two)
    message(FATAL_ERROR "${name} differs between ${first} and ${second}")
  endif()
endforeach()
message("the same bytes, twice: ${names_022}")
