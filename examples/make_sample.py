#!/usr/bin/env python3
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
offs, addr, size, body = {"text": [], "data": []}, {"text": [], "data": []}, {"text": [], "data": []}, b""
for kind, sections, slots in (("text", text, 7), ("data", data, 11)):
    for load, contents in sections:
        offs[kind].append(HEADER_SIZE + len(body))
        addr[kind].append(load)
        size[kind].append(len(contents))
        body += contents
    for column in (offs, addr, size):
        column[kind] += [0] * (slots - len(column[kind]))

header = words(
    *offs["text"], *offs["data"],
    *addr["text"], *addr["data"],
    *size["text"], *size["data"],
    bss_addr, bss_size, entry_point, *padding,
)
assert len(header) == HEADER_SIZE
pathlib.Path(__file__).with_name("sample.dol").write_bytes(header + body)
