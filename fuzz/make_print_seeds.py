#!/usr/bin/env python3
"""Writes the seed corpora of the metafile and field list harnesses into corpus/wmf/
and corpus/fff/.

Run once when the seeds change and commit the files it writes. The metafile records
are written out here on their own (not through the project's writer), so the seeds
also check that the reader agrees with the format as documented.
"""
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent


def rec(function, *words, payload=b""):
    if len(payload) % 2:
        payload += b"\0"
    body = struct.pack(f"<{len(words)}H", *[w & 0xFFFF for w in words]) + payload
    return struct.pack("<IH", 3 + len(body) // 2, function) + body


def wmf(records, placeable=True, objects=8, end=True):
    body = b"".join(records) + (rec(0) if end else b"")
    std = struct.pack("<HHHIHIH", 1, 9, 0x300, (18 + len(body)) // 2, objects, 64, 0)
    if not placeable:
        return std + body
    head = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 100, 100, 96, 0)
    checksum = 0
    for (w,) in struct.iter_unpack("<H", head):
        checksum ^= w
    return head + struct.pack("<H", checksum) + std + body


def dib(width, height, bits, table=(), data=b""):
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, 0, 0, 0, len(table), 0)
    return header + b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in table) + data


def font(height, face=b"Arial", charset=238):
    return struct.pack("<hhhhhBBBBBBBB", height, 0, 0, 0, 700, 0, 0, 0, charset, 0, 0, 0, 0) + face.ljust(32, b"\0")


PEN = rec(0x02FA, 0, 3, 0, 0x00FF, 0x0000)
BRUSH = rec(0x02FC, 0, 0xFF00, 0x0000, 0)
SHAPES = [
    PEN, BRUSH, rec(0x012D, 0), rec(0x012D, 1),
    rec(0x041B, 80, 80, 20, 20),
    rec(0x0418, 90, 90, 10, 10),
    rec(0x061C, 20, 20, 90, 90, 10, 10),
    rec(0x0324, 3, 10, 90, 90, 90, 50, 10),
    rec(0x0325, 3, 10, 10, 90, 10, 90, 90),
    rec(0x0538, 2, 3, 3, 0, 0, 40, 0, 40, 40, 60, 60, 100, 60, 100, 100),
    rec(0x0214, 50, 10), rec(0x0213, 50, 90),
    rec(0x0817, 10, 50, 50, 90, 90, 90, 10, 10),
    rec(0x081A, 10, 50, 50, 90, 90, 90, 10, 10),
    rec(0x0830, 10, 50, 50, 90, 90, 90, 10, 10),
]
TEXT = [
    rec(0x02FB, payload=font(-20)), rec(0x012D, 0),
    rec(0x0209, 0x00FF, 0), rec(0x0102, 2), rec(0x0201, 0xFF00, 0x00FF), rec(0x012E, 24, 0), rec(0x0108, 3),
    rec(0x0521, 5, payload=b"Abc\xb9\xea\0" + struct.pack("<hh", 40, 10)),
    rec(0x0A32, 60, 10, 3, 4, 0, 0, 50, 50, payload=b"XYZ\0" + struct.pack("<hhh", 12, 12, 12)),
]
STATE = [
    rec(0x001E), rec(0x0416, 50, 50, 0, 0), rec(0x0415, 30, 30, 20, 20), rec(0x0127, 0xFFFF),
    rec(0x06FF, 0, 6, 0, 0, 0, 1, 2, 0, 0, 50, 50, 2, 0, 50, 0, 50, 2), rec(0x012C, 0),
    rec(0x020B, 0, 0), rec(0x020C, 200, 200), rec(0x020F, 5, 5), rec(0x0410, 1, 2, 1, 2), rec(0x0103, 8),
    rec(0x00F7, 0x300, 2, 0x00FF, 0, 0xFF00, 0), rec(0x0234, 0), rec(0x01F0, 0),
]
BITMAPS = [
    rec(0x0F43, 0x0020, 0x00CC, 0, 2, 2, 0, 0, 100, 100, 0, 0,
        payload=dib(2, 2, 24, data=b"\xff\0\0\0\0\0\0\0" + b"\0\0\xff\0\xff\0\0\0")),
    rec(0x0B41, 0x0020, 0x00CC, 1, 2, 0, 0, 50, 50, 0, 0,
        payload=dib(2, 1, 1, [(255, 0, 0), (0, 0, 255)], b"\x40\0\0\0")),
    rec(0x0D33, 0, 2, 0, 0, 0, 2, 2, 10, 10,
        payload=dib(2, 2, 4, [(0, 255, 0), (0, 0, 0)], b"\x01\0\0\0\x10\0\0\0")),
    rec(0x0940, 0x0020, 0x00CC, 0, 0, 2, 2, 0, 0, payload=dib(2, 2, 8, [(1, 2, 3)], b"\0\0\0\0\0\0\0\0")),
    rec(0x061D, 0x0062, 0x00FF, 10, 10, 0, 0),
    rec(0x0142, 3, 0, payload=dib(1, 1, 32, data=b"\x10\x20\x30\0")),
]

