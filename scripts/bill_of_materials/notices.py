# SPDX-License-Identifier: MIT
"""The notices that a trace's code asks for, and their texts: each
component's notice, with the header of each of its kept files that asks
for its own. The verb `notices` lays them out in an archive's folder.
Takes the components of a trace from `traces`, their licences from
`components`."""
import os

from . import traces
from .components import licences, own_notices


def wanted(trace):
    """The notices that the traced code asks for: name -> (the texts that it
    must hold, where it comes from, a traced file to find it for, the
    headers of its kept files that ask for their own, by their sources)."""
    found = {}
    for component, _, paths in traces.linked(trace):
        for _, text in licences(component, paths):
            if text:
                name, source = component["notice"]
                found.setdefault(name, (set(), source, paths[0], {}))[0].add(text)
        for source, text, terms in own_notices(component, paths):
            name = component["notice"][0]
            texts, _, _, headers = found.setdefault(name, (set(), component["notice"][1], paths[0], {}))
            texts.update(phrase for _, phrase in terms)
            headers[source] = text
    return found


def text(trace, source, path, headers):
    """A notice: its files, one after another, then each kept file's header
    that asks for its own notice, under its source's path."""
    texts = []
    for name in source(trace.dpkg, path):
        with open(name, "rb") as f:
            texts.append(f.read())
    if headers:
        texts.append(b"The files of this code that the binary keeps and whose headers ask for their own notice,"
                     b" each with its header:\n")
        texts += [("%s:\n%s\n" % item).encode() for item in sorted(headers.items())]
    return b"\n".join(texts)


def lay_out(trace_file, dest):
    """Writes into DEST each notice that the trace asks for, printing its name."""
    trace = traces.read(trace_file)
    for name, (_, source, path, headers) in wanted(trace).items():
        with open(os.path.join(dest, name), "wb") as out:
            out.write(text(trace, source, path, headers))
        print(name)
