# SPDX-License-Identifier: MIT
# What `cmake --install` lays out, in two components: runtime (the tool, its
# manual page, its copyright and changelog) and dev (the headers, the CMake
# package kestrin::dol, kestrin.pc, their copyright and changelog).
set(KESTRIN_CMAKE_DIR ${CMAKE_INSTALL_DATADIR}/kestrin/cmake)
set(KESTRIN_PKGCONFIG_DIR ${CMAKE_INSTALL_DATADIR}/pkgconfig)
set(runtime_dirs ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DOCDIR})
set(dev_dirs ${CMAKE_INSTALL_INCLUDEDIR}/kestrin ${KESTRIN_CMAKE_DIR} ${KESTRIN_PKGCONFIG_DIR}
             ${CMAKE_INSTALL_DATAROOTDIR}/doc/kestrin-dev)

# Files are 0644 and the tool 0755, as install() makes them. mkdir obeys the
# umask, so each directory that a component needs and lacks is made first,
# here, 0755; under DESTDIR, a staging folder, every one is. A directory that
# was there before keeps its mode.
foreach(component IN ITEMS runtime dev)
  install(CODE "set(kestrin_dirs \"${${component}_dirs}\")" COMPONENT ${component})
  install(CODE [[
    string(REGEX REPLACE "/+$" "" stage "$ENV{DESTDIR}")
    foreach(dir IN LISTS kestrin_dirs)
      cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX})
      set(dir ${stage}${dir})
      set(own "")
      while((NOT EXISTS ${dir}) OR (NOT stage STREQUAL "" AND NOT dir STREQUAL stage))
        list(PREPEND own ${dir})
        cmake_path(GET dir PARENT_PATH dir)
      endwhile()
      foreach(dir IN LISTS own)
        file(MAKE_DIRECTORY ${dir})
        file(CHMOD ${dir} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                      WORLD_EXECUTE)
      endforeach()
    endforeach()
  ]] COMPONENT ${component})
endforeach()

install(TARGETS kestrin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)

configure_file(man/kestrin.1.in ${PROJECT_BINARY_DIR}/kestrin.1 @ONLY)
if(NOT WIN32)
  # The packages' documents, made in the build folder; gzip -n keeps no name or time.
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
  if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
    message(FATAL_ERROR "LICENSE has no line 'Copyright (c) ...' followed by the terms")
  endif()
  string(REPLACE "\n\n" "\n.\n" terms "${CMAKE_MATCH_2}") # Debian's copyright format 1.0
  string(REPLACE "\n" "\n " terms " ${terms}")
  file(WRITE ${PROJECT_BINARY_DIR}/copyright
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\nUpstream-Name: kestrin\n"
       "Upstream-Contact: ${KESTRIN_MAINTAINER}\n\nFiles: *\nCopyright: ${CMAKE_MATCH_1}\nLicense: Expat\n"
       "Comment: Expat is Debian's name for the MIT licence.\n\nLicense: Expat\n${terms}\n")
  foreach(file kestrin.1 changelog)
    execute_process(COMMAND gzip -9nc ${file} OUTPUT_FILE ${file}.gz WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  install(FILES ${PROJECT_BINARY_DIR}/kestrin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT runtime)
  set(docs ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz)
  install(FILES ${docs} DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT runtime)
  install(FILES ${docs} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/kestrin-dev COMPONENT dev)
endif()

install(FILES src/dol.hpp src/byteswap.hpp DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kestrin COMPONENT dev)
install(TARGETS kestrin_dol EXPORT kestrin_targets)
# kestrin::dol needs nothing else, so its export is the whole package.
install(EXPORT kestrin_targets NAMESPACE kestrin:: FILE kestrinConfig.cmake DESTINATION ${KESTRIN_CMAKE_DIR}
        COMPONENT dev)
include(CMakePackageConfigHelpers)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/kestrinConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES ${PROJECT_BINARY_DIR}/kestrinConfigVersion.cmake DESTINATION ${KESTRIN_CMAKE_DIR} COMPONENT dev)

# kestrin.pc names the prefix it is installed into, which is known only when
# the install runs. The headers are the same on every architecture, so it
# lives in share/.
set(prefix_at_install "@prefix@")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/kestrin.pc.in @ONLY CONTENT [[
prefix=@prefix_at_install@
includedir=${prefix}/@CMAKE_INSTALL_INCLUDEDIR@

Name: kestrin
Description: The DOL header record and byte-order helpers, for C++17 and later
Version: @PROJECT_VERSION@
Cflags: -I${includedir}
]])
install(CODE "set(prefix \${CMAKE_INSTALL_PREFIX})
              configure_file(${PROJECT_BINARY_DIR}/kestrin.pc.in ${PROJECT_BINARY_DIR}/kestrin.pc @ONLY)"
        COMPONENT dev)
install(FILES ${PROJECT_BINARY_DIR}/kestrin.pc DESTINATION ${KESTRIN_PKGCONFIG_DIR} COMPONENT dev)
