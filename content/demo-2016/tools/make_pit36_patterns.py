#!/usr/bin/env python3
"""Writes the print pattern descriptions of PIT-36 (pages 2 to 4) and of PIT/ZG for PIT-36 into
Wzorce-src/, from the tables below, so that every row of the form is drawn the same way.
Page 1 (identification) is made at build time from PIT-37's first page (build_installation.py).

Usage: make_pit36_patterns.py
"""
import pathlib

SRC = pathlib.Path(__file__).resolve().parent.parent / "Wzorce-src"
GREY, LIGHT, WHITE = "#D9D9D9", "#F0F0F0", "#FFFFFF"


class Page:
    def __init__(self, comment, footer, number, count):
        self.lines = [f"# {comment}", "page 210 297", "pen 0.2", f'text 10 8 7 "{footer}" bold']
        self.y = 11.0
        self.footer, self.number, self.count = footer, number, count

    def add(self, line):
        self.lines.append(line)

    def bar(self, title, fill=GREY, height=5.5, size=8):
        self.add(f"rect 10 {self.y:g} 190 {height:g} fill {fill}")
        self.add(f'text 11.5 {self.y + 1.1:g} {size:g} "{title}" bold')
        self.y += height

    def table(self, rows, heads):
        """rows: (label, sublabel, [position or None] * 5); heads: five column captions."""
        self.add(f"rect 10 {self.y:g} 55 8 fill {LIGHT}")
        self.add(f'text 11.5 {self.y + 1:g} 6.5 "Źródła przychodów"')
        for i, (first, second) in enumerate(heads):
            x = 65 + 27 * i
            self.add(f"rect {x} {self.y:g} 27 8 fill {LIGHT}")
            self.add(f'text {x + 1} {self.y + 1:g} 6 "{first}"')
            if second:
                self.add(f'text {x + 1} {self.y + 4.2:g} 6 "{second}"')
        self.y += 8
        for label, sub, positions in rows:
            self.add(f"rect 10 {self.y:g} 55 9 fill {WHITE}")
            self.add(f'text 11.5 {self.y + 1:g} 6.5 "{label}"')
            if sub:
                self.add(f'text 11.5 {self.y + 4.5:g} 6 "{sub}"')
            for i, position in enumerate(positions):
                x = 65 + 27 * i
                self.add(f"rect {x} {self.y:g} 27 9 fill {WHITE if position else LIGHT}")
                if position:
                    number, name = position
                    self.add(f'text {x + 0.7:g} {self.y + 0.5:g} 6 "{number}."')
                    self.add(f"field {name} {x + 25.5:g} {self.y + 4.4:g} 10 amount right")
            self.y += 9

    def line(self, label, sub, *positions):
        """One row with one amount (right) or two (taxpayer, spouse)."""
        width = 150 if len(positions) == 1 else 110
        self.add(f"rect 10 {self.y:g} {width} 9 fill {WHITE}")
        self.add(f'text 11.5 {self.y + 1.2:g} 7 "{label}"')
        if sub:
            self.add(f'text 11.5 {self.y + 4.6:g} 6 "{sub}"')
        boxes = [(160, 40)] if len(positions) == 1 else [(120, 40), (160, 40)]
        for (x, w), (number, name) in zip(boxes, positions):
            self.add(f"rect {x} {self.y:g} {w} 9 fill {WHITE}")
            self.add(f'text {x + 0.7:g} {self.y + 0.5:g} 6 "{number}."')
            if name:
                self.add(f"field {name} {x + w - 1.5:g} {self.y + 4.4:g} 10 amount right")
        self.y += 9

    def text(self, text, size=6.5):
        self.add(f'text 11.5 {self.y + 1:g} {size:g} "{text}"')
        self.y += 4.5

    def write(self, name):
        self.add(f'text 10 288 7 "{self.footer}" bold')
        self.add(f'text 185 288 7 "{self.number}/{self.count}"')
        (SRC / (name + ".txt")).write_text("\n".join(self.lines) + "\n", encoding="utf-8")


def p(n):
    return (str(n), f"PIT36_{n}")


