# SPDX-License-Identifier: MIT
# Where GoogleTest is missing, a build with its tests on stops at configure
# time, naming the package that brings it and the way to build the tool
# alone, rather than passing on the tests that need no GoogleTest.
# -D: SOURCE_DIR, WORK_DIR
file(REMOVE_RECURSE ${WORK_DIR})
set(no_gtest -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DKESTRIN_GTEST_SOURCE_DIR=${WORK_DIR}/none)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/tests ${no_gtest}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0 OR NOT out MATCHES "libgtest-dev" OR NOT out MATCHES "-DBUILD_TESTING=OFF")
  message(FATAL_ERROR "configuring with the tests and without GoogleTest (${rc}) said:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/tool ${no_gtest} -DBUILD_TESTING=OFF
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring the tool alone without GoogleTest failed (${rc}):\n${out}")
endif()
