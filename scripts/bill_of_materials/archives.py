# SPDX-License-Identifier: MIT
"""An archive's files, and the verb `check`: an archive (.tar.gz, .zip or
.deb) carries each notice that its binary's trace asks for, with every
text that it must hold, and no notice of code that is not there; a page
(.html) shows exactly those. Takes the notices from `notices`."""
import base64
import html
import io
import os
import re
import subprocess
import tarfile
import zipfile

from . import ROOT, fail, notices, traces
from .headers import copyright_lines


def files(archive):
    """The files of an archive, by their path under its one top folder (a
    .deb's, under its root); of a page, the page and the module that esbuild
    embeds in it as base64."""
    found = {}
    if archive.endswith(".html"):
        with open(archive, "rb") as f:
            page = f.read()
        modules = re.findall(rb'"(AGFzbQ[A-Za-z0-9+/]*=*)"', page)  # "\0asm", base64
        if len(modules) != 1:
            fail("%s embeds %d WebAssembly modules, not one" % (archive, len(modules)))
        return {"page": page, "kestrin.wasm": base64.b64decode(modules[0])}
    if archive.endswith(".zip"):
        with zipfile.ZipFile(archive) as z:
            for info in z.infolist():
                if not info.is_dir():
                    found[info.filename.split("/", 1)[1]] = z.read(info)
        return found
    if archive.endswith(".deb"):
        tree = subprocess.run(["dpkg-deb", "--fsys-tarfile", archive], check=True, capture_output=True).stdout
        t = tarfile.open(fileobj=io.BytesIO(tree))
    else:
        t = tarfile.open(archive)
    with t:
        for member in t.getmembers():
            if member.isfile():
                found[member.name.split("/", 1)[1]] = t.extractfile(member).read()
    return found


def check(trace_file, archive):
    trace = traces.read(trace_file)
    held_files = files(archive)
    wanted = notices.wanted(trace)
    for name, (texts, _, _, headers) in wanted.items():
        # A page shows them all, as text.
        held = (html.unescape(held_files["page"].decode()).encode() if archive.endswith(".html")
                else held_files.get(name))
        if held is None:
            fail("%s lacks %s, the notice of code that its binary contains" % (archive, name))
        for source, text in sorted(headers.items()):
            if text.encode() not in held:
                fail("%s: %s does not hold the header of %s, a kept file, with '%s'"
                     % (archive, name, source, copyright_lines(text)[0]))
        for text in sorted(texts):
            if text.encode() not in held:
                fail("%s: %s does not hold '%s'" % (archive, name, text))
    # Nor a notice of code that is not there: an archive's by its name, a
    # page's as each of its files' text.
    if archive.endswith(".html"):
        with open(os.path.join(ROOT, "LICENSE"), "rb") as f:
            texts = [f.read()] + [notices.text(trace, *notice[1:]) for notice in wanted.values()]
        for caption, text in re.findall(r"<figure><figcaption>([^<]*)</figcaption><pre>(.*?)</pre></figure>",
                                        held_files["page"].decode(), re.S):
            if not any(html.unescape(text).encode() in notice for notice in texts):
                fail("%s shows the notice of %s, code that it does not hold" % (archive, caption))
    for name in held_files:
        if re.fullmatch(r"(COPYRIGHT|LICENSE)\..+", name) and name not in wanted:
            fail("%s carries %s, the notice of code that its binary does not hold" % (archive, name))
