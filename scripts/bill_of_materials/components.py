# SPDX-License-Identifier: MIT
"""The table of third-party components that a binary may hold: which
traced files are each one's, who supplies it, its version and purl, its
licences and its notice; and, of a component's files in one trace, their
licences as one SPDX expression and the kept files' headers that ask for
their own notice. A component's version, purl and notice files are read
through the Dpkg of the machine whose files they are. Takes versions and
paths from `toolchain`, sources and holders from `headers`."""
import re

from . import fail
from .headers import HOLDERS, MINGW_LIB, holders_of, mingw_source, zig_source
from .toolchain import (ZIG_CACHE, ZIG_PACKAGE, esbuild_path, libcxx_version, llvm_purl, musl_version, webassembly,
                        zig_libc, zig_purl, zig_version)

LLVM_LICENCE = "Apache-2.0 WITH LLVM-exception AND (NCSA OR MIT)"  # LICENSE.TXT's, the legacy licence too
GCC_EXCEPTION = "GPL-3.0-or-later WITH GCC-exception-3.1"
MINGW_GCC = "/usr/lib/gcc/x86_64-w64-mingw32/"
MINGW_COPYRIGHT = "COPYRIGHT.mingw-w64"
WINDOWS = "windows:"  # a trace's DLL that Windows provides
TRIPLET = r"[a-z0-9_]+-linux-gnu[a-z]*"  # a Debian architecture's folder: x86_64-linux-gnu, arm-linux-gnueabihf
SYSTEM = "provided by the system that it runs on, in the system's version"


def llvm(name, project, archive):
    """An LLVM runtime library as Zig ships it, its code linked in or, for
    libc++, taken in from its headers too."""
    return {"name": name, "supplier": "LLVM Project", "version": lambda dpkg, path: libcxx_version(),
            "purl": lambda dpkg, paths: llvm_purl(project),
            "files": lambda path: (path.startswith(ZIG_CACHE) and path.endswith("/%s.a" % archive)
                                   or path.startswith(ZIG_PACKAGE + "lib/%s/" % project)),
            "licences": [(None, LLVM_LICENCE, "Legacy LLVM License")],
            "notice": ("LICENSE." + project, lambda dpkg, path: [ZIG_PACKAGE + "lib/%s/LICENSE.TXT" % project])}


def debian(name, supplier, files, licences, notice=None, sources=None):
    """Code from a Debian package, with its version and purl there."""
    component = {"name": name, "supplier": supplier, "version": lambda dpkg, path: dpkg.owner(path)[1],
                 "purl": lambda dpkg, paths: dpkg.purl(paths), "publisher": "Debian", "files": files,
                 "licences": licences, "notice": notice}
    if sources:
        component["sources"] = sources
    return component


def copyright_file(dpkg, path):
    return dpkg.copyright(path)


