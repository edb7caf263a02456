# SPDX-License-Identifier: MIT
# Installs the build as a user would into ~/.local, whose directories are
# the user's own (home and .local 0700, .local/share 0750), under umask 027;
# then again over it, under umask 022; then into a prefix that does not exist
# yet. Checks what was laid out and every mode, that kestrin.pc names the
# prefix as it is, and builds and runs the example consumer against it. Then
# installs into two prefixes at once, again and again: each gets a kestrin.pc
# of its own prefix. -D: BUILD_DIR, WORK_DIR, SOURCE_DIR, CXX
include(${CMAKE_CURRENT_LIST_DIR}/../helpers.cmake)

function(install_into prefix umask)
  run(sh -c "umask ${umask} && exec \"$0\" --install \"$1\" --prefix \"$2\"" ${CMAKE_COMMAND} ${BUILD_DIR} ${prefix})
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(home ${WORK_DIR}/home)
file(MAKE_DIRECTORY ${home}/.local/share ${WORK_DIR}/fresh)
file(CHMOD ${home} ${home}/.local PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(CHMOD ${home}/.local/share PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
set(users_own "drwx------ .local" "drwxr-x--- .local/share")

install_into(${home}/.local 027)
file(GLOB_RECURSE installed RELATIVE ${home}/.local ${home}/.local/*)
list(SORT installed)
installed_files(expected runtime dev)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed:\n  ${installed}\nexpected:\n  ${expected}")
endif()
check_modes(${home} ${users_own})
# The version file is the same whatever the builder's word size.
file(READ ${home}/.local/share/kestrin/cmake/kestrinConfigVersion.cmake version_file)
if(version_file MATCHES "STREQUAL \"[0-9]+\"")
  message(FATAL_ERROR "kestrinConfigVersion.cmake holds this builder's word size:\n${version_file}")
endif()
install_into(${home}/.local 022)
check_modes(${home} ${users_own})
install_into(${WORK_DIR}/fresh/new/prefix 027)
check_modes(${WORK_DIR}/fresh)

find_program(pkg_config pkg-config)
if(pkg_config)
  # The headers alone: nothing to link.
  run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${home}/.local/share/pkgconfig ${pkg_config} --cflags --libs kestrin)
  string(STRIP "${out}" out)
  if(NOT out STREQUAL "-I${home}/.local/include")
    message(FATAL_ERROR "pkg-config --cflags --libs kestrin printed '${out}', not '-I${home}/.local/include'")
  endif()
endif()
consume(${home}/.local consumer)

# Installs at once into two prefixes, twenty times over: the commands of one
# execute_process run together, the first's output to no reader.
set(quiet_install "exec \"$0\" --install \"$1\" --prefix \"$2\" --component dev > /dev/null")
foreach(round RANGE 1 20)
  execute_process(COMMAND sh -c "${quiet_install}" ${CMAKE_COMMAND} ${BUILD_DIR} ${WORK_DIR}/one
                  COMMAND sh -c "${quiet_install}" ${CMAKE_COMMAND} ${BUILD_DIR} ${WORK_DIR}/two
                  RESULTS_VARIABLE results ERROR_VARIABLE err)
  foreach(prefix one two)
    file(STRINGS ${WORK_DIR}/${prefix}/share/pkgconfig/kestrin.pc line REGEX "^prefix=")
    if(NOT results STREQUAL "0;0" OR NOT line STREQUAL "prefix=${WORK_DIR}/${prefix}")
      message(FATAL_ERROR "round ${round} of two installs at once (${results}): ${prefix}'s kestrin.pc says "
                          "'${line}'\n${err}")
    endif()
  endforeach()
endforeach()
