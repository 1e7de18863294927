#!/usr/bin/env bash
# Produces the sample declarations by driving the headless wizard: a new declaration,
# the answers given as named values, Next pressed to the last step, then "Zapisz jako".
# Usage: make_examples.sh ZEZNIK_TOOL [FOLDER]   (FOLDER: the installation, default ..)
set -euo pipefail
tool=${1:?zeznik-tool path}
here=$(cd "$(dirname "$0")" && pwd)
folder=${2:-$here/..}

# Address and office shared by the samples (Warsaw, Mokotów).
address=(--set PIT36_15=mazowieckie --set PIT36_16=Warszawa --set PIT36_17=Warszawa --set PIT36_18=Puławska
         --set PIT36_19=10 --set PIT36_20=5 --set PIT36_21=Warszawa --set PIT36_22=02-512 --set PIT36_23=Warszawa
         --set "US_WYBOR=URZĄD SKARBOWY WARSZAWA-MOKOTÓW")

# Each sample is saved on the step "Drukowanie, zapis i wysyłka", where a finished return is
# printed, saved and sent: the Next presses that reach it are counted on a first run.
sample() {
    local name=$1
    shift
    local steps
    steps=$("$tool" replay "$folder" --steps 60 "${address[@]}" "$@" --trace 2>/dev/null |
        awk '/^step /{n = $2} /^page koniec / && !found {print n; found = 1}')
    "$tool" replay "$folder" --steps "${steps:?$name does not reach the last step}" "${address[@]}" "$@" \
        --save "$here/$name.dpit" >/dev/null
    echo "$name.dpit"
}

sample 01-jeden-pracodawca --set PIT36_1P=84051401355 --set PIT36_11=Kowalska --set PIT36_12=Anna \
    --set PIT36_13=14-05-1984 --num P_PRACA=1 --num P_PRZYCH=60000 --num P_KOSZTY=1335 --num P_ZALICZKA=7100 \
    --num P_SPOL=8226 --num P_ZDROW=4012.48

sample 02-dwoch-pracodawcow --set PIT36_1P=79120312359 --set PIT36_11=Nowak --set PIT36_12=Piotr \
    --set PIT36_13=03-12-1979 --num P_PRACA=1 --num P_PRZYCH=75000 --num P_KOSZTY=2670 --num P_ZALICZKA=5200 \
    --num P_SPOL=10282.50 --num P_ZDROW=5015.61 --num P_KOSZT_5=0 --num P_KOSZT_2=1 \
    --set "US_RACHUNEK=59101010100123456789012345"

sample 03-emeryt --set PIT36_1P=48022507394 --set PIT36_11=Wiśniewski --set PIT36_12=Józef \
    --set PIT36_13=25-02-1948 --num P_RENTA=1 --num P_R_PRZYCH=30000 --num P_R_ZALICZKA=2700 --num P_R_ZDROW=2325

sample 04-wspolnie-z-malzonkiem --set PIT36_1P=75061004335 --set PIT36_11=Zieliński --set PIT36_12=Marek \
    --set PIT36_13=10-06-1975 --num PIT37_6_1=0 --num PIT37_6_2=1 \
    --set PIT36_2P=77082109868 --set PIT36_24=Zielińska --set PIT36_25=Ewa --set PIT36_26=21-08-1977 \
    --num P_PRACA=1 --num P_PRZYCH=90000 --num P_KOSZTY=1335 --num P_ZALICZKA=12000 --num P_SPOL=12339 \
    --num P_ZDROW=6018.73 --num M_PRACA=1 --num M_PRZYCH=20000 --num M_KOSZTY=1100 --num M_ZALICZKA=1200 \
    --num M_SPOL=2742 --num M_ZDROW=1337.50 --num M_KOSZT_5=0 --num M_KOSZT_1=1 \
    --num U_INTERNET=1 --num I_P=600

