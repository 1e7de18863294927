#!/usr/bin/env python3
"""Writes Dane/dzieci_ulga.pit, the child relief counted month by month.

Usage: make_child_relief.py [DANE]   (DANE: the installation's Dane folder, default ../Dane)

The relief of a month depends on how many children count in that month: the first and
second 92,67 zł, the third 166,67 zł, the fourth and each further 225,00 zł. A child who
stops counting (turns 25 and leaves school) moves the others down a rank from the next
month, so the ranks are taken anew in every month; the year's relief is the sum of the
months and does not depend on the order in which the children were entered. The months
with one child only are kept apart (D_ULGA_JEDNO), because the income limit of one child
applies to them alone; podatek.pit applies it. The script language has no loops and
evaluates strictly left to right, so the twelve months are written out here.
"""
import pathlib
import sys

CHILDREN = 4
RATES = [(3, "166.67"), (4, "225")]  # rank -> amount from that rank on; below 3: 92,67


def block():
    out = [
        "# The child relief month by month (written by tools/make_child_relief.py: edit that, not this).",
        "# In each month the children counted then are ranked anew; Dk_ULGA_J holds child k's relief of",
        "# the months with one child only (the income limit applies to those), Dk_ULGA_W of the others.",
    ]
    for k in range(1, CHILDREN + 1):
        out += [
            f"SET DZ_OD{k} = D{k}_OD",
            f"IF DZ_OD{k} < 1",
            f"SET DZ_OD{k} = 1",
            "ENDIF",
            f"SET DZ_DO{k} = DZ_OD{k} + D{k}_MIES",
            f"SET D{k}_ULGA_J = 0",
            f"SET D{k}_ULGA_W = 0",
        ]
    out.append("SET D_MIES_JEDNO = 0")
    for m in range(1, 13):
        out.append(f"# month {m}")
        out.append("SET DZ_N = 0")
        for k in range(1, CHILDREN + 1):
            out += [
                f"SET DZ_W{k} = 0",
                f"IF DZ_OD{k} < {m + 1}",
                f"SET DZ_W{k} = 1",
                "ENDIF",
                f"IF DZ_DO{k} < {m + 1}",
                f"SET DZ_W{k} = 0",
                "ENDIF",
                f"SET DZ_N = DZ_N + DZ_W{k}",
            ]
        out += ["IF DZ_N = 1", "SET D_MIES_JEDNO = D_MIES_JEDNO + 1", "ENDIF", "SET DZ_R = 0"]
        for k in range(1, CHILDREN + 1):
            out += [f"SET DZ_R = DZ_R + DZ_W{k}", "SET DZ_KWOTA = 92.67"]
            for rank, amount in RATES:
                out += [f"IF DZ_R > {rank - 1}", f"SET DZ_KWOTA = {amount}", "ENDIF"]
            out += [
                f"SET DZ_KWOTA = DZ_KWOTA * DZ_W{k}",
                "IF DZ_N = 1",
                f"SET D{k}_ULGA_J = D{k}_ULGA_J + DZ_KWOTA",
                "ELSE",
                f"SET D{k}_ULGA_W = D{k}_ULGA_W + DZ_KWOTA",
                "ENDIF",
            ]
    out.append("# Only with the relief chosen; sums of whole grosze, rounded against the floating point.")
    out += ["SET D_ULGA_JEDNO = 0", "SET D_ULGA_WIELE = 0"]
    for k in range(1, CHILDREN + 1):
        out += [
            f"SET D{k}_ULGA_J = D{k}_ULGA_J * U_DZIECI",
            f"SET D{k}_ULGA_J = ROUND[D{k}_ULGA_J,2]",
            f"SET D{k}_ULGA_W = D{k}_ULGA_W * U_DZIECI",
            f"SET D{k}_ULGA_W = ROUND[D{k}_ULGA_W,2]",
            f"SET D_ULGA_JEDNO = D_ULGA_JEDNO + D{k}_ULGA_J",
            f"SET D_ULGA_WIELE = D_ULGA_WIELE + D{k}_ULGA_W",
        ]
    out += ["SET D_ULGA_JEDNO = ROUND[D_ULGA_JEDNO,2]", "SET D_ULGA_WIELE = ROUND[D_ULGA_WIELE,2]"]
    return out


def main(argv):
    dane = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "Dane"
    (dane / "dzieci_ulga.pit").write_bytes(("\r\n".join(block()) + "\r\n").encode("cp1250"))
    print("dzieci_ulga.pit")


if __name__ == "__main__":
    main(sys.argv)
