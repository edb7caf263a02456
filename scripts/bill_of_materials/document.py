# SPDX-License-Identifier: MIT
"""Walking a CycloneDX document: every object in it, and every component,
a tool's and the formulation's too."""


def nodes(node):
    """Every object of a document, however deep."""
    if isinstance(node, dict):
        yield node
        children = node.values()
    elif isinstance(node, list):
        children = node
    else:
        return
    for child in children:
        yield from nodes(child)


def components_of(bom):
    """Every component, a tool's or the formulation's too: an object with a type and a name."""
    return [node for node in nodes(bom) if "type" in node and "name" in node]
