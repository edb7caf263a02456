# SPDX-License-Identifier: MIT
"""The release's CycloneDX 1.5 bill of materials (the verb `sbom`), and
the components of one trace as it names them (the verb `components`):
Kestrin's released files by their SHA-256, the binaries in them, the
third-party components that each binary's trace names (a kept file that
asks for its own notice as a component of its own), and, as the
formulation, the toolchains that built them. Takes traces from `traces`,
the table and licences from `components`, an archive's files from
`archives`, the document's walk from `document`, purls from `purls`."""
import base64
import hashlib
import json
import os
import re
import shutil
import uuid
from datetime import datetime, timezone

from . import ROOT, fail, purls, traces
from .archives import files as archive_files
from .components import expression, licences, own_notices
from .debian import Dpkg
from .document import components_of, nodes
from .headers import holders_of
from .toolchain import npm_purl, zig_package, zig_version

# The programs of this machine that built binaries, beside Zig and the
# toolchains that a trace of another machine names: (a command, its
# supplier, what it built).
PROGRAMS = [("x86_64-w64-mingw32-g++-posix", "GNU Project", "compiles the Windows binary"),
            ("x86_64-w64-mingw32-ld", "GNU Project", "links the Windows binary"),
            ("esbuild", "esbuild", "bundles the Node launcher and the page")]


def licence_field(spdx):
    """A component's licences, of an SPDX expression: a licence's id where it is one of SPDX's own."""
    return [{"expression": spdx}] if " " in spdx or spdx.startswith("LicenseRef-") else [{"license": {"id": spdx}}]


def third_party(dpkg, component, name, paths):
    version = component["version"](dpkg, paths[0])
    spdx = expression(licences(component, paths))
    purl = component["purl"](dpkg, paths)
    ref = "%s@%s" % (name, version) if version else name
    if purl[0] == "deb":  # one package's build for each architecture
        ref += "?arch=" + purl[4]["arch"]
    item = {"type": "library", "bom-ref": ref, "name": name, "supplier": {"name": component["supplier"]},
            "purl": purl}
    if version:
        item["version"] = version
    if spdx:
        item["licenses"] = licence_field(spdx)
    for field in ("publisher", "description"):
        if field in component:
            item[field] = component[field]
    return item


def source_purl(dpkg, component, paths, source):
    """The purl of a source of the component's code: its own purl, with the
    source's path below it; for a Debian package, its source package's."""
    purl = component["purl"](dpkg, paths)
    if purl[0] == "deb":
        package, version = dpkg.source(dpkg.owner(paths[0])[0])
        return ["deb", "debian", package, version, {"arch": "source"}, source]
    return purl[:5] + ["/".join(filter(None, [purl[5], source]))]


def own_part(dpkg, component, library, paths, source, text, terms):
    """A kept file whose header asks for its own notice, as a component of
    its own: its holders' code in the component's."""
    holders = ", ".join(dict.fromkeys(holders_of(text)))
    item = {"type": "file", "bom-ref": "%s/%s" % (library["bom-ref"], source), "name": source,
            "supplier": {"name": holders}, "version": library.get("version"),
            "purl": source_purl(dpkg, component, paths, source),
            "description": "the code of %s in %s, whose header asks for its own notice" % (holders, library["name"])}
    item["licenses"] = licence_field(expression([(spdx, None) for spdx, _ in terms]))
    return item


def trace_parts(trace):
    """The components of the traced code: each third-party library, and each
    kept file of it that asks for its own notice."""
    for component, name, paths in traces.linked(trace):
        library = third_party(trace.dpkg, component, name, paths)
        yield library
        for notice in own_notices(component, paths):
            yield own_part(trace.dpkg, component, library, paths, *notice)


def debian_tool(dpkg, path, supplier, what):
    """The Debian package of the program at `path`, which `what` says what
    it built."""
    package, version, arch, _ = dpkg.owner(path)
    return {"type": "application", "bom-ref": "toolchain:%s?arch=%s" % (package, arch), "name": package,
            "version": version, "supplier": {"name": supplier}, "publisher": "Debian",
            "description": "%s; the Debian package" % what,
            "purl": ["deb", "debian", package, version, {"arch": arch}, None]}


def machine_tools(trace, binary):
    """The compiler and the linker that built the binary of a trace made on
    another Debian machine, by its packages there; none for this machine's."""
    return [debian_tool(trace.dpkg, trace.tools[tool], "GNU Project",
                        "%s %s on a Debian machine of its own" % (does, binary))
            for tool, does in (("compiler", "compiles"), ("linker", "links")) if tool in trace.tools]


def components(trace_file):
    """Prints, a line each, as JSON, the components of a trace, then the
    compiler and linker of another machine that built it."""
    trace = traces.read(trace_file)
    for part in list(trace_parts(trace)) + machine_tools(trace, "the binary"):
        print(json.dumps(part, sort_keys=True))


def toolchains(zig_integrity):
    """Zig, from its npm package, and each of PROGRAMS, from the Debian
    package of this machine that owns it."""
    zig_npm, zig_npm_version, _ = zig_package()
    found = [{"type": "application", "bom-ref": "toolchain:zig", "name": "zig", "version": zig_version(),
              "supplier": {"name": "Zig Software Foundation"}, "publisher": zig_npm.split("/")[0].lstrip("@"),
              "description": "builds and links the Linux binaries and the WebAssembly module; the npm package "
                             "%s@%s republishes the Zig Software Foundation's release" % (zig_npm, zig_npm_version),
              "purl": npm_purl(zig_npm, zig_npm_version),
              "hashes": [{"alg": "SHA-512", "content": base64.b64decode(zig_integrity.split("-", 1)[1]).hex()}]}]
    for command, supplier, what in PROGRAMS:
        path = os.path.realpath(shutil.which(command) or fail("%s is not found" % command))
        found.append(debian_tool(Dpkg(), path, supplier, what))
    return found


