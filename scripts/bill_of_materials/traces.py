# SPDX-License-Identifier: MIT
"""A binary's trace, and how one is made.

A trace lists, a line each, the files that one binary is made of: those
whose sections its link kept, as the link's map gives them (an archive's
member as ARCHIVE(MEMBER)); the C++ standard library's headers that its
compile read, whose code is in it too; for a binary linked at run time,
the libraries that it loads, and for Windows the system's DLLs that it
imports, as windows:NAME; for a bundle, the files and the bundler whose
code is in it. A relative path is the build's own code. Each file belongs
to one third-party component, or the trace is refused: no code goes
unnamed. A trace made on another Debian machine (scripts/debian-arch)
begins with "dpkg DIR", then "compiler PATH" and "linker PATH": its paths
are real ones of that machine, whose dpkg database, in DIR here, owns them
and the compiler and linker that built the binary there.

The verbs `kept` and `bundled` print a trace from a link's map or an
esbuild metafile. Takes the table from `components`, Dpkg from `debian`."""
import dataclasses
import json
import os
import re
import shutil

from . import fail
from .components import WINDOWS, owner
from .debian import Dpkg

LINKERS_OWN = ("<internal>", "dll stuff", "linker stubs")  # what a map says that the linker made


@dataclasses.dataclass(frozen=True)
class Trace:
    path: str
    dpkg: Dpkg  # the database that owns its files: this machine's, or the one it names
    tools: dict  # the compiler and the linker that it names, by "compiler" and "linker"
    files: list


def read(path):
    """The trace at `path`, with what it says of the machine that it was made on."""
    with open(path) as f:
        lines = [line.strip() for line in f]
    header = dict(line.split(" ", 1) for line in lines[:3] if re.match(r"(dpkg|compiler|linker) /", line))
    tools = {tool: header[tool] for tool in ("compiler", "linker") if tool in header}
    return Trace(path, Dpkg(header.get("dpkg")), tools, lines[len(header):])


def linked(trace):
    """The third-party components of the traced files, in the order of the
    trace: for each, the component, its name and its files there; none for
    a binary of the build's own code alone."""
    found = {}
    for path in trace.files:
        if not path.startswith(("/", WINDOWS)):
            continue  # the build's own code
        if path.startswith("/"):
            # An archive's members belong to the archive's component.
            archive, member = re.fullmatch(r"([^(]*)(\(.*\))?", path).groups()
            if not trace.dpkg.admindir:  # another machine's are real there already
                archive = os.path.realpath(archive)
            path = archive + (member or "")
        else:
            archive = path
        component = owner(archive)
        if component is None:
            fail("%s: %s belongs to no known component: name it, with its licence and notice" % (trace.path, path))
        name = component["name"](path) if callable(component["name"]) else component["name"]
        found.setdefault(name, (component, name, []))[2].append(path)
    if not trace.files:
        fail("%s names no file: is it a trace?" % trace.path)
    return found.values()


def kept(map_file):
    """Prints, a line each and once, the input files of which a link kept a
    section of any size in its output, debugging data aside, as its map
    gives them: GNU ld's lists them under its memory map, one per input
    section (a long section name on a line of its own); LLD's, in its In
    column, with their sections. What the linker made itself is named
    "<internal>" by LLD, "dll stuff" by GNU ld for Windows and "linker
    stubs" by GNU ld for Arm."""
    with open(map_file) as f:
        text = f.read()
    found = []
    if "\nLinker script and memory map\n" in text:
        body = text.split("\nLinker script and memory map\n", 1)[1]
        body = re.sub(r"^ (\.\S+|COMMON)\n\s+(?=0x)", r" \1 ", body, flags=re.M)
        sections = re.findall(r"^ (\.\S*|COMMON)\s+0x[0-9a-f]+\s+0x([0-9a-f]+) (.+)$", body, re.M)
    else:
        header, *lines = text.splitlines() or [""]
        if not re.search(r" Size .*Out +In +Symbol$", header):
            fail("%s is no map of GNU ld's or LLD's" % map_file)
        column, size_end = header.index(" In ") + 1, header.index("Size") + 4
        sections = []
        for line in lines:
            if line[column - 1:column] == " " and line[column:column + 1].strip():
                where, _, section = line[column:].rpartition(":(")
                sections.append((section, line[:size_end].split()[-1], where))
    for section, size, where in sections:
        where = where.strip()
        if int(size, 16) and not re.match(r"\.(debug|comment)", section) and where not in LINKERS_OWN:
            if where not in found:
                found.append(where)
    if not found:
        fail("%s lists no kept input section: is it a link's map?" % map_file)
    print("\n".join(found))


def bundled(metafile, esbuild):
    """Prints the trace of a bundle from esbuild's metafile: each input with
    bytes in the output, a package's file by its path (the rest is the
    build's own); then esbuild, where the output holds more than its inputs'
    bytes and the newline that ends it: its runtime's helpers."""
    with open(metafile) as f:
        (output,) = json.load(f)["outputs"].values()
    inputs = {path: data["bytesInOutput"] for path, data in output["inputs"].items()}
    for path, size in inputs.items():
        if size:
            print(os.path.abspath(path) if "node_modules/" in path else path)
    if output["bytes"] > sum(inputs.values()) + 1:
        print(os.path.realpath(shutil.which(esbuild) or esbuild))