sample 05-samotny-rodzic --set PIT36_1P=82030512344 --set PIT36_11=Wójcik --set PIT36_12=Katarzyna \
    --set PIT36_13=05-03-1982 --num PIT37_6_1=0 --num PIT37_6_4=1 \
    --num P_PRACA=1 --num P_PRZYCH=50000 --num P_KOSZTY=1335 --num P_ZALICZKA=4800 --num P_SPOL=6855 \
    --num P_ZDROW=3343.74 --num U_DZIECI=1 \
    --set D1_IMIE=Zofia --set D1_NAZW=Wójcik --set D1_PESEL=08271012348 --set D1_MIES=12 \
    --set D2_IMIE=Jan --set D2_NAZW=Wójcik --set D2_PESEL=11221509878 --set D2_MIES=12

sample 06-ulga-na-dzieci-ze-zwrotem --set PIT36_1P=86111706439 --set PIT36_11=Lewandowski --set PIT36_12=Tomasz \
    --set PIT36_13=17-11-1986 --num P_PRACA=1 --num P_PRZYCH=24000 --num P_KOSZTY=1335 --num P_ZALICZKA=1000 \
    --num P_SPOL=3290.40 --num P_ZDROW=1604.99 --num U_DZIECI=1 \
    --set D1_IMIE=Ola --set D1_NAZW=Lewandowska --set D1_PESEL=10230401236 --set D1_MIES=12 \
    --set D2_IMIE=Igor --set D2_NAZW=Lewandowski --set D2_PESEL=12310208760 --set D2_MIES=12 \
    --set D3_IMIE=Ela --set D3_NAZW=Lewandowska --set D3_PESEL=15251103455 --set D3_MIES=12

sample 07-darowizny-ponad-limit --set PIT36_1P=70010112341 --set PIT36_11=Kamińska --set PIT36_12=Maria \
    --set PIT36_13=01-01-1970 --num P_PRACA=1 --num P_PRZYCH=40000 --num P_KOSZTY=1335 --num P_ZALICZKA=3800 \
    --num P_SPOL=5484 --num P_ZDROW=2674.99 --num U_DAROWIZNY=1 --num U_REHAB=1 --num U_KREW=1 \
    --set "DAR_NAZWA=Polska Akcja Humanitarna" --set "DAR_ADRES=ul. Szpitalna 5/3, 00-031 Warszawa" --num DAR_KWOTA=3000 \
    --set "R_RODZAJ=Wydatki z limitem 2 280,00 zł" --set "R_POZYCJA=Utrzymanie psa asystującego [limit 2 280,00 zł]" \
    --num R_KWOTA=3000 --num R_INNE=500 --num K_LITRY=2

sample 08-jeden-procent --set PIT36_1P=90072303451 --set PIT36_11=Dąbrowski --set PIT36_12=Łukasz \
    --set PIT36_13=23-07-1990 --num P_PRACA=1 --num P_PRZYCH=70000 --num P_KOSZTY=1335 --num P_ZALICZKA=8900 \
    --num P_SPOL=9597 --num P_ZDROW=4681.23 --num OPP_TAK=1 \
    --set "OPP_WYBOR=Fundacja Wielka Orkiestra Świątecznej Pomocy KRS:0000030897" \
    --set "OPP_CEL=Zakup sprzętu dla szpitali dziecięcych" --num OPP_ZGODA=1

sample 09-akcje-strata-z-lat-ubieglych --set PIT36_1P=84051401355 --set PIT36_11=Kowalska --set PIT36_12=Anna \
    --set PIT36_13=14-05-1984 --num P_PRACA=1 --num P_PRZYCH=60000 --num P_KOSZTY=1335 --num P_ZALICZKA=7100 \
    --num P_SPOL=8226 --num P_ZDROW=4012.48 --num P_KAPITAL=1 --num K_8C_PRZYCH=48000 --num K_8C_KOSZTY=31500 \
    --num K_STRATA_2013=12000 --num K_ODL_2013=4000 --num K_STRATA_2015=5000 \
    --set "US_RACHUNEK=59101010100123456789012345" --num OPP_TAK=1 \
    --set "OPP_WYBOR=Polska Akcja Humanitarna KRS:0000136833" --num OPP_ZGODA=1 --num OPP38_TAK=1