HEADS = [("a", "Przychód"), ("b", "Koszty"), ("c", "Dochód (a - b)"), ("d", "Strata (b - a)"), ("e", "Zaliczka")]


def incomes(page, who, base):
    e, pen, g, zg, tot = base
    page.bar(who, LIGHT, 4.5, 7)
    page.table([
        ("1. Wynagrodzenia ze stosunku pracy", "(PIT-11)", [p(e), p(e + 1), p(e + 2), p(e + 3), p(e + 4)]),
        ("2. Emerytury - renty", "(PIT-40A)", [p(pen), None, p(pen + 1), None, p(pen + 2)]),
        ("3. Pozarolnicza działalność gospodarcza", "(skala, z udziałami w spółkach - PIT/B)",
         [p(g), p(g + 1), p(g + 2), p(g + 3), p(g + 4)]),
        ("4. Dochody z zagranicy (art. 27 ust. 9)", "(proporcjonalne odliczenie - PIT/ZG)",
         [p(zg), p(zg + 1), p(zg + 2), p(zg + 3), None]),
        ("5. Razem", "(wiersze 1 - 4)", [p(tot), p(tot + 1), p(tot + 2), None, p(tot + 3)]),
    ], HEADS)


def page2():
    page = Page("PIT-36 (23), page 2: incomes of the taxpayer and the spouse", "PIT-36(23)", 2, 4)
    page.bar("C. DOCHODY (STRATY) ZE ŹRÓDEŁ PRZYCHODÓW, ZALICZKI")
    page.text("Kolumna e: zaliczki pobrane przez płatnika (wiersze 1 - 2) albo wpłacone przez podatnika (wiersz 3).")
    incomes(page, "C.1. PODATNIK", (43, 50, 69, 81, 90))
    page.y += 3
    incomes(page, "C.2. MAŁŻONEK", (94, 101, 120, 132, 141))
    page.write("PIT36_2")


def page3():
    page = Page("PIT-36 (23), page 3: deductions and the tax", "PIT-36(23)", 3, 4)
    page.bar("D. ODLICZENIA OD DOCHODU (kolumny: podatnik, małżonek)")
    page.line("Straty z lat ubiegłych (działalność gospodarcza)", "z każdego roku najwyżej połowa straty", p(145), p(146))
    page.line("Składki na ubezpieczenia społeczne", "w tym zapłacone z działalności", p(147), p(148))
    page.line("Odliczenia od dochodu (PIT/O)", "", p(149), p(150))
    page.line("Dochód po odliczeniach", "", p(157), p(158))
    page.line("Dochody zwolnione - do ustalenia stopy (art. 27 ust. 8)", "PIT/ZG", p(188), p(189))
    page.y += 3
    page.bar("E. OBLICZENIE PODATKU")
    page.line("Dochód po odliczeniach razem", "(poz. 157 + poz. 158)", p(187))
    page.line("Podstawa obliczenia podatku", "(po zaokrągleniu; przy rozliczeniu wspólnym połowa)", p(190))
    page.line("Podatek według skali", "(przy rozliczeniu wspólnym dwukrotność)", p(191))
    page.line("Podatek od podstawy powiększonej o dochody zwolnione", "(art. 27 ust. 8)", p(192))
    page.line("Stopa procentowa (poz. 192 : podstawa z dochodami zwolnionymi x 100)", "%", p(193))
    page.line("Podatek według tej stopy", "(podstawa x stopa)", p(194))
    page.line("Podatek", "(poz. 194 przy dochodach zwolnionych, inaczej poz. 191)", p(195))
    page.y += 3
    page.bar("F. ODLICZENIA OD PODATKU")
    page.line("Składki na ubezpieczenie zdrowotne (podatnik, małżonek)", "do 7,75% podstawy", p(196), p(197))
    page.line("Podatek zapłacony za granicą (art. 27 ust. 9)", "do części podatku przypadającej na dochód z państwa", p(198))
    page.line("Ulga na dzieci (PIT/O)", "", p(200))
    page.line("Ulga abolicyjna (art. 27g)", "", p(201))
    page.line("Podatek po odliczeniach", "", p(205))
    page.line("PODATEK NALEŻNY", "(po zaokrągleniu do pełnych złotych)", p(206))
    page.write("PIT36_3")


