#!/usr/bin/env python3
"""Writes the pages of income from abroad for PIT-36 (taxpayer and spouse) and the spouse's
business page from the taxpayer's, so that the five country rows and the two persons stay alike.

Usage: make_pit36_pages.py   (rewrites Dane/zagranica36.pit, zagranica36_m.pit, gosp_m.pit)
"""
import pathlib

DANE = pathlib.Path(__file__).resolve().parent.parent / "Dane"
ORDINALS = ["Pierwsze", "Drugie", "Trzecie", "Czwarte", "Piąte"]
ROWS = ["pierwszym", "drugim", "trzecim", "czwartym", "piątym"]


def write(name, text):
    data = text.replace("\n", "\r\n").encode("cp1250")
    (DANE / (name + ".pit")).write_bytes(data)


def foreign_page(prefix, head, capital_row):
    lines = [
        f"HEAD|{head}",
        "TEXT|Dochody z pracy, emerytury i renty z zagranicy rozlicza się w PIT-36 z załącznikiem PIT/ZG "
        "(jeden na każde państwo). Umowa o unikaniu podwójnego opodatkowania z danym państwem mówi, którą "
        "metodę stosuje się do dochodu: wyłączenie z progresją (dochód podnosi tylko stopę podatku, np. Niemcy) "
        "albo proporcjonalne odliczenie (dochód opodatkowany w Polsce, a podatek zapłacony za granicą odliczany). "
        "Metodę dla danego państwa znajdziesz w umowie (serwis Ministerstwa Finansów). Kwoty wpisz w złotych.|9",
        "SPACE|6",
        "CONSTSPACE|4",
    ]
    for k in range(1, 6):
        p = f"{prefix}{k}_"
        lines += [
            f"GROUP_BEGIN|{{B}}{ORDINALS[k - 1]} państwo|22|G{prefix}{k}|",
            f"COMBO|{p}KRAJ|230|Państwo (kod):|||200||kraje.txt",
            f"CHOICE|RADIO|{p}PROG|DEFAULT|wyłączenie z progresją (art. 27 ust. 8)|",
            f"CHOICE|RADIO|{p}PROP||proporcjonalne odliczenie (art. 27 ust. 9)|",
            f"FLOAT|{p}PRZYCH|140|Przychód w złotych:|||200",
            f"FLOAT|{p}KOSZTY|140|Koszty uzyskania przychodu:|||200",
            f"FLOAT|{p}PODATEK|140|Podatek zapłacony za granicą:|||200",
            "SPACE|2",
            "GROUP_END",
            "SPACE|4",
        ]
    lines += [
        "HINT|L|Jak przeliczyć kwoty na złote?|{B}Kurs\nPrzychód w walucie obcej przelicza się na złote po kursie "
        "średnim NBP z ostatniego dnia roboczego przed dniem jego otrzymania (art. 11a ust. 1 ustawy); tak samo "
        "koszty i podatek zapłacony za granicą – po kursie z dnia roboczego przed dniem zapłaty. Każdą wypłatę "
        "przelicz osobno i dodaj kwoty przyciskiem „+”.\n{B}Ulga abolicyjna\nPrzy proporcjonalnym odliczeniu "
        "program odliczy od podatku także ulgę abolicyjną (art. 27g): różnicę między podatkiem obliczonym tą "
        "metodą a podatkiem, jaki byłby przy wyłączeniu z progresją.",
        "TEST_BEGIN",
    ]
    for k in range(1, 6):
        p = f"{prefix}{k}_"
        lines.append(f"IF|{p}PRZYCH > 0")
        lines.append(f"TEST|{p}KRAJ <> \"\"|Wybierz państwo, z którego pochodzi dochód wpisany w {ROWS[k - 1]} wierszu.")
        lines.append("ENDIF")
    for k in range(2, 6):
        lines.append(f"IF|{prefix}{k}_PRZYCH > 0")
        lines.append(f"TEST|{prefix}{k - 1}_PRZYCH > 0|Wpisuj państwa po kolei: najpierw uzupełnij wiersz "
                     f"{['pierwszy', 'drugi', 'trzeci', 'czwarty'][k - 2]}.")
        lines.append("ENDIF")
    for a in range(1, 6):
        for b in range(a + 1, 6):
            lines.append(f"IF|{prefix}{b}_KRAJ <> \"\"")
            lines.append(f"TEST|{prefix}{a}_KRAJ <> {prefix}{b}_KRAJ|Państwo z wiersza {b} jest już w wierszu {a}: "
                         "dochody i podatek z jednego państwa wpisz razem w jednym wierszu (PIT/ZG składa się "
                         "raz dla każdego państwa).")
            lines.append("ENDIF")
    # PIT/ZG of PIT-38 and of PIT-36 share the attachment's numbering: one of them per person.
    lines.append(f"IF|{capital_row} > 0")
    lines.append("TEST|1 = 2|Program nie łączy w jednym zeznaniu załączników PIT/ZG do PIT-38 i do PIT-36. "
                 "Dochody ze sprzedaży papierów wartościowych za granicą wpisano już na stronie PIT-38.")
    lines.append("ENDIF")
    lines.append("TEST_END")
    return "\n".join(lines) + "\n"


def spouse_business_page():
    text = (DANE / "gosp.pit").read_bytes().decode("cp1250").replace("\r\n", "\n")
    text = text.replace("Działalność gospodarcza podatnika", "Działalność gospodarcza małżonka")
    for name in ["GOSP_PRZ", "GOSP_KOSZT", "GOSP_ZUS", "GOSP_ZDROW", "GOSP_ZAL"]:
        text = text.replace("|" + name + "|", "|" + name + "_M|").replace(name + " +", name + "_M +")
        text = text.replace("+ " + name + " >", "+ " + name + "_M >")
    text = text.replace("{GOSP_STRATY_ZL}", "{GOSP_STRATY_M_ZL}")
    text = text.replace("G_STRATA_", "GM_STRATA_").replace("G_ODL_", "GM_ODL_")
    text = text.replace("STRATY_G_WPISANE", "STRATY_GM_WPISANE")
    text = text.replace("nie prowadziłeś działalności", "małżonek nie prowadził działalności")
    text = text.replace("Stratę z 2011 r. odliczasz", "Stratę z 2011 r. małżonek odlicza")
    return text


if __name__ == "__main__":
    write("zagranica36", foreign_page("ZP", "Dochody z zagranicy – PIT-36 i PIT/ZG podatnika", "ZG1_DOCHOD"))
    write("zagranica36_m", foreign_page("ZM", "Dochody z zagranicy – PIT-36 i PIT/ZG małżonka", "ZGM1_DOCHOD"))
    write("gosp_m", spouse_business_page())
