# SPDX-License-Identifier: MIT
# The install rules, components runtime and dev. Given the targets kestrin
# and kestrin_dol, KESTRIN_MAN_PAGE and KESTRIN_DOCS.
set(cmake_dir ${CMAKE_INSTALL_DATADIR}/kestrin/cmake)
set(pc_dir ${CMAKE_INSTALL_DATADIR}/pkgconfig) # the headers suit every architecture
set(runtime_dirs ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DOCDIR})
set(dev_dirs ${CMAKE_INSTALL_INCLUDEDIR}/kestrin ${cmake_dir} ${pc_dir} ${CMAKE_INSTALL_DATAROOTDIR}/doc/kestrin-dev)

# mkdir obeys the umask: each directory that a component lacks is made 0755
# first, as is each under DESTDIR, a staging folder; others keep their mode.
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
      if(own)
        file(MAKE_DIRECTORY ${own})
        file(CHMOD ${own} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                      WORLD_READ WORLD_EXECUTE)
      endif()
    endforeach()
  ]] COMPONENT ${component})
endforeach()

install(TARGETS kestrin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
install(FILES ${KESTRIN_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT runtime)
install(FILES ${KESTRIN_DOCS} DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT runtime)
install(FILES ${KESTRIN_DOCS} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/kestrin-dev COMPONENT dev)
install(FILES src/dol.h src/dol.hpp src/byteswap.hpp DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kestrin COMPONENT dev)
install(TARGETS kestrin_dol EXPORT kestrin_targets) # the whole CMake package
install(EXPORT kestrin_targets NAMESPACE kestrin:: FILE kestrinConfig.cmake DESTINATION ${cmake_dir} COMPONENT dev)
include(CMakePackageConfigHelpers)
write_basic_package_version_file(kestrinConfigVersion.cmake COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES ${PROJECT_BINARY_DIR}/kestrinConfigVersion.cmake DESTINATION ${cmake_dir} COMPONENT dev)

# kestrin.pc names the prefix, so each install writes its own into place.
install(CODE "
  set(pc \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${pc_dir}/kestrin.pc\")
  message(STATUS \"Installing: \${pc}\")
  file(CONFIGURE OUTPUT \${pc} @ONLY CONTENT [[prefix=@CMAKE_INSTALL_PREFIX@
includedir=\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}

Name: kestrin
Description: The DOL header record and byte-order helpers, for C99 and C++17 and later
Version: ${PROJECT_VERSION}
Cflags: -I\${includedir}
]])
  file(CHMOD \${pc} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \${pc})
" COMPONENT dev)
