# SPDX-License-Identifier: MIT
# Helpers for the script tests: run a command, copy the sources, list and
# check what an install lays out, and build and run the example consumers
# against an installed prefix in the ways a consumer may: the C++ one with
# find_package at C++17 and at C++20 and with pkg-config at C++17 (told the
# prefix, as for a tree unpacked away from where it belongs); the C one with
# gcc and clang, those that there are, each at C99 and at C11 with strict
# warnings, through find_package and through pkg-config.
# -D: SOURCE_DIR, and what the functions below name.
cmake_minimum_required(VERSION 3.25)
set(SAMPLE ${SOURCE_DIR}/examples/sample.dol)
set(CONSUMER_DIR ${SOURCE_DIR}/examples/consumer)
set(C_CONSUMER_DIR ${SOURCE_DIR}/examples/c_consumer)
set(STRICT_C -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow -Werror)

# Says why the test is skipped, for the caller to return then: "SKIPPED:",
# which ctest takes as a skip, and the reason's first line as a label of the
# test, which ctest's summary lists with the number of tests that gave it.
function(skipped)
  string(CONCAT why ${ARGN})
  string(REGEX MATCH "^[^\n]*" first "${why}")
  message("SKIPPED: ${why}\n<CTestLabel>skipped: ${first}</CTestLabel>")
endfunction()

# Runs a command; fails the test, with its output, if it fails.
function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGV}\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# Sets python3 to Debian's /usr/bin/python3, which scripts/bill-of-materials
# runs on, or skips the calling test, saying so. A macro, so that its
# return() ends the caller.
macro(require_python3)
  find_program(python3 python3 HINTS /usr/bin NO_DEFAULT_PATH)
  if(NOT python3)
    skipped("/usr/bin/python3 is absent (Debian: apt-get install python3)")
    return()
  endif()
endmacro()

# Fails the test unless a check of `what` passed, where `want` is
# "passes", or failed (status `rc`) with `want` in its error, `err`.
function(expect_check what want rc err)
  string(FIND "${err}" "${want}" at)
  if(want STREQUAL "passes" AND NOT rc EQUAL 0)
    message(FATAL_ERROR "${what}: the check failed:\n${err}")
  elseif(NOT want STREQUAL "passes" AND (rc EQUAL 0 OR at EQUAL -1))
    message(FATAL_ERROR "${what}: the check said (${rc}) '${err}', not '${want}'")
  endif()
endfunction()

# What the tool prints for the sample, named on its command line as `name`.
# -D: VERSION
function(sample_report name out)
  file(READ ${SOURCE_DIR}/tests/golden/sample.txt body) # the report after the banner and file name
  set(${out} "Kestrin v. ${VERSION} by Brimwick\n\nFilename: ${name}\n${body}" PARENT_SCOPE)
endfunction()

