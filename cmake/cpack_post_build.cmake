# SPDX-License-Identifier: MIT
# Run by cpack once it has made the packages. cpack gives each member of a
# .deb's outer ar archive the mode that the builder's umask left on its file;
# binutils' ar, in its deterministic mode, writes the three again, in order,
# as 0644 files of 0/0 stamped 0.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.deb$")
    set(dir ${CPACK_TOPLEVEL_DIRECTORY}/ar-members)
    file(REMOVE_RECURSE ${dir})
    file(MAKE_DIRECTORY ${dir})
    execute_process(COMMAND ar x ${package} WORKING_DIRECTORY ${dir} COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE ${package})
    execute_process(COMMAND ar rcD ${package} debian-binary control.tar.gz data.tar.gz WORKING_DIRECTORY ${dir}
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
