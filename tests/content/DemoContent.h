// The demonstration installation's pages and sample declarations, as the content and
// window tests go through them: a page or sample added to the installation is added here.
#pragma once

#include <array>

namespace zeznik::test {

// The page names of the demonstration installation. to_array deduces the size from the list, so
// adding a name needs no count changed elsewhere.
inline constexpr auto kDemoPages = std::to_array<const char*>({
    "powitanie",     "rok",         "sposob",         "identyfikator", "osoba",       "adres",         "urzad",
    "malzonek",      "zrodla",      "pit11",          "pit40a",        "pit11_m",     "pit40a_m",      "ulgi",
    "dzieci",        "internet",    "darowizny",      "rehab",         "krew",        "procent",       "wynik",
    "koniec",        "pit38",       "straty38",       "zagranica38",   "porownanie",  "pit38_m",       "straty38_m",
    "zagranica38_m", "autoryzacja", "gosp",           "gosp_m",        "zagranica36", "zagranica36_m", "najem",
    "korekta",       "odsetki",     "dochody_dzieci", "spolka",        "spolka_m",    "zagranica36l",  "pit39",
    "pit39_ulga",    "ryczalt",     "ryczalt_spolka",
});

// The sample names as the tests pass them to SamplePath. The two-digit prefixes run from 01 to 27
// without gaps, so alphabetical order matches numeric order, and a new sample takes the next
// number.
inline constexpr auto kDemoSamples = std::to_array<const char*>({
    "01-jeden-pracodawca",
    "02-dwoch-pracodawcow",
    "03-emeryt",
    "04-wspolnie-z-malzonkiem",
    "05-samotny-rodzic",
    "06-ulga-na-dzieci-ze-zwrotem",
    "07-darowizny-ponad-limit",
    "08-jeden-procent",
    "09-akcje-strata-z-lat-ubieglych",
    "10-dywidendy-i-sprzedaz-za-granica",
    "11-rodzina-akcje-dziecko-od-czerwca",
    "12-troje-dzieci-najstarsze-do-kwietnia",
    "13-strata-w-kraju-zysk-za-granica",
    "14-tylko-pit38",
    "15-malzonek-pit38-do-zaplaty",
    "16-malzonkowie-indywidualnie-porownanie",
    "17-wolny-zawod-wspolnie-z-malzonkiem",
    "18-praca-w-norwegii-i-niemczech",
    "19-liniowy-ze-spolka",
    "20-wspolny-najem-malzonkow",
    "21-najem-ponad-prog",
    "22-sprzedaz-mieszkania-nowe-mieszkanie",
    "23-spadek-mieszkanie-za-granica",
    "24-korekta-po-drugim-pit11",
    "25-malzonkowie-ulga-odsetkowa",
    "26-dochody-dziecka-pit-m",
    "27-fryzjerka-ryczalt",
});

}  // namespace zeznik::test
