# SPDX-License-Identifier: MIT
# The install rules, components runtime and dev, of the targets kestrin and
# kestrin_dol and of the manual page that configure made, kestrin.1.
set(cmake_dir ${CMAKE_INSTALL_DATADIR}/kestrin/cmake)
set(pc_dir ${CMAKE_INSTALL_DATADIR}/pkgconfig) # the headers suit every architecture
set(runtime_dirs ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}/man1)
set(dev_dirs ${CMAKE_INSTALL_INCLUDEDIR}/kestrin ${cmake_dir} ${pc_dir})

# As install -d does, each directory that the install makes is 0755 whatever the
# umask, and one that was there keeps its mode. The manifest lists those it makes,
# so that removing what it lists, deepest first, leaves the prefix as it was.
foreach(component IN ITEMS runtime dev)
  install(CODE "set(kestrin_dirs \"${${component}_dirs}\")" COMPONENT ${component})
  install(CODE [[
    foreach(dir IN LISTS kestrin_dirs)
      cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY $ENV{DESTDIR}${CMAKE_INSTALL_PREFIX})
      set(missing "")
      while(NOT EXISTS ${dir})
        list(PREPEND missing ${dir})
        cmake_path(GET dir PARENT_PATH dir)
      endwhile()
      foreach(dir IN LISTS missing)
        file(MAKE_DIRECTORY ${dir})
        file(CHMOD ${dir} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                      WORLD_READ WORLD_EXECUTE)
      endforeach()
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES ${missing})
    endforeach()
  ]] COMPONENT ${component})
endforeach()

install(TARGETS kestrin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
install(FILES ${PROJECT_BINARY_DIR}/kestrin.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT runtime)
install(FILES src/dol.h src/dol.hpp src/byteswap.hpp DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kestrin COMPONENT dev)
install(TARGETS kestrin_dol EXPORT kestrin_targets) # the whole CMake package
install(EXPORT kestrin_targets NAMESPACE kestrin:: FILE kestrinConfig.cmake DESTINATION ${cmake_dir} COMPONENT dev)
include(CMakePackageConfigHelpers)
# ARCH_INDEPENDENT returns before the word-size check, but CMake still
# writes this build's word size into the code after it: without one, the
# file is the same on 32- and 64-bit builders.
block()
  set(CMAKE_SIZEOF_VOID_P "")
  write_basic_package_version_file(kestrinConfigVersion.cmake COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
endblock()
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
