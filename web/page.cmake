# SPDX-License-Identifier: MIT
# Writes the page, OUT, from the template web/page.html: the version, and
# the script, BUNDLE, that esbuild made of page.js with the shim and the
# module inside, so the page is one file. -D: BUNDLE, VERSION, OUT
file(READ ${CMAKE_CURRENT_LIST_DIR}/page.html page)
file(READ ${BUNDLE} script)
# Inside <script>, only "</script" would end it early.
string(REPLACE "</script" "<\\/script" script "${script}")
string(REPLACE "@PROJECT_VERSION@" "${VERSION}" page "${page}")
string(REPLACE "@SCRIPT@" "${script}" page "${page}")
file(WRITE ${OUT} "${page}")
