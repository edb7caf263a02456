# SPDX-License-Identifier: MIT
# The README's commands where GoogleTest is missing, in a copy of the
# sources: the first builds the tool and runs it on the sample; the test
# command stops at configure time, naming the package that brings GoogleTest
# and the way to build the tool alone, rather than passing on the tests that
# need none. -D: SOURCE_DIR, WORK_DIR, VERSION
include(${CMAKE_CURRENT_LIST_DIR}/../helpers.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
copy_sources(${WORK_DIR}/tree FALSE)
set(no_gtest -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DKESTRIN_GTEST_SOURCE_DIR=${WORK_DIR}/none)
execute_process(COMMAND ${CMAKE_COMMAND} --preset dev ${no_gtest} WORKING_DIRECTORY ${WORK_DIR}/tree
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0 OR NOT out MATCHES "libgtest-dev" OR NOT out MATCHES "default preset")
  message(FATAL_ERROR "configuring with the tests and without GoogleTest (${rc}) said:\n${out}")
endif()

run(${CMAKE_COMMAND} --preset default ${no_gtest} WORKING_DIRECTORY ${WORK_DIR}/tree)
run(${CMAKE_COMMAND} --build --preset default WORKING_DIRECTORY ${WORK_DIR}/tree)
execute_process(COMMAND build/default/kestrin examples/sample.dol WORKING_DIRECTORY ${WORK_DIR}/tree
                RESULT_VARIABLE rc OUTPUT_VARIABLE report)
sample_report(examples/sample.dol expected)
if(NOT rc EQUAL 0 OR NOT report STREQUAL expected)
  message(FATAL_ERROR "without GoogleTest, the tool built by the default preset (${rc}) printed:\n${report}")
endif()