sample 10-dywidendy-i-sprzedaz-za-granica --set PIT36_1P=79120312359 --set PIT36_11=Nowak --set PIT36_12=Piotr \
    --set PIT36_13=03-12-1979 --num P_PRACA=1 --num P_PRZYCH=75000 --num P_KOSZTY=1335 --num P_ZALICZKA=9800 \
    --num P_SPOL=10282.50 --num P_ZDROW=5015.61 --num P_KAPITAL=1 --num K_8C_PRZYCH=20000 --num K_8C_KOSZTY=18000 \
    --num K_INNE_PRZYCH=15000 --num K_INNE_KOSZTY=9000 \
    --set "ZG1_KRAJ=US – Stany Zjednoczone Ameryki" --num ZG1_DOCHOD=6000 --num ZG1_PODATEK=1500 \
    --set "ZG2_KRAJ=DE – Niemcy" --num ZG2_DOCHOD=500 --num ZG2_PODATEK=50 \
    --set "K_DYW_KRAJ=GB – Wielka Brytania" --num K_DYW=1234.56 --num K_DYW_PODATEK=185.18

sample 11-rodzina-akcje-dziecko-od-czerwca --set PIT36_1P=85101204564 --set PIT36_11=Mazur --set PIT36_12=Agata \
    --set PIT36_13=12-10-1985 --num PIT37_6_1=0 --num PIT37_6_2=1 \
    --set PIT36_2P=87020307896 --set PIT36_24=Mazur --set PIT36_25=Paweł --set PIT36_26=03-02-1987 \
    --num P_PRACA=1 --num P_PRZYCH=90000 --num P_KOSZTY=1335 --num P_ZALICZKA=11000 --num P_SPOL=12339 \
    --num P_ZDROW=6018.73 --num M_PRACA=1 --num M_PRZYCH=40000 --num M_KOSZTY=1335 --num M_ZALICZKA=3000 \
    --num M_SPOL=5484 --num M_ZDROW=2674.99 \
    --num P_KAPITAL=1 --num K_8C_PRZYCH=9000 --num K_8C_KOSZTY=7500 --num K_INNE_PRZYCH=3000 --num K_INNE_KOSZTY=2500 \
    --set "ZG1_KRAJ=US – Stany Zjednoczone Ameryki" --num ZG1_DOCHOD=500 --num ZG1_PODATEK=100 \
    --set "K_DYW_KRAJ=US – Stany Zjednoczone Ameryki" --num K_DYW=1000 --num K_DYW_PODATEK=150 \
    --num M_KAPITAL=1 --num KM_8C_PRZYCH=2400 --num KM_8C_KOSZTY=2000 \
    --num U_DZIECI=1 --set D1_IMIE=Zuzanna --set D1_NAZW=Mazur --set D1_PESEL=16261501237 --set D1_MIES=7 --set D1_OD=6 \
    --num U_REHAB=1 --set "RM_RODZAJ=Wydatki z limitem 2 280,00 zł" \
    --set "RM_POZYCJA=Utrzymanie psa asystującego [limit 2 280,00 zł]" --num RM_KWOTA=3000 --num RM_INNE=500 \
    --num U_DAROWIZNY=1 --set "DARM_NAZWA=Polska Akcja Humanitarna" \
    --set "DARM_ADRES=ul. Szpitalna 5/3, 00-031 Warszawa" --num DARM_KWOTA=2500

sample 12-troje-dzieci-najstarsze-do-kwietnia --set PIT36_1P=76040512344 --set PIT36_11=Kaczmarek --set PIT36_12=Ewa \
    --set PIT36_13=05-04-1976 --num P_PRACA=1 --num P_PRZYCH=80000 --num P_KOSZTY=1335 --num P_ZALICZKA=9000 \
    --num P_SPOL=10968 --num P_ZDROW=5349.98 --num U_DZIECI=1 \
    --set D1_IMIE=Adam --set D1_NAZW=Kaczmarek --set D1_DATA=02-04-1991 --set D1_MIES=4 --set D1_OD=1 \
    --set D2_IMIE=Basia --set D2_NAZW=Kaczmarek --set D2_PESEL=05222706549 --set D2_MIES=12 \
    --set D3_IMIE=Celina --set D3_NAZW=Kaczmarek --set D3_PESEL=10230401236 --set D3_MIES=12

