#!/usr/bin/env python3
"""Builds Dane/us.pit, the tax office list of the chooser, from the official list of 2016 offices.

Usage: make_us_list.py OFFICES.tsv [OUT]   (OUT defaults to Dane/us.pit beside this folder)

The TSV has the columns code, voivodeship, name (UTF-8, one header line). Each office becomes one
line of ten fields: 0 entry text (the name), 1 address, 2 key, 3 city, 4 voivodeship, 5-7 empty,
8 name, 9 office code. The data has no addresses and no bank accounts, so the key is the office
code (every entry stays distinct) and the user can add the account with the chooser's editor.
The file is written in Windows-1250 with CR LF line ends, as the program reads it.
"""
import csv
import pathlib
import sys


def office_lines(tsv_path):
    with open(tsv_path, encoding="utf-8", newline="") as handle:
        rows = list(csv.DictReader(handle, delimiter="\t"))
    seen = set()
    for row in rows:
        code, voivodeship, name = row["code"].strip(), row["voivodeship"].strip(), row["name"].strip()
        if not (len(code) == 4 and code.isdigit()):
            raise SystemExit(f"bad office code {code!r} for {name!r}")
        if code in seen or "|" in name:
            raise SystemExit(f"duplicate or unusable entry {code} {name!r}")
        seen.add(code)
        yield "|".join([name, "", code, "", voivodeship, "", "", "", name, code])


def main(argv):
    if len(argv) not in (2, 3):
        raise SystemExit(__doc__)
    out = pathlib.Path(argv[2]) if len(argv) == 3 else pathlib.Path(__file__).resolve().parent.parent / "Dane" / "us.pit"
    lines = list(office_lines(argv[1]))
    out.write_bytes("".join(line + "\r\n" for line in lines).encode("cp1250"))
    print(f"{out}: {len(lines)} offices")


if __name__ == "__main__":
    main(sys.argv)
