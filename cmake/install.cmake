# SPDX-License-Identifier: MIT
# What `cmake --install` lays out, in two components:
#   runtime: bin/kestrin, its manual page, share/doc/kestrin/{copyright,changelog.gz};
#   dev: include/kestrin/{dol,byteswap}.hpp, the CMake package kestrin::dol,
#     share/pkgconfig/kestrin.pc, share/doc/kestrin-dev/{copyright,changelog.gz}.
# Files are 0644 and the tool 0755. Each directory that the install makes is
# 0755, whatever the umask; one that was there before keeps its mode.
set(KESTRIN_CMAKE_DIR ${CMAKE_INSTALL_DATADIR}/kestrin/cmake)
set(KESTRIN_PKGCONFIG_DIR ${CMAKE_INSTALL_DATADIR}/pkgconfig)
set(runtime_dirs ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DOCDIR})
set(dev_dirs ${CMAKE_INSTALL_INCLUDEDIR}/kestrin ${KESTRIN_CMAKE_DIR} ${KESTRIN_PKGCONFIG_DIR}
             ${CMAKE_INSTALL_DATAROOTDIR}/doc/kestrin-dev)

# mkdir obeys the umask, whatever mode install() asks for, so the directories
# that a component needs are made first, here, 0755: those that are missing,
# and under DESTDIR, a staging folder, all of them.
foreach(component runtime dev)
  if(NOT WIN32)
    install(CODE "set(kestrin_dirs \"${${component}_dirs}\")" COMPONENT ${component})
    install(CODE [[
      string(REGEX REPLACE "/+$" "" stage "$ENV{DESTDIR}")
      string(LENGTH "${stage}" stage_length)
      foreach(dir IN LISTS kestrin_dirs)
        if(NOT IS_ABSOLUTE ${dir})
          set(dir ${CMAKE_INSTALL_PREFIX}/${dir})
        endif()
        set(dir ${stage}${dir})
        set(own "")
        string(LENGTH ${dir} length)
        while((NOT EXISTS ${dir}) OR (stage_length GREATER 0 AND length GREATER stage_length))
          list(PREPEND own ${dir})
          get_filename_component(dir ${dir} DIRECTORY)
          string(LENGTH ${dir} length)
        endwhile()
        foreach(dir IN LISTS own)
          file(MAKE_DIRECTORY ${dir})
          file(CHMOD ${dir} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                        WORLD_READ WORLD_EXECUTE)
        endforeach()
      endforeach()
    ]] COMPONENT ${component})
  endif()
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
