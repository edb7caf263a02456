# SPDX-License-Identifier: MIT
"""Purls as the purl authors' own packageurl-js writes and reads them, run
by node from PACKAGEURL (build/packageurl/package unless the environment
says otherwise): each purl given as its parts is written out, each given
as text is read and written again; one that it cannot read is None."""
import json
import os
import subprocess

from . import ROOT

PACKAGEURL = os.environ.get("PACKAGEURL", os.path.join(ROOT, "build", "packageurl", "package"))
SCRIPT = """
const { PackageURL } = require(process.argv[1]);
const asked = JSON.parse(require("fs").readFileSync(0, "utf8"));
const write = (purl) => {
    try {
        return typeof purl === "string" ? PackageURL.fromString(purl).toString() : new PackageURL(...purl).toString();
    } catch {
        return null;
    }
};
process.stdout.write(JSON.stringify(asked.map(write)));
"""


def written(asked):
    """Each of `asked`, a purl's parts or its text, as packageurl-js writes it."""
    out = subprocess.run(["node", "-e", SCRIPT, os.path.abspath(PACKAGEURL)], input=json.dumps(asked),
                         check=True, capture_output=True, text=True).stdout
    return json.loads(out)
