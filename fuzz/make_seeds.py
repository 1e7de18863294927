#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz harnesses into corpus/pack/ and corpus/evaluate/.

Run once when the seeds change and commit the files it writes; the build only reads them.
The archive layout is written out here on its own (not through the engine), so the seeds
also check that the reader agrees with the format as documented in PackArchive.h.
"""
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent
KEY = b"kwiatekz"
MARKER = b"2fcc5f1283ee"
RECORD = 272


def scramble(plain: bytes) -> bytes:
    return "".join(f"{b ^ KEY[i % len(KEY)]:02x}" for i, b in enumerate(plain)).encode()


def record(name: bytes, offset: int, size: int, raw_name: bool = False) -> bytes:
    stored = name if raw_name else scramble(name)
    body = bytes([len(stored)]) + stored
    return body.ljust(256, b"\0") + struct.pack("<qq", offset, size)


def pack(files, version=2016, count=None) -> bytes:
    """files: (name, data) pairs; count overrides N in the header."""
    n = len(files) if count is None else count
    out = b"\x03PAK" + struct.pack("<ii", version, n)
    offset = 12 + RECORD * len(files)
    for name, data in files:
        out += record(name, offset, len(data))
        offset += len(data)
    return out + b"".join(data for _, data in files)


def header(version, count) -> bytes:
    return b"\x03PAK" + struct.pack("<ii", version, count)


def scrambled_script(lines) -> bytes:
    return b"\r\n".join([MARKER] + [scramble(line) if line else b"" for line in lines]) + b"\r\n"


PLAIN = b"STEP|1|Dane podatnika\r\nPAGE|dane|Dane\r\nIF|(P_1 = 1)|krok2\n\rSCRIPT|oblicz"
SCRAMBLED = scrambled_script([b"P_10 = P_8 - P_9", b"", b"IF (P_10 > 0) THEN P_11 = P_10 * 18%"])

PACK_SEEDS = {
    "empty.pak": header(2016, 0),
    "one-plain.pak": pack([(b"root.pit", PLAIN)]),
    "plain-and-scrambled.pak": pack([(b"root.pit", PLAIN), (b"oblicz.pit", SCRAMBLED)]),
    "empty-entry.pak": pack([(b"pusty.pit", b""), (b"a.pit", b"x")]),
    "marker-only.pak": pack([(b"m.pit", b"  " + MARKER + b" \r\nzz1\r\n")]),
    "truncated-directory.pak": pack([(b"root.pit", PLAIN)])[:140],
    "truncated-data.pak": pack([(b"root.pit", PLAIN)])[:12 + RECORD + 10],
    "short-magic.pak": b"\x03PA",
    "wrong-magic.pak": b"PK\x03\x04" + pack([(b"root.pit", PLAIN)])[4:],
    "negative-count.pak": header(1, -1),
    "huge-count.pak": header(1, 0x7FFFFFFF) + b"\0" * 20,
    "entry-past-end.pak": header(7, 1) + record(b"far.pit", 1 << 40, 4) + b"data",
    "negative-offset.pak": header(7, 2) + record(b"neg.pit", -1, 4) + record(b"big.pit", 0, -8) + b"data",
    "shared-data.pak": header(3, 2) + record(b"a.pit", 12 + 2 * RECORD, 5) + record(b"b.pit", 0, 12) + b"hello",
    "long-raw-name.pak": header(3, 1) + record(b"zz" * 127 + b"7", 12 + RECORD, 2, raw_name=True) + b"ok",
}

EVALUATE_SEEDS = {
    "left-to-right": "2 + 3 * 4",
    "group": "2 + (3 * 4)",
    "negative-group": "(0 - 5) + 10",
    "lone-minus": "- 5",
    "divide": "10 / 4",
    "third": "1 / 3",
    "divide-by-zero": "12,5 / 0",
    "huge-quotient": "1E300 / 0,5",
    "percent": "5%",
    "bad-percent": "5%x",
    "dot-number": "12.5 * 2",
    "bad-number": "12x + 1",
    "names": "A + B * 3 - (C / 7) + 12,5",
    "text-name": "T",
    "text-in-sum": "T + 0",
    "text-number": "N * 2",
    "quoted": '"ala^^ma kota"',
    "escaped": "A\\+B",
    "unspaced": "A+B-C*2/I",
    "condition-and": "(A = 1) & (B = 2)",
    "condition-or": "(A = 2) ^ (T = abc)",
    "condition-unparenthesised": "A = 1 & B = 2",
    "condition-ne": "U <> 1",
    "condition-ge": "A >= 1",
    "condition-lt-text": "T < abd",
    "unclosed": "((1)",
    "reversed": ")(",
    "empty-group": "() + 1",
    "rounding": "1,225 + 0",
    "value-line": "5,00\nV = 5",
    "value-group": "(V)\n(V) + 1",
}


def write(folder: pathlib.Path, seeds) -> None:
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.iterdir():
        old.unlink()
    for name, data in seeds.items():
        (folder / name).write_bytes(data if isinstance(data, bytes) else data.encode("ascii"))


if __name__ == "__main__":
    write(HERE / "corpus" / "pack", PACK_SEEDS)
    write(HERE / "corpus" / "evaluate", EVALUATE_SEEDS)