# Each component: which traced files are its own; who supplies it; its
# name, or where that comes from; where its version and purl (from all of
# its traced files) come from; its licences, as (the files they cover, as a
# pattern of the traced path, None for the rest; the SPDX expression; the
# text that the notice must hold for them, or None where the licence asks
# for no notice in a binary, or the code is only linked at run time); and
# the notice, as (its name in the archive, where it comes from); and where
# the sources of its files are known, "sources": a file's source and header.
COMPONENTS = [
    {"name": "musl", "supplier": "musl libc", "version": lambda dpkg, path: musl_version(),
     "purl": lambda dpkg, paths: ["generic", None, "musl", musl_version(), {
         "download_url": "https://musl.libc.org/releases/musl-%s.tar.gz" % musl_version()}, None],
     "files": lambda path: zig_libc(path) and not webassembly(path),
     "licences": [(None, "MIT", "musl")], "sources": lambda path: zig_source("musl", path),
     "notice": ("COPYRIGHT.musl", lambda dpkg, path: [ZIG_PACKAGE + "lib/libc/musl/COPYRIGHT"])},
    # With cloudlibc's and musl's code, and emmalloc, MIT too, as its LICENSE
    # says; emmalloc's and cloudlibc's files name their holders in their own
    # headers. Zig bundles a snapshot of it, of no wasi-libc release.
    {"name": "wasi-libc", "supplier": "WebAssembly Community Group",
     "version": lambda dpkg, path: "snapshot in zig-" + zig_version(),
     "purl": lambda dpkg, paths: zig_purl("lib/libc/wasi"),
     "files": lambda path: zig_libc(path) and webassembly(path),
     "licences": [(None, "(Apache-2.0 WITH LLVM-exception OR Apache-2.0 OR MIT) AND BSD-2-Clause AND MIT",
                   "wasi-libc as a whole")], "sources": lambda path: zig_source("wasi", path),
     "notice": ("COPYRIGHT.wasi-libc", lambda dpkg, path: [ZIG_PACKAGE + "lib/libc/wasi/" + name for name in (
         "LICENSE", "LICENSE-MIT", "libc-bottom-half/cloudlibc/LICENSE", "libc-top-half/musl/COPYRIGHT")])},
    {"name": "compiler_rt (Zig)", "supplier": "Zig Software Foundation",
     "version": lambda dpkg, path: zig_version(), "purl": lambda dpkg, paths: zig_purl("lib/compiler_rt"),
     "files": lambda path: path.startswith(ZIG_CACHE) and path.endswith("/libcompiler_rt.a"),
     "licences": [(None, "MIT", "Zig contributors")],
     "notice": ("LICENSE.zig", lambda dpkg, path: [ZIG_PACKAGE + "LICENSE"])},
    llvm("libc++ (LLVM)", "libcxx", "libc++"),
    llvm("libc++abi (LLVM)", "libcxxabi", "libc++abi"),
    # The helpers that esbuild writes into a bundle, from its internal/runtime.
    debian("esbuild's runtime", "esbuild", lambda path: path == esbuild_path(),
           [(None, "MIT", "Copyright: 2020 Evan Wallace")], ("LICENSE.esbuild", copyright_file)),
    debian("winpthreads (mingw-w64)", "mingw-w64 project",
           lambda path: re.fullmatch(MINGW_LIB + r"lib(win)?pthread\.a", path),
           [(None, "MIT AND BSD-3-Clause", "Files: mingw-w64-libraries/winpthreads/*")],
           (MINGW_COPYRIGHT, copyright_file), mingw_source),
    # Its members as Debian's copyright file gives their sources.
    debian("mingw-w64 runtime", "mingw-w64 project", lambda path: path.startswith(MINGW_LIB), [
        (r"-(qnan|strtodnrp)\.o\)$", "LicenseRef-David-Gay", "License: David-Gay"),
        (r"-mingw_pformat\.o\)$", "LicenseRef-Lucent AND LicenseRef-Keith-Marshall", "License: Lucent"),
        (r"libmingwex\.a\(lib64_libmingwex_a-(dmisc|dtoa|gdtoa|gethex|gmisc|hd_init|hexnan|misc|smisc|strtodg|"
         r"strtof|strto[Ip][dfx]*L?|strtor[dfx]*L?|sum|ulp|g_?_[dfx]?fmt)\.o\)$", "LicenseRef-Lucent",
         "License: Lucent"),
        (r"-(mingw_v?[sfn]*printf|basename|dirname)\.o\)$", "LicenseRef-Keith-Marshall", "License: Keith-Marshall"),
        (r"/(crt2u?\.o|libmingw32\.a\(.*\))$", "LicenseRef-public-domain", "Files: mingw-w64-crt/crt/*"),
        (None, "ZPL-2.1", "License: ZPL-2.1")], (MINGW_COPYRIGHT, copyright_file), mingw_source),
    # The demangler is libiberty's, under its own exception.
    debian("libstdc++ (GCC)", "GNU Project",
           lambda path: (path.startswith(MINGW_GCC) and (path.endswith("/libstdc++.a") or "/include/c++/" in path)
                         or re.match(r"/usr/include/(%s/)?c\+\+/" % TRIPLET, path)),
           [(r"/libstdc\+\+\.a\(cp-demangle\.o\)$", "GPL-2.0-or-later WITH GCC-exception-2.0", None),
            (None, GCC_EXCEPTION, None)]),
    debian("libgcc (GCC)", "GNU Project",
           lambda path: re.match(MINGW_GCC + r".*/(libgcc(_eh)?\.a|crt(begin|end)\.o)$", path)
           or re.fullmatch(r"/usr/lib/gcc/%s/\d+/(crt(begin|end)S\.o|libgcc\.a)" % TRIPLET, path),
           [(None, GCC_EXCEPTION, None)]),
    # Its start files, and the few functions that every program links in,
    # give unlimited permission to link them, beside the LGPL.
    debian("glibc's start files", "GNU Project",
           lambda path: re.fullmatch(r"/usr/lib/%s/(Scrt1|crt1|crti|crtn)\.o" % TRIPLET, path),
           [(None, "LGPL-2.1-or-later", None)]),
    debian("glibc's libc_nonshared", "GNU Project",
           lambda path: re.fullmatch(r"/usr/lib/%s/libc_nonshared\.a" % TRIPLET, path),
           [(None, "LGPL-2.1-or-later", None)]),
    debian("glibc", "GNU Project",
           lambda path: re.fullmatch(r"/usr/lib/%s/(libc\.so\.6|ld-linux[-a-z0-9]*\.so\.\d)" % TRIPLET, path),
           [(None, "LGPL-2.1-or-later", None)]),
    {"name": lambda path: path[len(WINDOWS):], "supplier": "Microsoft Corporation",
     "version": lambda dpkg, path: None,
     "purl": lambda dpkg, paths: ["generic", "microsoft", paths[0][len(WINDOWS):], None, None, None],
     "files": lambda path: path.startswith(WINDOWS), "licences": [(None, None, None)], "description": SYSTEM},
]


def owner(path):
    """The component that the traced file at `path` (an archive's member by its archive) is part of, or None."""
    return next((c for c in COMPONENTS if c["files"](path)), None)


def licences(component, paths):
    """The licences of the component's files among `paths`: (SPDX, notice text) each."""
    found = set()
    for path in paths:
        found.add(next((spdx, text) for pattern, spdx, text in component["licences"]
                       if pattern is None or re.search(pattern, path)))
    return sorted(found, key=str)


def expression(found):
    """One SPDX expression of the licences found, each term once; None where none is known."""
    terms = sorted({term for spdx, _ in found if spdx for term in spdx.split(" AND ")})
    if len(terms) <= 1:
        return terms[0] if terms else None
    return " AND ".join("(%s)" % t if " OR " in t and not t.startswith("(") else t for t in terms)


def own_notices(component, paths):
    """The notices that the component's files among `paths` ask for of their
    own: their sources' headers that name holders, each as (the source, the
    header, the holders' licences)."""
    found = {}
    for path in paths if "sources" in component else []:
        source, text = component["sources"](path)
        if text:
            holders = holders_of(text)
            unknown = [holder for holder in holders if holder not in HOLDERS]
            if unknown:
                fail("%s: %s names %s: say in HOLDERS what licence asks for its notice"
                     % (path, source, ", ".join(unknown)))
            found[source] = (text, sorted({HOLDERS[holder] for holder in holders}))
    return [(source, text, terms) for source, (text, terms) in sorted(found.items())]
