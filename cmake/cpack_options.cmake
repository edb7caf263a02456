# SPDX-License-Identifier: MIT
# Read by cpack before each generator runs.
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_KESTRIN_SOURCE_DATE_EPOCH}) # every file's one timestamp

if(CPACK_GENERATOR STREQUAL "DEB")
  # Each package's description starts with its own synopsis, not the project's.
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
  if(NOT CPACK_KESTRIN_DPKG_BUILDFLAGS OR CPACK_KESTRIN_STATIC)
    message(FATAL_ERROR "The Debian packages are made from a build like Debian's own, linked dynamically with "
                        "the flags that dpkg-buildflags gives: configure with -DKESTRIN_DPKG_BUILDFLAGS=ON and "
                        "KESTRIN_STATIC=OFF, as the deb preset does")
  endif()
  # Without dpkg-shlibdeps, cpack would quietly make a package with no Depends.
  find_program(KESTRIN_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(NOT KESTRIN_DPKG_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps is missing, so the kestrin package's Depends cannot be found: "
                        "install dpkg-dev (apt-get install dpkg-dev)")
  endif()
endif()
