# SPDX-License-Identifier: MIT
# The packages kestrin (component runtime) and kestrin-dev (dev), or one TGZ
# of both; with KESTRIN_DPKG_BUILDFLAGS, a build like Debian's: g++ (clang++
# fortifies no printf in C++), dpkg-buildflags' flags, no .comment section.
# Given the target kestrin, KESTRIN_MAINTAINER and KESTRIN_SOURCE_DATE_EPOCH.
if(KESTRIN_DPKG_BUILDFLAGS)
  find_program(KESTRIN_DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags)
  if(NOT KESTRIN_DPKG_BUILDFLAGS_PROGRAM)
    message(FATAL_ERROR "KESTRIN_DPKG_BUILDFLAGS needs dpkg-buildflags: install dpkg-dev (apt-get install dpkg-dev)")
  elseif(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "Debian's packages are built with g++, not ${CMAKE_CXX_COMPILER_ID}, which fortifies no "
                        "printf in C++: configure with -DCMAKE_CXX_COMPILER=g++ (apt-get install g++)")
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${KESTRIN_DPKG_BUILDFLAGS_PROGRAM} --get ${kind}
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE ${kind} OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  string(APPEND CMAKE_CXX_FLAGS " ${CPPFLAGS} ${CXXFLAGS}")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " ${LDFLAGS}")
  add_custom_command(TARGET kestrin POST_BUILD COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
                                                       $<TARGET_FILE:kestrin>)
endif()

# Read by cpack before each generator.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/cpack-options.cmake @ONLY CONTENT [[
cmake_policy(VERSION 3.20)
set(ENV{SOURCE_DATE_EPOCH} @KESTRIN_SOURCE_DATE_EPOCH@)
if(CPACK_GENERATOR STREQUAL "DEB")
  if(NOT @KESTRIN_DPKG_BUILDFLAGS@ OR @KESTRIN_STATIC@)
    message(FATAL_ERROR "The Debian packages are made from a build like Debian's own, linked dynamically with "
                        "the flags that dpkg-buildflags gives: configure with -DKESTRIN_DPKG_BUILDFLAGS=ON and "
                        "KESTRIN_STATIC=OFF, as the deb preset does")
  endif()
  # Without dpkg-shlibdeps, cpack would quietly make a package with no Depends.
  find_program(dpkg_shlibdeps dpkg-shlibdeps)
  if(NOT dpkg_shlibdeps)
    message(FATAL_ERROR "dpkg-shlibdeps is missing, so the kestrin package's Depends cannot be found: "
                        "install dpkg-dev (apt-get install dpkg-dev)")
  endif()
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "") # each package's synopsis is its own
endif()
]])
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack-options.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/cpack_post_build.cmake)
set(CPACK_PACKAGE_CONTACT "${KESTRIN_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_SET_DESTDIR ON) # a staging folder, as into /usr: kestrin.pc names /usr
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_DEV_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION "libdevel\nMulti-Arch: foreign") # CPack has no Multi-Arch field
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME kestrin)
set(CPACK_DEBIAN_DEV_PACKAGE_NAME kestrin-dev)
file(READ ${PROJECT_SOURCE_DIR}/packaging/kestrin.description CPACK_DEBIAN_RUNTIME_DESCRIPTION)
file(READ ${PROJECT_SOURCE_DIR}/packaging/kestrin-dev.description CPACK_DEBIAN_DEV_DESCRIPTION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/kestrin.description
                                                               ${PROJECT_SOURCE_DIR}/packaging/kestrin-dev.description)
include(CPack)
