# SPDX-License-Identifier: MIT
"""The verb `validate`: a bill of materials checked against CycloneDX's
published schema, with its date-times (and the schema seen to refuse what
it must); against NTIA's minimum elements; each licence as an SPDX
expression; each purl as packageurl-js reads and writes it, and unique.
Takes the document's walk from `document`, purls from `purls`."""
import json
import os
import re
from datetime import datetime

from . import fail, purls
from .components import SYSTEM
from .document import components_of, nodes


def date_time(text):
    """An RFC 3339 date-time, or ValueError."""
    if not re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?(Z|[+-]\d\d:\d\d)", text, re.I):
        raise ValueError(text)
    datetime.fromisoformat(re.sub(r"[zZ]$", "+00:00", text))
    return True


def schema_validator(schema_dir):
    import jsonschema  # Debian: python3-jsonschema

    # The schema's references name its neighbours by their published address.
    store = {}
    for name in os.listdir(schema_dir):
        if name.endswith(".schema.json"):
            with open(os.path.join(schema_dir, name)) as f:
                schema = json.load(f)
            store[schema["$id"]] = schema
            store["http://cyclonedx.org/schema/" + name] = schema
    schema = store["http://cyclonedx.org/schema/bom-1.5.schema.json"]
    resolver = jsonschema.RefResolver.from_schema(schema, store=store)
    # Debian's jsonschema checks no date-time by itself: RFC 3339's, here.
    formats = jsonschema.FormatChecker()
    formats.checks("date-time", raises=ValueError)(date_time)
    return jsonschema.Draft7Validator(schema, resolver=resolver, format_checker=formats)


def minimum_elements(bom):
    """What NTIA's minimum elements of an SBOM ask that the document lacks."""
    metadata = bom.get("metadata", {})
    if not metadata.get("authors") or not metadata.get("timestamp"):
        yield "the document's author and timestamp"
    # A library that the system provides has the system's version, not one of its own.
    for component in components_of(bom):
        for field in ("supplier", "version", "purl"):
            if not component.get(field) and (field != "version" or component.get("description") != SYSTEM):
                yield "%s has no %s" % (component.get("bom-ref", component["name"]), field)
    listed = [entry["ref"] for entry in bom.get("dependencies", [])]
    refs = [component.get("bom-ref") for component in components_of(bom)]
    for ref in refs:
        if ref not in listed:
            yield "%s has no dependencies entry" % ref
    for ref in listed:
        if ref not in refs:
            yield "the dependencies entry %s is of no component" % ref


def validate(path, schema_dir):
    import license_expression  # Debian: python3-license-expression

    validator = schema_validator(schema_dir)
    with open(path) as f:
        bom = json.load(f)
    errors = sorted(validator.iter_errors(bom), key=str)
    if errors:
        fail("%s is no valid CycloneDX 1.5: %s" % (path, "; ".join(e.message for e in errors[:5])))
    for broken, what in ((lambda b: b.pop("bomFormat"), "no bomFormat"),
                         (lambda b: b["metadata"].update(timestamp="2026-13-45T99:00:00Z"), "a time that is none")):
        copy = json.loads(json.dumps(bom))
        broken(copy)
        if validator.is_valid(copy):
            fail("the schema in %s takes a document with %s: it checks nothing" % (schema_dir, what))
    gaps = list(minimum_elements(bom))
    if gaps:
        fail("%s lacks NTIA's minimum elements: %s" % (path, "; ".join(gaps[:5])))
    spdx = license_expression.get_spdx_licensing()
    expressions = {node["expression"] for node in nodes(bom) if "expression" in node}
    expressions |= {node["license"]["id"] for node in nodes(bom) if "id" in node.get("license", {})}
    for text in sorted(expressions):
        found = spdx.validate(text, strict=True)
        unknown = [key for key in found.invalid_symbols if not key.startswith("LicenseRef-")]
        if unknown or (found.errors and not found.invalid_symbols):
            fail("%s: '%s' is no SPDX licence expression: %s" % (path, text, "; ".join(found.errors)))
    written = [node["purl"] for node in components_of(bom) if "purl" in node]
    for purl, again in zip(written, purls.written(written)):
        if again is None:
            fail("%s: %s is no purl that packageurl-js can read" % (path, purl))
        if again != purl:
            fail("%s: the purl %s is read and written again as %s" % (path, purl, again))
    for purl in sorted({purl for purl in written if written.count(purl) > 1}):
        fail("%s: the purl %s names more than one component" % (path, purl))
