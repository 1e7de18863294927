#!/usr/bin/env python3
"""Builds the runnable demonstration installation from its editable source folder.

Usage: build_installation.py ZEZNIK_TOOL SOURCE OUT SCRIPTS_VERSION PATTERNS_VERSION

OUT receives scripts.pak (every script of SOURCE/Dane, scrambled, under the archive's version
number), patterns.pak (every page description SOURCE/Wzorce-src/NAME.txt compiled into NAME.wmf
and NAME.fff; pages of one form are NAME_1, NAME_2 ... and are packed in that order, the order
the program shows them) and the files the program reads from the disk and not from the archive: the chooser
lists (us.pit scrambled, opp.pit), the lists of the drop-down fields, the HTML and RTF texts
of Dane/ and licencja.rtf. The source files are Windows-1250 texts; zeznik-tool scrambles
UTF-8 console lines, so each script goes through UTF-8 on its way.
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile

MARKER = "2fcc5f1283ee"
# Lists read straight from the disk (the chooser, GETFILE and the drop-down fields).
LISTS_PLAIN = {"opp.pit", "ulgirehab.pit"}
LISTS_SCRAMBLED = {"us.pit"}
# Pattern pages that differ from another only in the names of their values: the second PIT/ZG
# reads PITZG2_..., the payment order of PIT-38 its own amount and title, the spouse's PIT-38
# and PIT/ZG read PIT38M_... and PITZGM_.... They are
# made from the one description at build time, so a correction to a page reaches every copy.
DERIVED_PATTERNS = {
    "PITZG2_1": ("PITZG_1", [("PITZG_", "PITZG2_")]),
    "PRZELEW38": ("PRZELEW", [("PRZ_KWOTA", "PRZ38_KWOTA"), ("PRZ_SLOWNIE", "PRZ38_SLOWNIE"), ("PRZ_TYTUL", "PRZ38_TYTUL")]),
    "PIT38M_1": ("PIT38_1", [("PIT38_", "PIT38M_")]),
    "PIT38M_2": ("PIT38_2", [("PIT38_", "PIT38M_")]),
    "PITZGM_1": ("PITZG_1", [("PITZG_", "PITZGM_"), ("PIT38_", "PIT38M_")]),
    "PITZGM2_1": ("PITZG_1", [("PITZG_", "PITZGM2_"), ("PIT38_", "PIT38M_")]),
    **{f"PITZG{k}_1": ("PITZG_1", [("PITZG_", f"PITZG{k}_")]) for k in range(3, 6)},
    **{f"PITZGM{k}_1": ("PITZG_1", [("PITZG_", f"PITZGM{k}_"), ("PIT38_", "PIT38M_")]) for k in range(3, 6)},
    "PIT36_1": ("PIT37_1", [('"PIT-37"', '"PIT-36"'), ("PIT-37(23)", "PIT-36(23)"), ('"1/3"', '"1/4"'),
                            ("PIT37_10_1", "PIT36_10_1"),
                            ("uzyskał przychody wyłącznie za pośrednictwem płatnika.",
                             "prowadził działalność opodatkowaną według skali lub uzyskał dochody z zagranicy."),
                            ("C - I wykazuje się w złotych i groszach, z wyjątkiem zaliczek (poz. 41, 46, 67, 72, 77, 98) "
                             "i podatku należnego (poz. 122),",
                             "C - J wykazuje się w złotych i groszach, z wyjątkiem zaliczek (poz. 47, 52, 73, 93, 98, 103, "
                             "124, 144) i podatku należnego (poz. 206),")]),
    **{f"PZG36N{k}_1": ("PZG36_1", [("PITZG_", f"PITZG{k}_")]) for k in range(2, 6)},
    "PZG36M_1": ("PZG36_1", [("PITZG_", "PITZGM_")]),
    **{f"PZG36M{k}_1": ("PZG36_1", [("PITZG_", f"PITZGM{k}_")]) for k in range(2, 6)},
    "PRZELEW28": ("PRZELEW", [("PRZ_KWOTA", "PRZ28_KWOTA"), ("PRZ_SLOWNIE", "PRZ28_SLOWNIE"), ("PRZ_TYTUL", "PRZ28_TYTUL")]),
    "ORDZU37": ("ORDZU38", [("PIT-38", "PIT-37")]),
    "ORDZU38M": ("ORDZU38", [("PIT38_", "PIT38M_")]),
    "ORDZU36": ("ORDZU38", [("PIT-38", "PIT-36")]),
    "ORDZU28": ("ORDZU38", [("PIT-38", "PIT-28")]),
    # PIT/B of the spouse (PIT-36) and the second and third PIT/ZG of PIT-36L.
    "PITBM_1": ("PITB_1", [("PITB_", "PITBM_")]),
    **{f"PITZGL{k}_1": ("PITZGL_1", [("PITZG_", f"PITZG{k}_")]) for k in range(2, 4)},
    "PRZELEW36L": ("PRZELEW", [("PRZ_KWOTA", "PRZ36L_KWOTA"), ("PRZ_SLOWNIE", "PRZ36L_SLOWNIE"), ("PRZ_TYTUL", "PRZ36L_TYTUL")]),
    "ORDZU36L": ("ORDZU38", [("PIT-38", "PIT-36L")]),
    "PRZELEW39": ("PRZELEW", [("PRZ_KWOTA", "PRZ39_KWOTA"), ("PRZ_SLOWNIE", "PRZ39_SLOWNIE"), ("PRZ_TYTUL", "PRZ39_TYTUL")]),
    "ORDZU39": ("ORDZU38", [("PIT-38", "PIT-39")]),
    "PITMM": ("PITM", [("PITM_", "PITMM_"), ("PESEL podatnika", "PESEL małżonka"), ("PODATNIKA", "MAŁŻONKA"),
                       ("Podpis podatnika", "Podpis małżonka")]),
    "PRZELEW38M": ("PRZELEW", [(f"PRZ_{n}", f"PRZ38M_{n}") for n in ("KWOTA", "SLOWNIE", "TYTUL", "ZLECAJACY", "ADRES", "INICJAL")]),
}


def scrambled(tool, path):
    text = path.read_bytes().decode("cp1250").replace("\r\n", "\n")
    run = subprocess.run([tool, "scramble"], input=text.encode("utf-8"), capture_output=True, check=True)
    lines = run.stdout.decode("ascii").splitlines()
    return (MARKER + "\r\n" + "".join(line + "\r\n" for line in lines)).encode("ascii")


def page_order(path):
    # PIT37_2 before PIT37_10: the archive's directory order is the page order.
    base, _, number = path.stem.rpartition("_")
    return (base, int(number)) if base and number.isdigit() else (path.stem, 0)


def derive_patterns(source, staging):
    made = []
    for name, (original, renames) in DERIVED_PATTERNS.items():
        text = (source / (original + ".txt")).read_text(encoding="utf-8")
        for old, new in renames:
            text = text.replace(old, new)
        target = pathlib.Path(staging) / "derived" / (name + ".txt")
        target.parent.mkdir(exist_ok=True)
        target.write_text(text, encoding="utf-8")
        made.append(target)
    return made


def pack_patterns(tool, source, out, version):
    with tempfile.TemporaryDirectory() as staging:
        descriptions = sorted([*source.glob("*.txt"), *derive_patterns(source, staging)], key=page_order)
        entries = []
        for description in descriptions:
            base = pathlib.Path(staging) / description.stem
            subprocess.run([tool, "pattern", "compile", str(description), str(base)], check=True, stdout=subprocess.DEVNULL)
            entries += [str(base) + ".wmf", str(base) + ".fff"]
        subprocess.run([tool, "pak", "create", str(out / "patterns.pak"), version, *entries], check=True)
    return len(descriptions)


def main(argv):
    if len(argv) != 6:
        raise SystemExit(__doc__)
    tool, source, out, version = argv[1], pathlib.Path(argv[2]), pathlib.Path(argv[3]), argv[4]
    patterns_version = argv[5]
    dane = source / "Dane"
    (out / "Dane").mkdir(parents=True, exist_ok=True)
    scripts = sorted(p for p in dane.iterdir() if p.suffix == ".pit" and p.name not in LISTS_PLAIN | LISTS_SCRAMBLED)
    with tempfile.TemporaryDirectory() as staging:
        entries = []
        for script in scripts:
            target = pathlib.Path(staging) / script.name
            target.write_bytes(scrambled(tool, script))
            entries.append(str(target))
        subprocess.run([tool, "pak", "create", str(out / "scripts.pak"), version, *entries], check=True)
    for name in LISTS_SCRAMBLED:
        (out / "Dane" / name).write_bytes(scrambled(tool, dane / name))
    for path in dane.iterdir():
        if path.name in LISTS_PLAIN or path.suffix in (".txt", ".html", ".rtf"):
            shutil.copyfile(path, out / "Dane" / path.name)
    shutil.copyfile(source / "licencja.rtf", out / "licencja.rtf")
    print(f"{out}: scripts.pak with {len(scripts)} scripts, version {version}")
    pages = pack_patterns(tool, source / "Wzorce-src", out, patterns_version)
    print(f"{out}: patterns.pak with {pages} pattern pages, version {patterns_version}")


if __name__ == "__main__":
    main(sys.argv)
