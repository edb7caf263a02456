# SPDX-License-Identifier: MIT
"""The Debian packages that own a machine's files, by its dpkg database: a
Dpkg value, this machine's (no admindir) or another's, copied here from
the machine that built a binary (scripts/debian-arch). Each trace names
its own, and the value is handed to whatever reads that trace's files.
Takes `run` and `fail` from the package."""
import dataclasses
import functools
import os
import re
import subprocess

from . import fail, run


@dataclasses.dataclass(frozen=True)
class Dpkg:
    admindir: str | None = None  # None: this machine's own

    def query(self, *arguments):
        return ["dpkg-query"] + (["--admindir=" + self.admindir] if self.admindir else []) + list(arguments)

    @functools.cache
    def owner(self, path):
        """The package that owns `path`, an archive's member by the archive:
        its name, version and architecture, and the path as the package has
        it (before /usr was merged, if need be)."""
        path = re.sub(r"\(.*\)$", "", path)
        for candidate in (path, re.sub(r"^/usr(?=/)", "", path)):
            found = subprocess.run(self.query("-S", candidate), capture_output=True, text=True)
            if found.returncode == 0:
                package = found.stdout.split(":")[0]
                version, arch = run(self.query("-W", "-f", "${Version} ${Architecture}", package)).split()
                return package, version, arch, candidate
        fail("no Debian package owns %s%s" % (path, " in " + self.admindir if self.admindir else ""))

    def source(self, package):
        """The source package of `package`, and its version."""
        return run(self.query("-W", "-f", "${source:Package} ${source:Version}", package)).split()

    def purl(self, paths):
        """The purl of the package of the first of `paths`, and in it the
        folder or file that holds them all: one package may hold several
        components."""
        package, version, arch, packaged = self.owner(paths[0])
        files = [re.sub(r"\(.*\)$", "", path) for path in paths]
        folder = os.path.commonpath(files)
        if packaged != files[0]:  # the package has them outside /usr
            folder = re.sub(r"^/usr(?=/)", "", folder)
        return ["deb", "debian", package, version, {"arch": arch}, folder.lstrip("/")]

    def copyright(self, path):
        """The copyright file of the package that owns `path`, as a notice's files."""
        return ["/usr/share/doc/%s/copyright" % self.owner(path)[0]]
