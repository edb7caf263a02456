# SPDX-License-Identifier: MIT
# Installs the build into an empty prefix, checks what it laid out, then
# builds and runs a consumer project against it with find_package(kestrin).
# -D: BUILD_DIR, WORK_DIR, CONSUMER_DIR, CXX, SAMPLE
function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGV}\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
list(SORT installed)
set(expected
    bin/kestrin
    include/kestrin/byteswap.hpp
    include/kestrin/dol.hpp
    share/kestrin/cmake/kestrinConfig.cmake
    share/kestrin/cmake/kestrinConfigVersion.cmake
    share/kestrin/cmake/kestrinTargets.cmake
    share/man/man1/kestrin.1)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed:\n  ${installed}\nexpected:\n  ${expected}")
endif()

run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/consumer -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_CXX_COMPILER=${CXX})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
find_program(consumer consumer PATHS ${WORK_DIR}/consumer ${WORK_DIR}/consumer/Debug NO_DEFAULT_PATH REQUIRED)
run(${consumer} ${SAMPLE})
if(NOT out STREQUAL "entry 0x80003100, 2 text, 2 data\n")
  message(FATAL_ERROR "the consumer printed: ${out}")
endif()
