# SPDX-License-Identifier: MIT
# Read by cpack before each generator runs.

# Every file in every archive gets the build's one timestamp.
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_KESTRIN_SOURCE_DATE_EPOCH})

if(CPACK_GENERATOR STREQUAL "DEB")
  # Each package's description starts with its own synopsis, so the
  # project's is not put before it.
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")

  # Debian's packages link the tool dynamically, as a distribution's tools are.
  if(CPACK_KESTRIN_STATIC)
    message(FATAL_ERROR "The Debian packages are made from a dynamically linked build: configure with "
                        "KESTRIN_STATIC=OFF")
  endif()

  # Without dpkg-shlibdeps, cpack would quietly make a package with no Depends.
  find_program(KESTRIN_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(NOT KESTRIN_DPKG_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps is missing, so the kestrin package's Depends cannot be found: "
                        "install dpkg-dev (apt-get install dpkg-dev)")
  endif()
endif()
