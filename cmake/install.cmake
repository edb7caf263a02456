# SPDX-License-Identifier: MIT
# What `cmake --install` lays out, and the packages cpack makes of it:
#   bin/kestrin, share/man/man1/kestrin.1,
#   include/kestrin/{dol,byteswap}.hpp and the CMake package kestrin::dol.
include(CMakePackageConfigHelpers)

set(KESTRIN_CMAKE_DIR ${CMAKE_INSTALL_DATADIR}/kestrin/cmake)

install(TARGETS kestrin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
configure_file(man/kestrin.1.in ${PROJECT_BINARY_DIR}/kestrin.1 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kestrin.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES src/dol.hpp src/byteswap.hpp DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kestrin)

install(TARGETS kestrin_dol EXPORT kestrin_targets)
install(EXPORT kestrin_targets NAMESPACE kestrin:: FILE kestrinTargets.cmake DESTINATION ${KESTRIN_CMAKE_DIR})
configure_package_config_file(cmake/kestrinConfig.cmake.in ${PROJECT_BINARY_DIR}/kestrinConfig.cmake
                              INSTALL_DESTINATION ${KESTRIN_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/kestrinConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES ${PROJECT_BINARY_DIR}/kestrinConfig.cmake ${PROJECT_BINARY_DIR}/kestrinConfigVersion.cmake
        DESTINATION ${KESTRIN_CMAKE_DIR})

set(CPACK_PACKAGE_NAME kestrin)
set(CPACK_PACKAGE_VENDOR "Kestrin")
set(CPACK_PACKAGE_CONTACT "Kestrin maintainers <maintainers@kestrin.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print the header of a GameCube or Wii DOL executable")
set(CPACK_PACKAGE_DESCRIPTION
    "Kestrin prints, as plain text, the 256-byte header of a DOL file, the executable
format of the GameCube and Wii consoles: every text and data section slot with
its file offset, load address and size, the BSS area, the entry point and the
closing words. It also installs the header record and byte-order helpers as
C++ headers, with a CMake package, for programs that read DOL headers.")
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
find_program(KESTRIN_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KESTRIN_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
