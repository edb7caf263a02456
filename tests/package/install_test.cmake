# SPDX-License-Identifier: MIT
# Installs the build into an empty prefix under umask 027, checks what it laid
# out and its modes, then builds and runs the example consumer against it.
# -D: BUILD_DIR, WORK_DIR, CONSUMER_DIR, CXX, SAMPLE
include(${CMAKE_CURRENT_LIST_DIR}/consume.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
run(sh -c "umask 027 && exec \"$0\" --install \"$1\" --prefix \"$2\"" ${CMAKE_COMMAND} ${BUILD_DIR} ${prefix})

file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
list(SORT installed)
set(expected
    bin/kestrin
    include/kestrin/byteswap.hpp
    include/kestrin/dol.hpp
    share/doc/kestrin-dev/changelog.gz
    share/doc/kestrin-dev/copyright
    share/doc/kestrin/changelog.gz
    share/doc/kestrin/copyright
    share/kestrin/cmake/kestrinConfig.cmake
    share/kestrin/cmake/kestrinConfigVersion.cmake
    share/kestrin/cmake/kestrinTargets.cmake
    share/man/man1/kestrin.1.gz
    share/pkgconfig/kestrin.pc)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed:\n  ${installed}\nexpected:\n  ${expected}")
endif()
check_modes(${prefix})
consume(${prefix} consumer)