def maintainer():
    """Kestrin's maintainers, as debian/control names them."""
    with open(os.path.join(ROOT, "debian", "control")) as f:
        name, email = re.search(r"^Maintainer: (.*) <(.*)>$", f.read(), re.M).groups()
    return name, email


def kestrin_part(kind, ref, version, supplier, data, purl):
    """One of kestrin's own files, as released: by its SHA-256."""
    return {"type": kind, "bom-ref": ref, "name": os.path.basename(ref), "version": version,
            "supplier": supplier, "licenses": [{"license": {"id": "MIT"}}],
            "hashes": [{"alg": "SHA-256", "content": hashlib.sha256(data).hexdigest()}], "purl": purl}


def sbom(out, version, epoch, zig_integrity, release_dir, *binaries):
    """Writes the bill of OUT: every file of RELEASE_DIR named kestrin-* or
    kestrin_* but OUT, and in each the binaries that BINARIES name, each as
    ARCHIVE:TOOL:TRACE[:LOADS], TOOL none for a page, the program itself."""
    timestamp = datetime.fromtimestamp(int(epoch), timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")
    name, email = maintainer()
    supplier = {"name": name, "contact": [{"name": name, "email": email}]}
    kestrin = {"type": "application", "bom-ref": "kestrin", "name": "kestrin", "version": version,
               "supplier": supplier, "licenses": [{"license": {"id": "MIT"}}],
               "purl": ["generic", None, "kestrin", version, None, None]}
    inside = {}  # an archive's binaries, each TOOL with its trace and the binaries beside it that it loads
    for spec in binaries:
        archive, tool, trace, *loads = spec.split(":")
        inside.setdefault(os.path.basename(archive), []).append((tool, traces.read(trace), loads))

    files, dependencies, libraries, built = [], {}, {}, []
    for file_name in sorted(os.listdir(release_dir)):
        path = os.path.join(release_dir, file_name)
        if not re.match(r"kestrin[-_]", file_name) or file_name == os.path.basename(out):
            continue
        with open(path, "rb") as f:
            data = f.read()
        # A file by its hash; a binary in it as that file's part.
        file_purl = ["generic", None, "kestrin", version,
                     {"checksum": "sha256:" + hashlib.sha256(data).hexdigest(), "file_name": file_name}, None]
        released = kestrin_part("file", file_name, version, supplier, data, file_purl)
        dependencies[file_name] = []
        for tool, trace, loads in inside.pop(file_name, []):
            ref = file_name  # a page is the program itself
            if tool:
                ref = "%s/%s" % (file_name, tool)
                binary = kestrin_part("application", ref, version, supplier, archive_files(path)[tool],
                                      file_purl[:5] + [tool])
                binary["description"] = "kestrin %s, as %s holds it" % (version, file_name)
                released.setdefault("components", []).append(binary)
                dependencies[file_name].append(ref)
            built += machine_tools(trace, ref)
            uses = []
            for part in trace_parts(trace):
                if libraries.setdefault(part["bom-ref"], part) != part:
                    fail("%s is two components: %s" % (part["bom-ref"], trace.path))
                uses.append(part["bom-ref"])
            dependencies[ref] = sorted(set(uses) | {"%s/%s" % (file_name, loaded) for loaded in loads})
        files.append(released)
    if inside:
        fail("%s holds no %s" % (release_dir, ", ".join(sorted(inside))))

    tools = [{"type": "application", "bom-ref": "tool:bill-of-materials", "name": "bill-of-materials",
              "version": version, "supplier": supplier, "description": "scripts/bill-of-materials of kestrin",
              "purl": ["generic", None, "kestrin", version, None, "scripts/bill-of-materials"]}]
    formula = {"bom-ref": "formulation:release", "components": toolchains(zig_integrity) + built}
    parts = files + [libraries[ref] for ref in sorted(libraries)]
    dependencies["kestrin"] = [f["bom-ref"] for f in files]
    bom = {"bomFormat": "CycloneDX", "specVersion": "1.5", "version": 1,
           "metadata": {"timestamp": timestamp, "authors": [{"name": name, "email": email}], "supplier": supplier,
                        "tools": {"components": tools}, "component": kestrin},
           "components": parts, "formulation": [formula]}
    # Every component has its entry: one with nothing below it depends on nothing.
    for component in components_of(bom):
        dependencies.setdefault(component["bom-ref"], [])
    bom["dependencies"] = [{"ref": ref, "dependsOn": dependencies[ref]} for ref in sorted(dependencies)]
    # Each purl, from its parts.
    asked = [node for node in nodes(bom) if isinstance(node.get("purl"), list)]
    for node, purl in zip(asked, purls.written([node["purl"] for node in asked])):
        node["purl"] = purl
    # The same release gives the same serial number, and so the same bytes.
    text = json.dumps(bom, sort_keys=True)
    bom = {"serialNumber": uuid.uuid5(uuid.NAMESPACE_URL, "urn:kestrin:" + text).urn, **bom}
    with open(out, "w") as f:
        json.dump(bom, f, indent=2, sort_keys=True)
        f.write("\n")
