# SPDX-License-Identifier: MIT
"""What third-party code each release binary contains, from its build.

The modules, each one job, in the order that they build on each other:

  toolchain   where the Zig and esbuild files come from, their versions
  debian      the Debian packages that own a machine's files (a Dpkg value)
  headers     kept files' sources, their headers and the holders they name;
              the verb holders
  components  the table of third-party components, their licences
  traces      a binary's trace: reading it, and making it from a link's map
              or a bundle's metafile: the verbs kept and bundled
  notices     the notices that a trace asks for: the verb notices
  archives    an archive's files, checked against a trace's notices: the
              verb check
  purls       purls written and read by packageurl-js
  document    walking a CycloneDX document
  bill        the CycloneDX bill of materials of a release: the verbs sbom
              and components
  validation  the bill checked against CycloneDX's schema, SPDX and purls:
              the verb validate

scripts/bill-of-materials is the command that hands each verb to them.
This module holds what all of them share: where the sources are, running a
program, and failing with the command's own message.
"""
import os
import subprocess
import sys

SCRIPTS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROOT = os.path.dirname(SCRIPTS)


def run(command):
    """What `command` prints, stripped; it must succeed."""
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout.strip()


def fail(message):
    print("bill-of-materials: " + message, file=sys.stderr)
    sys.exit(1)