def page4():
    page = Page("PIT-36 (23), page 4: settlement, child relief refund, 1 %, attachments, signature", "PIT-36(23)", 4, 4)
    page.bar("G. ZALICZKI I ROZLICZENIE")
    page.line("Zaliczki pobrane przez płatników", "", p(207))
    page.line("Zaliczki wpłacone przez podatników (działalność gospodarcza)", "", p(208))
    page.line("Zaliczki razem", "(poz. 207 + poz. 208)", p(209))
    page.line("DO ZAPŁATY", "(poz. 206 - poz. 209)", p(224))
    page.line("NADPŁATA", "(poz. 209 - poz. 206)", p(225))
    page.y += 3
    page.bar("H. KWOTA DO ZWROTU Z TYTUŁU ULGI NA DZIECI")
    page.line("Kwota ulgi na dzieci przysługująca", "(poz. 48 załącznika PIT/O)", p(226))
    page.line("Kwota ulgi odliczona od podatku", "", p(227))
    page.line("Kwota ulgi nieodliczona", "(poz. 226 - poz. 227)", p(228))
    page.line("Suma składek na ubezpieczenia społeczne i zdrowotne", "(granica zwrotu)", p(229))
    page.line("Kwota do zwrotu z tytułu ulgi na dzieci", "(mniejsza z kwot z poz. 228 i 229)", p(230))
    page.line("KWOTA DO ZWROTU", "(poz. 225 + poz. 230)", p(231))
    page.y += 3
    page.bar("I. WNIOSEK O PRZEKAZANIE 1% PODATKU NALEŻNEGO ORGANIZACJI POŻYTKU PUBLICZNEGO (OPP)")
    y = page.y
    page.add(f"rect 10 {y:g} 80 10 fill {WHITE}")
    page.add(f'text 10.7 {y + 0.5:g} 6 "329. Numer KRS"')
    page.add(f"boxes 18 {y + 3.5:g} 5 5.5 10")
    page.add(f"field PIT36_329 19.4 {y + 4.15:g} 10 text pitch 5")
    page.add(f"rect 90 {y:g} 110 10 fill {WHITE}")
    page.add(f'text 90.7 {y + 0.5:g} 6 "330. Wnioskowana kwota (nie więcej niż 1% podatku należnego)"')
    page.add(f"field PIT36_330 198.5 {y + 4.9:g} 10 amount right")
    page.y += 10
    page.add(f"rect 10 {page.y:g} 190 10 fill {WHITE}")
    page.add(f'text 10.7 {page.y + 0.5:g} 6 "331. Cel szczegółowy 1%"')
    page.add(f"field PIT36_331 11.5 {page.y + 5.4:g} 10 text")
    page.y += 10
    page.add(f"rect 10 {page.y:g} 190 8 fill {WHITE}")
    page.add(f'text 10.7 {page.y + 0.5:g} 6 "332."')
    page.add(f"rect 19 {page.y + 2:g} 4 4 fill {WHITE}")
    page.add(f"field PIT36_332 20.15 {page.y + 2.45:g} 10 checkbox bold")
    page.add(f'text 25 {page.y + 2.9:g} 7 "Wyrażam zgodę na przekazanie organizacji pożytku publicznego mojego imienia, nazwiska i adresu"')
    page.y += 11
    page.bar("J. INFORMACJA O ZAŁĄCZNIKACH (liczba)")
    for number, label in [(334, "PIT/B"), (337, "PIT/O"), (338, "PIT/ZG")]:
        page.add(f"rect 10 {page.y:g} 150 7 fill {WHITE}")
        page.add(f'text 11.5 {page.y + 1.5:g} 7 "Liczba załączników {label}"')
        page.add(f"rect 160 {page.y:g} 40 7 fill {WHITE}")
        page.add(f'text 160.7 {page.y + 0.5:g} 6 "{number}."')
        page.add(f"field PIT36_{number} 161.5 {page.y + 3:g} 10 text")
        page.y += 7
    page.y += 3
    page.bar("K. PODPIS PODATNIKA (OSOBY REPREZENTUJĄCEJ PODATNIKA) I MAŁŻONKA")
    page.add(f"rect 10 {page.y:g} 95 18 fill {WHITE}")
    page.add(f'text 10.7 {page.y + 0.5:g} 6 "346. Podpis podatnika"')
    page.add(f"rect 105 {page.y:g} 95 18 fill {WHITE}")
    page.add(f'text 105.7 {page.y + 0.5:g} 6 "347. Podpis małżonka"')
    page.write("PIT36_4")


