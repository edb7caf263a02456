# SPDX-License-Identifier: MIT
# Run by cpack once it has made the packages. cpack gives each member of a
# .deb's outer ar archive the mode that the builder's umask left on its file:
# dpkg pays it no heed, but it would make the package's bytes depend on the
# umask. Every member's mode becomes 0644, written over the header in place.
set(mode_field ${CPACK_TOPLEVEL_DIRECTORY}/ar-member-mode)
file(WRITE ${mode_field} "100644  ") # the field is 8 characters, blank-padded
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE ${package} size)
  set(at 8) # past the archive's magic, "!<arch>\n"
  while(at LESS size)
    # A member's 60-byte header: name 16, mtime 12, uid 6, gid 6, mode 8, size 10, magic 2.
    math(EXPR mode_at "${at} + 40")
    math(EXPR size_at "${at} + 48")
    file(READ ${package} member_size OFFSET ${size_at} LIMIT 10)
    string(STRIP "${member_size}" member_size)
    execute_process(COMMAND dd of=${package} bs=1 seek=${mode_at} conv=notrunc status=none
                    INPUT_FILE ${mode_field} COMMAND_ERROR_IS_FATAL ANY)
    math(EXPR at "${at} + 60 + ${member_size} + ${member_size} % 2") # members start on even offsets
  endwhile()
endforeach()
