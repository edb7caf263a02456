# SPDX-License-Identifier: MIT
# What `cmake --install` lays out, in two components, and the packages cpack
# makes of them:
#   runtime (the kestrin package): bin/kestrin, the manual page, and
#     share/doc/kestrin/{copyright,changelog.gz};
#   dev (kestrin-dev): include/kestrin/{dol,byteswap}.hpp, the CMake package
#     kestrin::dol, share/pkgconfig/kestrin.pc, and
#     share/doc/kestrin-dev/{copyright,changelog.gz}.
# Files are 0644, the tool and every directory 0755, whatever the umask.
include(CMakePackageConfigHelpers)

set(KESTRIN_CMAKE_DIR ${CMAKE_INSTALL_DATADIR}/kestrin/cmake)
set(KESTRIN_PKGCONFIG_DIR ${CMAKE_INSTALL_DATADIR}/pkgconfig)
set(CPACK_PACKAGE_CONTACT "Kestrin maintainers <maintainers@kestrin.example>")

install(TARGETS kestrin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)

configure_file(man/kestrin.1.in ${PROJECT_BINARY_DIR}/kestrin.1 @ONLY)
if(NOT WIN32)
  include(cmake/package_docs.cmake)
  install(FILES ${PROJECT_BINARY_DIR}/kestrin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT runtime)
  set(docs ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz)
  install(FILES ${docs} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/kestrin COMPONENT runtime)
  install(FILES ${docs} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/kestrin-dev COMPONENT dev)
endif()

install(FILES src/dol.hpp src/byteswap.hpp DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kestrin COMPONENT dev)
install(TARGETS kestrin_dol EXPORT kestrin_targets)
install(EXPORT kestrin_targets NAMESPACE kestrin:: FILE kestrinTargets.cmake DESTINATION ${KESTRIN_CMAKE_DIR}
        COMPONENT dev)
configure_package_config_file(cmake/kestrinConfig.cmake.in ${PROJECT_BINARY_DIR}/kestrinConfig.cmake
                              INSTALL_DESTINATION ${KESTRIN_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/kestrinConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES ${PROJECT_BINARY_DIR}/kestrinConfig.cmake ${PROJECT_BINARY_DIR}/kestrinConfigVersion.cmake
        DESTINATION ${KESTRIN_CMAKE_DIR} COMPONENT dev)

# The headers are the same on every architecture, so kestrin.pc lives in
# share/. Its prefix is found from where it lies, so that any prefix works.
file(RELATIVE_PATH pc_to_prefix /${KESTRIN_PKGCONFIG_DIR} /)
string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/kestrin.pc @ONLY CONTENT [[
prefix=${pcfiledir}/@pc_to_prefix@
includedir=${prefix}/@CMAKE_INSTALL_INCLUDEDIR@

Name: kestrin
Description: The DOL header record and byte-order helpers, for C++17 and later
Version: @PROJECT_VERSION@
Cflags: -I${includedir}
]])
install(FILES ${PROJECT_BINARY_DIR}/kestrin.pc DESTINATION ${KESTRIN_PKGCONFIG_DIR} COMPONENT dev)

# mkdir obeys the umask, whatever mode install() asks for: once the files are
# in, open every directory that holds one to all, up to the prefix (or, when
# staging a package, up to DESTDIR).
if(NOT WIN32)
  foreach(component runtime dev)
    install(CODE [[
      set(top "$ENV{DESTDIR}")
      if(top STREQUAL "")
        set(top "${CMAKE_INSTALL_PREFIX}")
      endif()
      file(REAL_PATH "${top}" top)
      set(dirs "")
      foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
        file(REAL_PATH "$ENV{DESTDIR}${file}" file) # the manifest leaves DESTDIR out
        get_filename_component(dir "${file}" DIRECTORY)
        string(FIND "${dir}/" "${top}/" at)
        while(at EQUAL 0 AND NOT dir STREQUAL top)
          list(APPEND dirs "${dir}")
          get_filename_component(dir "${dir}" DIRECTORY)
        endwhile()
      endforeach()
      list(REMOVE_DUPLICATES dirs)
      if(dirs)
        execute_process(COMMAND chmod go+rx ${dirs} COMMAND_ERROR_IS_FATAL ANY)
      endif()
    ]] COMPONENT ${component})
  endforeach()
endif()

set(CPACK_PACKAGE_NAME kestrin)
set(CPACK_PACKAGE_VENDOR "Kestrin")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
# Run by cpack before each generator: it stamps every archive with the build's
# timestamp and stops a .deb that would lack its Depends; and after it.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_options.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack_post_build.cmake)
set(CPACK_KESTRIN_SOURCE_DATE_EPOCH ${KESTRIN_SOURCE_DATE_EPOCH})
set(CPACK_KESTRIN_STATIC ${KESTRIN_STATIC})

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME kestrin)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
    "print the header of a GameCube or Wii DOL executable
Kestrin prints, as plain text, the 256-byte header of a DOL file, the
executable format of the GameCube and Wii consoles: every text and data
section slot with its file offset, load address and size, the BSS area, the
entry point and the closing words. It reads nothing past the header and
prints the same report on any host.")
set(CPACK_DEBIAN_DEV_PACKAGE_NAME kestrin-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_ARCHITECTURE all)
# CPack has no field for Multi-Arch; it follows Section on a line of its own.
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION "libdevel\nMulti-Arch: foreign")
set(CPACK_DEBIAN_DEV_DESCRIPTION
    "DOL executable header record and byte-order helpers for C++
The C++17 headers of Kestrin: the 256-byte header record of a DOL file, the
executable format of the GameCube and Wii consoles, laid out as in the file,
and the helpers that turn its big-endian words into host values. They come
with a CMake package (kestrin::dol) and a pkg-config file (kestrin).")
include(CPack)