sample 13-strata-w-kraju-zysk-za-granica --set PIT36_1P=79120312359 --set PIT36_11=Nowak --set PIT36_12=Piotr \
    --set PIT36_13=03-12-1979 --num P_PRACA=1 --num P_PRZYCH=75000 --num P_KOSZTY=1335 --num P_ZALICZKA=9800 \
    --num P_SPOL=10282.50 --num P_ZDROW=5015.61 --num P_KAPITAL=1 --num K_8C_PRZYCH=10000 --num K_8C_KOSZTY=15000 \
    --num K_INNE_PRZYCH=20000 --num K_INNE_KOSZTY=12000 \
    --set "ZG1_KRAJ=US – Stany Zjednoczone Ameryki" --num ZG1_DOCHOD=5000 --num ZG1_PODATEK=250 \
    --set "ZG2_KRAJ=DE – Niemcy" --num ZG2_DOCHOD=3000 --num ZG2_PODATEK=150

sample 14-tylko-pit38 --set PIT36_1P=84051401355 --set PIT36_11=Kowalska --set PIT36_12=Anna \
    --set PIT36_13=14-05-1984 --num P_PRACA=0 --num P_RENTA=0 --num P_KAPITAL=1 \
    --num K_8C_PRZYCH=10000 --num K_8C_KOSZTY=4000 --num K_STRATA_2011=2000 \
    --set "US_RACHUNEK=59101010100123456789012345" --num OPP_TAK=1 \
    --set "OPP_WYBOR=Polska Akcja Humanitarna KRS:0000136833" --num OPP_ZGODA=1

sample 15-malzonek-pit38-do-zaplaty --set PIT36_1P=85101204564 --set PIT36_11=Mazur --set PIT36_12=Agata \
    --set PIT36_13=12-10-1985 --num PIT37_6_1=0 --num PIT37_6_2=1 \
    --set PIT36_2P=87020307896 --set PIT36_24=Mazur --set PIT36_25=Paweł --set PIT36_26=03-02-1987 \
    --num M_ADRES_TEN_SAM=1 \
    --num P_PRACA=1 --num P_PRZYCH=40000 --num P_KOSZTY=1335 --num P_ZALICZKA=4000 --num P_SPOL=5484 \
    --num P_ZDROW=2674.99 --num M_PRACA=1 --num M_PRZYCH=30000 --num M_KOSZTY=1335 --num M_ZALICZKA=2500 \
    --num M_SPOL=4113 --num M_ZDROW=2006.24 \
    --num M_KAPITAL=1 --num KM_8C_PRZYCH=10000 --num KM_8C_KOSZTY=4000 \
    --set "US_RACHUNEK=59101010100123456789012345" --num OPP_TAK=1 \
    --set "OPP_WYBOR=Polska Akcja Humanitarna KRS:0000136833" --num OPP_ZGODA=1 --num OPP38M_TAK=1 --num OPP38M_ZGODA=1

sample 16-malzonkowie-indywidualnie-porownanie --set PIT36_1P=75061004335 --set PIT36_11=Zieliński --set PIT36_12=Marek \
    --set PIT36_13=10-06-1975 --num S_MALZ_CALY=1 \
    --set PIT36_2P=77082109868 --set PIT36_24=Zielińska --set PIT36_25=Ewa --set PIT36_26=21-08-1977 \
    --num M_ADRES_TEN_SAM=1 \
    --num P_PRACA=1 --num P_PRZYCH=61335 --num P_KOSZTY=1335 --num P_ZALICZKA=8000 \
    --num M_PRACA=1 --num M_PRZYCH=51335 --num M_KOSZTY=1335 --num M_ZALICZKA=6000 \
    --num M_KAPITAL=1 --num KM_8C_PRZYCH=3000 --set "US_RACHUNEK=59101010100123456789012345" \
    --num U_DZIECI=1 --set D1_IMIE=Ola --set D1_NAZW=Zielińska --set D1_PESEL=10230401236 --set D1_MIES=12

