#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes sample.dol: a small GameCube-style executable for trying kestrin.

Two text sections and two data sections laid out one after another behind the
256-byte header, a BSS area above them, and the entry point at the start of
the first text section. The sections hold no real program: the text is PowerPC
no-ops ending in a return, the data a greeting and a table of words.

Run it from anywhere; it writes sample.dol beside itself.
"""
import pathlib
import struct

NOP, BLR = 0x60000000, 0x4E800020


def words(*values):
    return struct.pack(f">{len(values)}I", *values)


# (load address, contents) of each section, in file order.
text = [
    (0x80003100, words(*[NOP] * 127, BLR)),  # 512 bytes
    (0x80003300, words(*[NOP] * 15, BLR)),  # 64 bytes
]
data = [
    (0x80003340, b"Hello from the kestrin sample.\n\0".ljust(48, b"\0")),
    (0x80003370, words(*range(1, 17))),  # 64 bytes
]
bss_addr, bss_size = 0x800033C0, 0x1C40
entry_point = text[0][0]
padding = [0] * 7

HEADER_SIZE = 0x100


def slots(sections, count, start):
    """The offset, address and size words of `count` slots, the sections laid
    out one after another from file offset `start`; unused slots are zero."""
    offs, addr, size = [0] * count, [0] * count, [0] * count
    for i, (load, contents) in enumerate(sections):
        offs[i], addr[i], size[i] = start, load, len(contents)
        start += len(contents)
    return offs, addr, size


text_offs, text_addr, text_size = slots(text, 7, HEADER_SIZE)
data_offs, data_addr, data_size = slots(data, 11, HEADER_SIZE + sum(len(c) for _, c in text))
body = b"".join(contents for _, contents in text + data)

header = words(
    *text_offs, *data_offs,
    *text_addr, *data_addr,
    *text_size, *data_size,
    bss_addr, bss_size, entry_point, *padding,
)
assert len(header) == HEADER_SIZE
pathlib.Path(__file__).with_name("sample.dol").write_bytes(header + body)