WMF_SEEDS = {
    "shapes.wmf": wmf(SHAPES),
    "text.wmf": wmf(TEXT),
    "state.wmf": wmf(STATE),
    "bitmaps.wmf": wmf(BITMAPS),
    "no-placeable.wmf": wmf([rec(0x020C, 100, 100)] + SHAPES, placeable=False),
    "no-end.wmf": wmf(SHAPES[:6], end=False),
    "record-past-end.wmf": wmf(SHAPES[:4])[:-6] + struct.pack("<IH", 0x7FFFFFFF, 0x041B),
    "zero-size.wmf": wmf(SHAPES[:4])[:-6] + struct.pack("<IH", 0, 0x041B) + rec(0),
    "huge-counts.wmf": wmf([BRUSH, rec(0x012D, 0), rec(0x0324, 0xFFFF, 1, 2), rec(0x0538, 0xFFFF, 0xFFFF)]),
    "bad-indexes.wmf": wmf([rec(0x012D, 0xFFFF), rec(0x01F0, 500), rec(0x012C, 77), rec(0x0127, 9)], objects=0),
    "negative-extent.wmf": wmf([rec(0x020C, 0x8000, 0xFFFF), rec(0x020B, 0x7FFF, 0x8000)] + SHAPES[:5]),
    "huge-dib.wmf": wmf([rec(0x0F43, 0x20, 0xCC, 0, 1, 1, 0, 0, 9, 9, 0, 0,
                             payload=struct.pack("<IiiHH", 40, 0x7FFFFFFF, -0x7FFFFFFF, 1, 32) + b"\0" * 24)]),
}


def field(name, x, y, size, pitch=0, style=0, right=0, kind=0):
    return (bytes([len(name)]) + name).ljust(512, b"\0") + struct.pack("<iiiiBBBB", x, y, size, pitch, style, right, kind, 0)


FFF_SEEDS = {
    "empty.fff": b"",
    "fields.fff": field(b"A", 10, 10, 12) + field(b"KWOTA", 300, 50, 9, right=1, kind=1)
    + field(b"PESEL", 10, 90, 12, pitch=19, kind=1) + field(b"ZNAK", 50, 50, 8, style=15, kind=2),
    "partial.fff": field(b"A", 1, 2, 3) + b"\x05ABCDE",
    "hostile.fff": field(b"", -2**31, 2**31 - 1, 2**31 - 1, pitch=-2**31, style=255, right=255, kind=255)
    + field(b"N" * 255, 0, 0, -5, pitch=2**31 - 1, kind=1),
}


def write(folder: pathlib.Path, seeds) -> None:
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in seeds.items():
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    write(HERE / "corpus" / "wmf", WMF_SEEDS)
    write(HERE / "corpus" / "fff", FFF_SEEDS)
