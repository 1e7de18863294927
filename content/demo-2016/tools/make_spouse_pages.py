#!/usr/bin/env python3
"""Writes the spouse's PIT-38 pages from the taxpayer's.

Usage: make_spouse_pages.py [DANE]   (DANE: the installation's Dane folder, default ../Dane)

Dane/pit38.pit, straty38.pit and zagranica38.pit ask the taxpayer; the spouse's pages
(pit38_m.pit, straty38_m.pit, zagranica38_m.pit) ask the same with the spouse's names
(KM_..., ZGM1_... ZGM5_..., ZGM_..., PIT38M_...). Edit the taxpayer's page and run this, so the
two stay the same page. The files are Windows-1250 texts with CRLF line ends.
"""
import pathlib
import re
import sys

PAGES = ["pit38", "straty38", "zagranica38"]
RENAMES = [
    (r"\bK_", "KM_"),
    (r"\bZG([1-5])_", r"ZGM\1_"),
    (r"\bZG_", "ZGM_"),
    (r"\bPIT38_", "PIT38M_"),
    (r"\|GK", "|GKM"),
    (r"PIT-38 podatnika", "PIT-38 małżonka"),
    (r"PIT/ZG podatnika", "PIT/ZG małżonka"),
]


def main(argv):
    dane = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "Dane"
    for page in PAGES:
        text = (dane / (page + ".pit")).read_bytes().decode("cp1250")
        for pattern, replacement in RENAMES:
            text = re.sub(pattern, replacement, text)
        (dane / (page + "_m.pit")).write_bytes(text.encode("cp1250"))
        print(page + "_m.pit")


if __name__ == "__main__":
    main(sys.argv)