sample 17-wolny-zawod-wspolnie-z-malzonkiem --set PIT36_1P=80031507938 --set PIT36_11=Krawczyk --set PIT36_12=Michał \
    --set PIT36_13=15-03-1980 --num PIT37_6_1=0 --num PIT37_6_2=1 \
    --set PIT36_2P=82110803429 --set PIT36_24=Krawczyk --set PIT36_25=Joanna --set PIT36_26=08-11-1982 \
    --num M_ADRES_TEN_SAM=1 \
    --num P_GOSP=1 --num GOSP_PRZ=96000 --num GOSP_KOSZT=18000 --num GOSP_ZUS=11303.28 --num GOSP_ZDROW=2985.84 \
    --num GOSP_ZAL=9000 --num G_STRATA_2014=6000 \
    --num M_PRACA=1 --num M_PRZYCH=42000 --num M_KOSZTY=1335 --num M_ZALICZKA=3100 --num M_SPOL=5758.20 \
    --num M_ZDROW=2808.74 \
    --num U_DZIECI=1 --set D1_IMIE=Tymon --set D1_NAZW=Krawczyk --set D1_PESEL=12262405679 --set D1_MIES=12

sample 18-praca-w-norwegii-i-niemczech --set PIT36_1P=86072309870 --set PIT36_11=Wróbel --set PIT36_12=Kamil \
    --set PIT36_13=23-07-1986 --num P_PRACA=1 --num P_PRZYCH=30000 --num P_KOSZTY=1335 --num P_ZALICZKA=2000 \
    --num P_SPOL=4113 --num P_ZDROW=2006.24 --num P_ZAGR=1 \
    --set "ZP1_KRAJ=NO – Norwegia" --num ZP1_PROG=0 --num ZP1_PROP=1 --num ZP1_PRZYCH=60000 --num ZP1_PODATEK=4000 \
    --set "ZP2_KRAJ=DE – Niemcy" --num ZP2_PRZYCH=40000 --num ZP2_PODATEK=5000 \
    --set "US_RACHUNEK=59101010100123456789012345"

sample 20-wspolny-najem-malzonkow --set PIT36_1P=78051203154 --set PIT36_11=Pawlak --set PIT36_12=Jan \
    --set PIT36_13=12-05-1978 --num PIT37_6_1=0 --num PIT37_6_2=1 \
    --set PIT36_2P=81031504567 --set PIT36_24=Pawlak --set PIT36_25=Maria --set PIT36_26=15-03-1981 \
    --num M_ADRES_TEN_SAM=1 \
    --num P_PRACA=1 --num P_PRZYCH=90000 --num P_KOSZTY=1335 --num P_ZALICZKA=12000 --num P_SPOL=12339 \
    --num P_ZDROW=6018.73 --num M_PRACA=1 --num M_PRZYCH=20000 --num M_KOSZTY=1100 --num M_ZALICZKA=1200 \
    --num M_SPOL=2742 --num M_ZDROW=1337.50 --num M_KOSZT_5=0 --num M_KOSZT_1=1 \
    --num P_NAJEM=1 --set "N1_OPIS=Kraków, ul. Długa 7 m. 3" --num N1_PRZ=24000 --num N1_WSPOL=1 --num N1_CALOSC=1 \
    --num NAJEM_ZAL=2500 --set "US_RACHUNEK=59101010100123456789012345"

