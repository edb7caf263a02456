# SPDX-License-Identifier: MIT
"""Where the files of the toolchains that built a binary come from: Zig's
package, an npm package, and its cache (ZIG, build/zig unless the
environment says otherwise), esbuild; their versions, as the toolchains
give them; and what kind of object a file is. Takes `run` from the
package."""
import functools
import json
import os
import re
import shutil

from . import ROOT, run

ZIG = os.environ.get("ZIG", os.path.join(ROOT, "build", "zig"))
ZIG_PACKAGE = os.path.realpath(os.path.join(ZIG, "package")) + "/"
ZIG_CACHE = os.path.realpath(os.path.join(ZIG, "cache")) + "/"
ZIG_LIBC = ZIG_PACKAGE + "lib/libc/"
ELF_MACHINES = {3: "i386", 40: "arm", 62: "x86_64", 183: "aarch64"}


# Each binary asks again for what the toolchain says; it is asked once.
@functools.cache
def zig_version():
    return run([ZIG_PACKAGE + "zig", "version"])


@functools.cache
def libcxx_version():
    """libc++'s version, as its headers give it (160001 is 16.0.1). Zig
    takes libc++abi from the same LLVM release: libc++abi's own
    _LIBCPPABI_VERSION is not raised with each release."""
    with open(ZIG_PACKAGE + "lib/libcxx/include/__config") as f:
        number = int(re.search(r"#\s*define _LIBCPP_VERSION (\d+)", f.read()).group(1))
    return "%d.%d.%d" % (number // 10000, number // 100 % 100, number % 100)


@functools.cache
def esbuild_path():
    """The esbuild program, where it is installed, or None."""
    found = shutil.which("esbuild")
    return found and os.path.realpath(found)


@functools.cache
def musl_version():
    with open(ZIG_PACKAGE + "lib/libc/musl/src/internal/version.h") as f:
        return re.search(r'#define VERSION "([^"]+)"', f.read()).group(1)


@functools.cache
def zig_package():
    """The npm package that brings Zig: its name, version and homepage."""
    with open(ZIG_PACKAGE + "package.json") as f:
        package = json.load(f)
    return package["name"], package["version"], package["homepage"]


# A purl as its parts, which packageurl-js writes out: type, namespace,
# name, version, qualifiers, subpath.
def npm_purl(name, version, subpath=None):
    namespace, _, name = name.rpartition("/")
    return ["npm", namespace or None, name, version, None, subpath]


def zig_purl(subpath):
    """The code in Zig's own archive, which the npm package republishes."""
    return ["generic", None, "zig", zig_version(), {"download_url": zig_package()[2]}, subpath]


def llvm_purl(project):
    version = libcxx_version()
    return ["generic", None, "llvm-project", version,
            {"vcs_url": "git+https://github.com/llvm/llvm-project@llvmorg-" + version}, project]


@functools.cache
def webassembly(path):
    """Whether the object at `path`, or an archive's first member, is WebAssembly."""
    with open(path, "rb") as f:
        start = f.read(8)
        if start != b"!<arch>\n":
            return start.startswith(b"\0asm")
        while len(header := f.read(60)) == 60:
            name, size = header[:16].strip(), int(header[48:58])
            if name not in (b"/", b"//", b"/SYM64/"):  # the symbol table, the long names
                return f.read(4) == b"\0asm"
            f.seek(size + size % 2, 1)
    return False


def architecture(path):
    """musl's name of the architecture of the object at `path`."""
    if webassembly(path):
        return "wasm32"
    with open(path, "rb") as f:
        start = f.read(20)
    if start[:4] != b"\x7fELF":
        return None
    return ELF_MACHINES.get(int.from_bytes(start[18:20], "little" if start[5] == 1 else "big"))


def zig_libc(path):
    """Whether `path` is one of the libc objects that Zig builds into its cache."""
    return path.startswith(ZIG_CACHE) and re.search(r"/(libc\.a|[crS]?crt1(-command)?\.o|crt[in]\.o)$", path)
