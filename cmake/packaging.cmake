# SPDX-License-Identifier: MIT
# The packages that cpack makes of the install's components: the Debian
# packages kestrin (runtime) and kestrin-dev (dev), or one archive of both.
# Every file in them carries the build's timestamp (cmake/timestamp.cmake).
set(CPACK_PACKAGE_NAME kestrin)
set(CPACK_PACKAGE_VENDOR "Kestrin")
set(CPACK_PACKAGE_CONTACT "${KESTRIN_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
# Every package installs into a staging folder as into /usr, so that
# kestrin.pc names /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
# Read by cpack before each generator; it checks what a Debian package needs.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_options.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack_post_build.cmake)
set(CPACK_KESTRIN_SOURCE_DATE_EPOCH ${KESTRIN_SOURCE_DATE_EPOCH})
set(CPACK_KESTRIN_DPKG_BUILDFLAGS ${KESTRIN_DPKG_BUILDFLAGS})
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