sample 21-najem-ponad-prog --set PIT36_1P=80010112357 --set PIT36_11=Kaczmarek --set PIT36_12=Adam \
    --set PIT36_13=01-01-1980 --num P_PRACA=0 --num P_RENTA=0 \
    --num P_NAJEM=1 --set "N1_OPIS=Warszawa, ul. Puławska 10 m. 5" --num N1_PRZ=24000 \
    --set "N2_OPIS=Warszawa, ul. Puławska 10, garaż nr 12" --num N2_PRZ=6000 --num NAJEM_ZAL=3700 \
    --num U_INTERNET=1 --num I_P=760 --num OPP_TAK=1 \
    --set "OPP_WYBOR=Polska Akcja Humanitarna KRS:0000136833" --num OPP_ZGODA=1

# A correction: the return as filed had the first PIT-11 alone; the second arrived later.
sample 24-korekta-po-drugim-pit11 --set PIT36_1P=85031201240 --set PIT36_11=Wójcik --set PIT36_12=Marta \
    --set PIT36_13=12-03-1985 --num P_PRACA=1 --num P_PRZYCH=50000 --num P_KOSZTY=2670 --num P_KOSZT_5=0 \
    --num P_KOSZT_2=1 --num P_ZALICZKA=3386 --num P_SPOL=6855 --num P_ZDROW=3343.74 \
    --set "US_RACHUNEK=59101010100123456789012345" --num CEL_ZLOZENIE=0 --num CEL_KOREKTA=1 \
    --set "ORDZU_1=Po złożeniu zeznania otrzymałam drugą informację PIT-11 (druga umowa o pracę," \
    --set "ORDZU_2=cały 2016 r.). Korekta dodaje przychód 10 000,00 zł, składki i zaliczkę" \
    --set "ORDZU_3=644,00 zł; koszty razem 2 002,05 zł."

# The interest relief of PIT/D: a joint return, a loan of 2005 for a house completed in 2006, above
# the limit of that year, the interest paid by both spouses.
sample 25-malzonkowie-ulga-odsetkowa --set PIT36_1P=78091501355 --set PIT36_11=Kaczmarek --set PIT36_12=Tomasz \
    --set PIT36_13=15-09-1978 --num PIT37_6_1=0 --num PIT37_6_2=1 \
    --set PIT36_2P=80042002464 --set PIT36_24=Kaczmarek --set PIT36_25=Agnieszka --set PIT36_26=20-04-1980 \
    --num P_PRACA=1 --num P_PRZYCH=70000 --num P_KOSZTY=1335 --num P_ZALICZKA=6000 --num P_SPOL=9597 \
    --num P_ZDROW=4681.23 --num M_PRACA=1 --num M_PRZYCH=40000 --num M_KOSZTY=1335 --num M_ZALICZKA=2800 \
    --num M_SPOL=5484 --num M_ZDROW=2674.99 --num U_ODSETKI=1 --num OD_KREDYT=210000 --num OD_LIMIT=189000 \
    --num OD_ODS_P=8000 --num OD_ODS_M=6000

sample 19-liniowy-ze-spolka --num PIT36_1_P=0 --num PIT36_1_N=1 --set PIT36_1N=7771234567 --set PIT36_11=Lewandowski \
    --set PIT36_12=Tomasz --set PIT36_13=15-07-1980 --num P_PRACA=0 --num P_RENTA=0 --num P_GOSP=1 --num P_GOSP_LIN1=1 \
    --num GOSP_PRZ=150000 --num GOSP_KOSZT=60000 --num GOSP_ZUS=9367.56 --num GOSP_ZDROW=2969.84 --num GOSP_ZAL=15000 \
    --num P_SPOLKA=1 --set "SP_NAZWA=Lewandowski i Wspólnicy spółka jawna" --set SP_NIP=9512345675 --num SP_UDZIAL=50 \
    --num SP_PRZ=40000 --num SP_KOSZT=10000 --num SP_ZAL=4000 \
    --set "ZL1_KRAJ=DE – Niemcy" --num ZL1_DOCHOD=20000 --num ZL1_PODATEK=5000 \
    --set "US_RACHUNEK=59101010100123456789012345" --num OPP_TAK=1 \
    --set "OPP_WYBOR=Polska Akcja Humanitarna KRS:0000136833" --num OPP_ZGODA=1

