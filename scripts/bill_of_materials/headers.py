# SPDX-License-Identifier: MIT
"""Kept files' sources, their headers and the holders that those name: a
libc object's source in Zig's package, as Zig picks it; a mingw-w64
file's, as the record beside the command (scripts/mingw-w64-holders) gives
it; the leading comment that names a copyright holder; and HOLDERS, the
licence of each holder whose code asks for its own notice. The verb
`holders` checks the mingw-w64 record against its sources. Takes where
Zig's files are from `toolchain`."""
import functools
import os
import re

from . import SCRIPTS, fail
from .toolchain import ZIG_LIBC, architecture

MINGW_LIB = "/usr/x86_64-w64-mingw32/lib/"
MINGW_HOLDERS = os.path.join(SCRIPTS, "mingw-w64-holders")

# The holders whose code asks for its own notice, as a header's copyright
# line names them: the licence of their code, and a phrase of its text,
# which the notice must hold beside the header (in the header itself, or in
# the component's notice, where the header only names the licence).
HOLDERS = {
    "The Android Open Source Project": ("BSD-2-Clause", "Redistributions in binary form must reproduce"),
    "Arm Limited": ("MIT", "Permission is hereby granted"),
    "Nicholas J. Kain": ("MIT", "Permission is hereby granted"),
    "The Emscripten Authors": ("MIT OR NCSA", "Permission is hereby granted"),
    "Nuxi": ("BSD-2-Clause", "Redistributions in binary form must reproduce"),
    "Lucent Technologies": ("LicenseRef-Lucent", "LUCENT DISCLAIMS ALL WARRANTIES"),
    "mingw-w64 project": ("MIT", "Permission is hereby granted"),
    "Intel Corporation": ("MIT", "Permission is hereby granted"),
}
# A copyright line: its years, then its holder, up to a comma, "All rights
# reserved" or the line's (or comment's) end. "no copyright assigned" or "the
# above copyright notice" is none.
COPYRIGHT = re.compile(r"Copyright[ \t]+(?:\([cC]\)[ \t]*|©[ \t]*)?\d[\d, -]*?[ \t]*,?[ \t]+(?:by[ \t]+)?([^\d\s].*?)"
                       r"(?:,|\.?[ \t]+All [Rr]ights [Rr]eserved|\.?[ \t]*(?:\*/)?[ \t]*$)", re.M)
# One of a source's leading comments: a /* */ block, or a run of // lines.
LEADING_COMMENT = re.compile(r"\s*(/\*.*?\*/|(?:[ \t]*//[^\n]*(?:\n|$))+)", re.S)
# musl's architectures, whose folders hold a source's version for one of them.
MUSL_ARCHES = {"aarch64", "arm", "i386", "loongarch64", "m68k", "microblaze", "mips", "mips64", "mipsn32", "or1k",
               "powerpc", "powerpc64", "riscv32", "riscv64", "s390x", "sh", "x32", "x86_64", "wasm32"}
# Where two sources of a libc make objects of one name, the one whose object
# a link kept, by a symbol that only it defines.
TWINS = {("wasi", "errno"): ("libc-bottom-half/cloudlibc/src/libc/errno/errno.c", b"errno")}


def header(text):
    """The first of a source's leading comments that names a copyright holder, as it stands, or None."""
    position = 0
    while comment := LEADING_COMMENT.match(text, position):
        if COPYRIGHT.search(comment.group(1)):
            return comment.group(1).rstrip()
        position = comment.end()
    return None


def holders_of(text):
    """The holders that a header's copyright lines name, in their order."""
    return [holder.strip() for holder in COPYRIGHT.findall(text)]


def copyright_lines(text):
    """Each copyright line of a header, from its "Copyright" to the line's end."""
    return [text[line.start():].split("\n", 1)[0].strip() for line in COPYRIGHT.finditer(text)]


@functools.cache
def libc_sources(libc):
    """The sources of Zig's copy of a libc (musl or wasi), by their names less the extension."""
    found = {}
    top = ZIG_LIBC + libc
    for folder in ("src", "crt") if libc == "musl" else ("",):
        for where, _, names in os.walk(os.path.join(top, folder)):
            for name in names:
                stem, extension = os.path.splitext(name)
                if extension in (".c", ".s", ".S"):
                    found.setdefault(stem, []).append(os.path.relpath(os.path.join(where, name), top))
    return found


def zig_source(libc, path):
    """The source in Zig's package of a traced object of its libc (musl or
    wasi), as Zig picks it: of the sources of the object's name, the one in
    a folder of the object's architecture, where there is one, in place of
    the one above it; and its header."""
    obj = re.search(r"\(([^()]*)\)$", path)
    obj = obj.group(1) if obj else path
    stem = os.path.splitext(os.path.basename(obj))[0]
    arch = architecture(obj)
    if arch is None:
        fail("%s: %s is an object of no architecture known here: name it in ELF_MACHINES" % (path, obj))
    sources = []
    for source in libc_sources(libc).get(stem, []):
        folder = os.path.basename(os.path.dirname(source))
        if folder in MUSL_ARCHES:
            if folder == arch:
                sources.append(source)
        elif not any(os.path.dirname(other) == os.path.join(os.path.dirname(source), arch)
                     for other in libc_sources(libc)[stem]):
            sources.append(source)
    if len(sources) > 1 and (libc, stem) in TWINS:
        source, symbol = TWINS[libc, stem]
        with open(obj, "rb") as f:
            defines = re.search(rb"(?<![A-Za-z0-9_])%s(?![A-Za-z0-9_])" % symbol, f.read())
        sources = [s for s in sources if (s == source) == bool(defines)]
    if not sources:
        fail("%s: Zig's %s has no source of %s" % (path, libc, stem))
    if len(sources) > 1:
        fail("%s: Zig's %s has several sources of %s, %s: say in TWINS which it is"
             % (path, libc, stem, ", ".join(sorted(sources))))
    with open(os.path.join(ZIG_LIBC, libc, sources[0]), encoding="utf-8", errors="replace") as f:
        return sources[0], header(f.read())


@functools.cache
def mingw_holders():
    """The record of mingw-w64's kept files: (the file's pattern, its source, its copyright lines) each."""
    with open(MINGW_HOLDERS, encoding="utf-8") as f:
        return [(fields[0], fields[1], fields[2:]) for line in f
                if not line.startswith("#") and (fields := line.rstrip("\n").split("\t"))]


def mingw_source(path):
    """The source of a kept mingw-w64 file, as the record gives it, and its copyright lines."""
    kept = path[len(MINGW_LIB):]
    for pattern, source, lines in mingw_holders():
        if re.fullmatch(re.escape(pattern).replace(r"\*", ".*"), kept):
            return source, "\n".join(lines) or None
    fail("%s is not in %s: add its source and the copyright lines of its header" % (path, MINGW_HOLDERS))


def holders(tree):
    """Checks the record of mingw-w64's kept files against its sources in TREE."""
    for _, source, lines in mingw_holders():
        path = os.path.join(tree, source)
        if not os.path.isfile(path):
            fail("%s names %s, which is not in %s" % (MINGW_HOLDERS, source, tree))
        with open(path, encoding="utf-8", errors="replace") as f:
            found = copyright_lines(header(f.read()) or "")
        if found != lines:
            fail("%s gives %s the copyright lines %s; its header has %s" % (MINGW_HOLDERS, source, lines, found))
    print("holders: %s is true to %s" % (MINGW_HOLDERS, tree))
