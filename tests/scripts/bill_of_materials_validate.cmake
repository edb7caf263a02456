# SPDX-License-Identifier: MIT
# scripts/bill-of-materials validate takes a purl only as packageurl-js
# reads and writes it again, and one purl for one component alone. Each
# case: the purls of two components, and what the check must say ("passes",
# or its error). It needs the schema of scripts/cyclonedx-schema and the
# packageurl-js of scripts/packageurl, in the source tree's build folder.
# -D: SOURCE_DIR, WORK_DIR
include(${CMAKE_CURRENT_LIST_DIR}/../helpers.cmake)
find_program(python3 python3 HINTS /usr/bin NO_DEFAULT_PATH)
find_program(node node)
set(schema ${SOURCE_DIR}/build/cyclonedx/package/res/schema)
if(NOT python3 OR NOT node)
  skipped("/usr/bin/python3 or node is absent (Debian: apt-get install python3 nodejs)")
  return()
elseif(NOT EXISTS ${schema} OR NOT EXISTS ${SOURCE_DIR}/build/packageurl/package)
  skipped("build/cyclonedx or build/packageurl is absent: run scripts/cyclonedx-schema and scripts/packageurl")
  return()
endif()
file(REMOVE_RECURSE ${WORK_DIR})
set(git "pkg:generic/llvm-project@16.0.1?vcs_url=git")
set(cases
  "as packageurl-js writes them|pkg:deb/debian/libc6@2.36-9+deb12u4?arch=amd64|pkg:npm/%40bjorn3/browser_wasi_shim@0.4.2|passes"
  "a + left as it is in a qualifier, which reads as a space|${git}+https://github.com/llvm/llvm-project|pkg:generic/musl@1.2.4|read and written again as ${git}%20https%3A%2F%2Fgithub.com%2Fllvm%2Fllvm-project"
  "a + in a version, encoded|pkg:deb/debian/libc6@2.36-9%2Bdeb12u4?arch=amd64|pkg:generic/musl@1.2.4|read and written again"
  "no purl at all|pkg:|pkg:generic/musl@1.2.4|is no purl that packageurl-js can read"
  "one purl for two components|pkg:generic/musl@1.2.4|pkg:generic/musl@1.2.4|names more than one component")
set(n 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(POP_FRONT fields what first second want)
  math(EXPR n "${n} + 1")
  set(components "")
  set(ids 0 1)
  set(both "${first}" "${second}")
  foreach(i purl IN ZIP_LISTS ids both)
    list(APPEND components "{\"type\": \"library\", \"bom-ref\": \"c${i}\", \"name\": \"c${i}\", \"version\": \"1\",
        \"supplier\": {\"name\": \"someone\"}, \"purl\": \"${purl}\"}")
  endforeach()
  list(JOIN components "," components)
  file(WRITE ${WORK_DIR}/${n}.cdx.json "{\"bomFormat\": \"CycloneDX\", \"specVersion\": \"1.5\", \"version\": 1,
    \"metadata\": {\"timestamp\": \"2026-12-25T00:00:00Z\", \"authors\": [{\"name\": \"someone\"}]},
    \"components\": [${components}],
    \"dependencies\": [{\"ref\": \"c0\", \"dependsOn\": []}, {\"ref\": \"c1\", \"dependsOn\": []}]}")
  execute_process(COMMAND ${python3} ${SOURCE_DIR}/scripts/bill-of-materials validate ${WORK_DIR}/${n}.cdx.json ${schema}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  expect_check("purls ${what}" "${want}" "${rc}" "${err}")
endforeach()