# Copies the source tree SOURCE_DIR into `dest`, leaving out build folders;
# its git history too, unless `with_git` is true.
function(copy_sources dest with_git)
  file(GLOB parts LIST_DIRECTORIES true ${SOURCE_DIR}/*) # hidden entries too
  list(FILTER parts EXCLUDE REGEX "/(build[^/]*|out)$")
  if(NOT with_git)
    list(FILTER parts EXCLUDE REGEX "/\\.git$")
  endif()
  file(MAKE_DIRECTORY ${dest})
  file(COPY ${parts} DESTINATION ${dest})
endfunction()

# The files that an install of `components` (runtime, dev) lays out, as
# listed in installed.txt, relative to the prefix and sorted.
function(installed_files out)
  file(STRINGS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/packaging/installed.txt lines REGEX "^[a-z]+ ")
  set(files "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([a-z]+) (.+)$" AND CMAKE_MATCH_1 IN_LIST ARGN)
      list(APPEND files ${CMAKE_MATCH_2})
    endif()
  endforeach()
  list(SORT files)
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

# The mode that a path laid out by an install should have, as `ls -l` shows
# it: 0755 for directories and for anything under a bin/, 0644 for the rest.
function(expected_mode path is_dir out)
  if(is_dir)
    set(${out} drwxr-xr-x PARENT_SCOPE)
  elseif(path MATCHES "(^|/)bin/[^/]+$")
    set(${out} -rwxr-xr-x PARENT_SCOPE)
  else()
    set(${out} -rw-r--r-- PARENT_SCOPE)
  endif()
endfunction()

# Fails unless every file and directory under `root` has the mode that
# expected_mode gives; but for those given as "MODE PATH" after `root` (as `ls -ld`
# shows the mode, the path relative to `root`).
function(check_modes root)
  tree_listing(${root} listing)
  foreach(entry IN LISTS listing)
    string(REGEX MATCH "^([^ ]+) (.+)$" entry "${entry}")
    set(mode ${CMAKE_MATCH_1})
    set(path ${CMAKE_MATCH_2})
    if(mode MATCHES "^d")
      expected_mode(${path} TRUE want)
    else()
      expected_mode(${path} FALSE want)
    endif()
    foreach(given IN LISTS ARGN)
      if(given MATCHES "^([^ ]+) (.+)$" AND CMAKE_MATCH_2 STREQUAL path)
        set(want ${CMAKE_MATCH_1})
      endif()
    endforeach()
    if(NOT mode STREQUAL want)
      message(FATAL_ERROR "${root}/${path} is ${mode}, not ${want}")
    endif()
  endforeach()
endfunction()

# What is under `root`, sorted, each entry as "MODE PATH": the mode as
# `ls -ld` shows it, the path relative to `root`.
function(tree_listing root out)
  file(GLOB_RECURSE paths LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
  list(SORT paths)
  set(listing "")
  foreach(path IN LISTS paths)
    execute_process(COMMAND ls -ld ${root}/${path} OUTPUT_VARIABLE line COMMAND_ERROR_IS_FATAL ANY)
    string(SUBSTRING "${line}" 0 10 mode)
    list(APPEND listing "${mode} ${path}")
  endforeach()
  set(${out} "${listing}" PARENT_SCOPE)
endfunction()

# Builds the consumer in CONSUMER_DIR against `prefix` under WORK_DIR/`name`
# and checks what it prints for SAMPLE and for a header whose only nonzero
# word is a text slot's size (a slot that holds no section).
function(consume prefix name)
  set(dir ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${dir})
  execute_process(COMMAND sh -c "head -c 144 /dev/zero; printf '\\000\\000\\000\\040'; head -c 108 /dev/zero"
                  OUTPUT_FILE ${WORK_DIR}/size_only.dol COMMAND_ERROR_IS_FATAL ANY)
  set(programs "")
  foreach(standard 17 20)
    run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${dir}/cmake${standard} -DCMAKE_PREFIX_PATH=${prefix}
        -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_CXX_STANDARD=${standard} -DCMAKE_CXX_EXTENSIONS=OFF)
    run(${CMAKE_COMMAND} --build ${dir}/cmake${standard} --verbose)
    # kestrin::dol must not raise the consumer's own choice of standard.
    if(NOT out MATCHES "-std=c\\+\\+${standard} ")
      message(FATAL_ERROR "the consumer was not built as C++${standard}:\n${out}")
    endif()
    list(APPEND programs ${dir}/cmake${standard}/consumer)
  endforeach()

  # Each C compiler there is: a machine may have gcc or clang alone.
  find_program(gcc gcc)
  find_program(clang NAMES clang clang-14)
  set(c_compilers "")
  foreach(cc IN ITEMS gcc clang)
    if(${cc})
      list(APPEND c_compilers ${${cc}})
    else()
      message("${cc} is absent: the C consumer is not built with it (Debian: apt-get install ${cc})")
    endif()
  endforeach()
  foreach(cc IN LISTS c_compilers)
    get_filename_component(cc_name ${cc} NAME)
    foreach(standard 99 11)
      set(build ${dir}/c-${cc_name}-${standard})
      string(REPLACE ";" " " flags "${STRICT_C}")
      run(${CMAKE_COMMAND} -S ${C_CONSUMER_DIR} -B ${build} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_C_COMPILER=${cc}
          -DCMAKE_C_STANDARD=${standard} -DCMAKE_C_EXTENSIONS=OFF -DCMAKE_C_FLAGS=${flags})
      run(${CMAKE_COMMAND} --build ${build})
      list(APPEND programs ${build}/consumer)
    endforeach()
  endforeach()

  find_program(pkg_config pkg-config)
  if(pkg_config)
    run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${prefix}/share/pkgconfig ${pkg_config}
        --define-variable=prefix=${prefix} --cflags kestrin)
    string(STRIP "${out}" cflags)
    separate_arguments(cflags UNIX_COMMAND "${cflags}")
    run(${CXX} -std=c++17 -Wall -Wextra -Wpedantic -Werror ${cflags} ${CONSUMER_DIR}/consumer.cpp
        -o ${dir}/pkgconfig_consumer)
    list(APPEND programs ${dir}/pkgconfig_consumer)
    foreach(cc IN LISTS c_compilers)
      get_filename_component(cc_name ${cc} NAME)
      run(${cc} -std=c11 ${STRICT_C} ${cflags} ${C_CONSUMER_DIR}/consumer.c -o ${dir}/pkgconfig_c_${cc_name})
      list(APPEND programs ${dir}/pkgconfig_c_${cc_name})
    endforeach()
  else()
    message(WARNING "pkg-config is absent: the consumers are not built through kestrin.pc")
  endif()

  foreach(program IN LISTS programs)
    foreach(input "${SAMPLE}|entry 0x80003100, 2 text, 2 data\n" "${WORK_DIR}/size_only.dol|entry 0x00000000, 0 text, 0 data\n")
      string(REPLACE "|" ";" input "${input}")
      list(GET input 0 dol)
      list(GET input 1 want)
      run(${program} ${dol})
      if(NOT out STREQUAL want)
        message(FATAL_ERROR "${program} ${dol} printed '${out}', not '${want}'")
      endif()
    endforeach()
  endforeach()
endfunction()