sample 22-sprzedaz-mieszkania-nowe-mieszkanie --set PIT36_1P=80031204576 --set PIT36_11=Wróbel \
    --set PIT36_12=Krzysztof --set PIT36_13=12-03-1980 --num P_PRACA=1 --num P_PRZYCH=60000 --num P_KOSZTY=1335 \
    --num P_ZALICZKA=7100 --num P_SPOL=8226 --num P_ZDROW=4012.48 \
    --num P_SPRZEDAZ=1 --set P39_ROK=2013 --num P39_CENA=420000 --num P39_KOSZTY_ZBYCIA=10000 \
    --num P39_KOSZT_NABYCIA=308000 --num P39_NAKLADY=12000 --num P39_W_LOKAL=250000

sample 23-spadek-mieszkanie-za-granica --set PIT36_1P=65090808620 --set PIT36_11=Kaczmarek \
    --set PIT36_12=Barbara --set PIT36_13=08-09-1965 --num P_PRACA=0 --num P_RENTA=0 --num P_KAPITAL=0 \
    --num P_SPRZEDAZ=1 --set P39_ROK=2014 --num P39_NABYCIE_1=0 --num P39_NABYCIE_2=1 --num P39_CENA=480000 \
    --num P39_KOSZTY_ZBYCIA=20000 --num P39_KOSZT_NABYCIA=15000 --num P39_NAKLADY=5000 \
    --set "P39_KRAJ=US – Stany Zjednoczone Ameryki" --num P39_PODATEK_ZAGR=60000 --num OPP_TAK=1 \
    --set "OPP_WYBOR=Fundacja Wielka Orkiestra Świątecznej Pomocy KRS:0000030897" --num OPP_ZGODA=1 \
    --set "US_RACHUNEK=59101010100123456789012345"

# PIT/M: a joint return whose minor daughter lets a flat she owns; half of her income is added
# to each parent's, so the couple files PIT-36 with a PIT/M for each of them.
sample 26-dochody-dziecka-pit-m --set PIT36_1P=79061201242 --set PIT36_11=Zielińska --set PIT36_12=Ewa \
    --set PIT36_13=12-06-1979 --num PIT37_6_1=0 --num PIT37_6_2=1 \
    --set PIT36_2P=77030804579 --set PIT36_24=Zieliński --set PIT36_25=Piotr --set PIT36_26=08-03-1977 \
    --num M_ADRES_TEN_SAM=1 \
    --num P_PRACA=1 --num P_PRZYCH=60000 --num P_KOSZTY=1335 --num P_ZALICZKA=5000 --num P_SPOL=8226 \
    --num P_ZDROW=4012.48 --num M_PRACA=1 --num M_PRZYCH=40000 --num M_KOSZTY=1335 --num M_ZALICZKA=2800 \
    --num M_SPOL=5484 --num M_ZDROW=2674.99 --num P_DZIECI_DOCH=1 --num DZM_PRZYCH=24000 --num DZM_KOSZTY=4000 \
    --num DZM_ZAL=3600 --set "US_RACHUNEK=59101010100123456789012345"

# A hairdresser on the lump sum: services at 8,5 %, cosmetics sold at 3 %; PIT-28 with PIT-28/A.
sample 27-fryzjerka-ryczalt --set PIT36_1P=86070712340 --set PIT36_11=Mazur --set PIT36_12=Ewa \
    --set PIT36_13=07-07-1986 --num P_PRACA=0 --num P_RENTA=0 --num P_RYCZ=1 \
    --set "PIT28A_6=usługi fryzjerskie, sprzedaż kosmetyków" --set "PIT28A_7=Warszawa, ul. Puławska 10" \
    --num RG_PRZ_85=62401 --num RG_PRZ_3=4500 --num RG_ZUS=9286.80 --num RG_ZDROW=3467.40 \
    --num RG_ZDROW_PODST=38527.08 --num RG_ZAL=1500 --set "US_RACHUNEK=59101010100123456789012345"