def foreign():
    page = Page("PIT/ZG (5) for PIT-36: one country (PITZG values, taxpayer)", "PIT/ZG(5)", 1, 1)
    page.lines = page.lines[:3]
    page.y = 10
    page.add(f"rect 10 10 95 15 fill {WHITE}")
    page.add('text 10.7 10.5 6 "1. Identyfikator podatkowy NIP / numer PESEL"')
    page.add("boxes 14 17.5 5 5.5 11")
    page.add("field PITZG_1 15.4 18.15 10 text pitch 5")
    page.add('text 12 29 22 "PIT/ZG" bold')
    page.add('text 44.4 33.5 9 "(5)"')
    page.add('text 62 28.5 8.5 "INFORMACJA O WYSOKOŚCI DOCHODU ORAZ" bold')
    page.add('text 62 32.5 8.5 "ZAPŁACONEGO PODATKU W OBCYM PAŃSTWIE" bold')
    page.add(f"rect 168 27 32 12 fill {WHITE}")
    page.add('text 168.7 27.5 6 "4. Rok"')
    page.add("boxes 174 32.5 5 5.5 4")
    page.add("field ROK 175.4 33.15 10 text pitch 5")
    page.y = 41
    page.bar("A. DANE IDENTYFIKACYJNE (ZAŁĄCZNIK DO PIT-36)")
    page.add(f"rect 10 {page.y:g} 110 10 fill {WHITE}")
    page.add(f'text 10.7 {page.y + 0.5:g} 6 "3. Nazwisko"')
    page.add(f"field PITZG_3 11.5 {page.y + 5.4:g} 10 text")
    page.add(f"rect 120 {page.y:g} 80 10 fill {WHITE}")
    page.add(f'text 120.7 {page.y + 0.5:g} 6 "4. Pierwsze imię"')
    page.add(f"field PITZG_4 121.5 {page.y + 5.4:g} 10 text")
    page.y += 12
    page.bar("B. PAŃSTWO UZYSKANIA DOCHODU")
    page.add(f"rect 10 {page.y:g} 60 10 fill {WHITE}")
    page.add(f'text 10.7 {page.y + 0.5:g} 6 "7. Kod kraju"')
    page.add(f"field PITZG_7 11.5 {page.y + 5.4:g} 10 text")
    page.y += 12
    page.bar("C. DOCHODY ZE STOSUNKU PRACY, EMERYTUR I RENT UZYSKANE W TYM PAŃSTWIE")
    page.line("Dochód zwolniony od podatku - wyłączenie z progresją", "(art. 27 ust. 8)", ("8", "PITZG_8"))
    page.line("Dochód - proporcjonalne odliczenie", "(art. 27 ust. 9)", ("9", "PITZG_9"))
    page.line("Podatek zapłacony w tym państwie", "(od dochodu z poz. 9)", ("10", "PITZG_10"))
    page.y += 3
    page.bar("D. RAZEM")
    page.line("Dochody zwolnione razem", "", ("26", "PITZG_26"))
    page.line("Dochody - proporcjonalne odliczenie razem", "", ("27", "PITZG_27"))
    page.line("Podatek zapłacony za granicą razem", "", ("28", "PITZG_28"))
    page.write("PZG36_1")


if __name__ == "__main__":
    page2()
    page3()
    page4()
    foreign()
