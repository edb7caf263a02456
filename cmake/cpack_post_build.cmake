# SPDX-License-Identifier: MIT
# Run by cpack after the packages: cpack gives a .deb's ar members the modes
# of the umask; ar's deterministic mode writes them again, 0644, 0/0, time 0.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.deb$")
    set(dir ${CPACK_TOPLEVEL_DIRECTORY}/ar-members)
    file(MAKE_DIRECTORY ${dir})
    execute_process(COMMAND ar x ${package} WORKING_DIRECTORY ${dir} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ar rcD ${package} debian-binary control.tar.gz data.tar.gz WORKING_DIRECTORY ${dir}
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
