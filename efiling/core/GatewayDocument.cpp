// The gateway's document: the declaration, the authorisation element appended to it,
// and the checks of the authorisation data before anything is sent.
#include "efiling/core/GatewayDocument.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>

#include "efiling/core/DeclarationXml.h"
#include "engine/Amount.h"
#include "engine/Biblioteka.h"
#include "engine/CodePage.h"
#include "engine/Identifiers.h"

namespace zeznik::efiling {

namespace {

// The namespace that AuthorisationElement declares for the podp prefix of the DaneAutoryzujace
// element.
constexpr std::string_view kSignatureNamespace = "http://e-deklaracje.mf.gov.pl/Repozytorium/Definicje/Podpis/";
// The declaration's closing tag: WriteReturnDocument drops the writer's last line, and Unsigned
// and SignedWith add this text back after anything inserted before it.
constexpr std::string_view kClosing = "</Deklaracja>";

// Empty text is not all digits, so a missing part fails every check built on this.
bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads the named value, trims it and converts it from CP1250 to UTF-8; a name without a value
// gives empty text, which CheckAuthorisation then reports as missing.
std::string Utf8Value(const TParser& parser, std::string_view name) {
    return Cp1250ToUtf8(Trim(parser.Variables().GetValueOrEmpty(name).ToText()));
}

// "14-05-1980" (any separators, fixed places) to "1980-05-14"; other text unchanged,
// so that the check names it as malformed.
std::string IsoDate(const std::string& dayMonthYear) {
    // Only the digit places are tested, so "14.05.1980" and "14/05/1980" both become "1980-05-14";
    // "4-5-1980" has 8 characters, is returned as typed and ValidDate then refuses it.
    if (dayMonthYear.size() != 10 || !AllDigits(dayMonthYear.substr(0, 2)) || !AllDigits(dayMonthYear.substr(3, 2)) ||
        !AllDigits(dayMonthYear.substr(6, 4)))
        return dayMonthYear;
    return dayMonthYear.substr(6, 4) + "-" + dayMonthYear.substr(3, 2) + "-" + dayMonthYear.substr(0, 2);
}

// "52 000,5" to "52000.50", read by the amount rule of a typed field; a blank text stays blank
// (it is no 0) and text that is no amount, or a negative one, stays unchanged for the check to name.
std::string PlainAmount(const std::string& text) {
    // Tested before ReadAmount so that a blank field is reported as missing and is not read as
    // some number.
    if (TrimView(text).empty()) return {};
    const std::optional<double> amount = ReadAmount(text, AmountSpelling::Typed);
    // The comparison is negated so that a NaN fails it too; below 1e14 the grosze stay far inside
    // long long and the integer part keeps to the 14 digits CheckAuthorisation accepts. signbit
    // also turns away -0.
    if (!amount || std::signbit(*amount) || !(*amount < 1e14)) return text;
    // Rounds to whole grosze before splitting: 52000.5 gives 5200050, which is printed as 52000
    // and 50.
    const auto grosze = std::llround(*amount * 100.0);
    char plain[32];
    std::snprintf(plain, sizeof plain, "%lld.%02lld", grosze / 100, grosze % 100);
    return plain;
}

// "1980-05-14" naming a day of the calendar; the registry holds no one born before 1900.
bool ValidDate(std::string_view iso) {
    // Fixed places: a 4-digit year and dashes at 4 and 7, as IsoDate writes them.
    if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') return false;
    const std::string_view y = iso.substr(0, 4), m = iso.substr(5, 2), d = iso.substr(8, 2);
    if (!AllDigits(y) || !AllDigits(m) || !AllDigits(d)) return false;
    // Each part has at most four digits, so the int cannot overflow.
    const auto number = [](std::string_view digits) {
        int value = 0;
        for (const char c : digits)
            value = value * 10 + (c - '0');
        return value;
    };
    // The 1900 floor is applied here; IsCalendarDate judges the month and the day for that year.
    return number(y) >= 1900 && IsCalendarDate(number(y), number(m), number(d));
}

// A name as the registry may hold it: letters of any alphabet (UTF-8 multibyte
// included), spaces, hyphens and apostrophes.
bool ValidName(std::string_view name) {
    // An empty name is refused here as well, though CheckAuthorisation tests for emptiness first.
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        // The byte goes through unsigned char because std::isalpha is undefined for negative
        // values; every byte from 0x80 up passes, since UTF-8 letters are judged byte by byte.
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x80 || std::isalpha(u) || c == ' ' || c == '-' || c == '\'';
    });
}

}  // namespace

AuthorisationData AuthorisationFromTexts(std::string_view identifier, std::string_view firstName,
                                         std::string_view surname, std::string_view birthDate,
                                         std::string_view revenue) {
    AuthorisationData data;
    // Only spaces and dashes are dropped; any other character stays, so that CheckAuthorisation
    // refuses the identifier.
    for (char c : TrimView(identifier))
        if (c != ' ' && c != '-') data.identifier += c;
    data.firstName = Trim(firstName);
    data.surname = Trim(surname);
    // Trimmed first so that surrounding spaces do not break the length of 10 that IsoDate expects.
    data.birthDate = IsoDate(Trim(birthDate));
    data.revenue = PlainAmount(Trim(revenue));
    return data;
}

AuthorisationData AuthorisationFromValues(const TParser& parser, Signer signer) {
    // Each signer has its own set of value names; any signer other than Spouse reads the
    // taxpayer's.
    const AuthorisationNames& names = signer == Signer::Spouse ? kSpouseAuthorisation : kTaxpayerAuthorisation;
    return AuthorisationFromTexts(Utf8Value(parser, names.identifier), Utf8Value(parser, names.firstName),
                                  Utf8Value(parser, names.surname), Utf8Value(parser, names.birthDate),
                                  Utf8Value(parser, names.revenue));
}

std::vector<std::string> CheckAuthorisation(const AuthorisationData& data) {
    std::vector<std::string> faults;
    if (data.identifier.empty()) {
        faults.emplace_back("Wpisz numer PESEL albo NIP.");
    } else if (data.identifier.size() == 11 ? !IsExactPesel(data.identifier) : !IsExactNip(data.identifier)) {
        faults.emplace_back(
            "Identyfikator jest niepoprawny: wpisz 11 cyfr numeru PESEL albo 10 cyfr numeru NIP "
            "(ostatnia cyfra musi zgadzać się z pozostałymi).");
    }
    if (data.firstName.empty()) {
        faults.emplace_back("Wpisz pierwsze imię.");
    } else if (!ValidName(data.firstName)) {
        faults.emplace_back("Pierwsze imię może zawierać tylko litery, spację, łącznik i apostrof.");
    }
    if (data.surname.empty()) {
        faults.emplace_back("Wpisz nazwisko.");
    } else if (!ValidName(data.surname)) {
        faults.emplace_back("Nazwisko może zawierać tylko litery, spację, łącznik i apostrof.");
    }
    if (data.birthDate.empty()) {
        faults.emplace_back("Wpisz datę urodzenia.");
    } else if (!ValidDate(data.birthDate)) {
        faults.emplace_back("Data urodzenia nie istnieje. Wpisz ją jako dzień-miesiąc-rok, np. 14-05-1984.");
    }
    const std::string& amount = data.revenue;
    // npos when there is no point, which the test below refuses.
    const std::size_t point = amount.find('.');
    // The amount must be as PlainAmount writes it: "52000.00" has its point at 5 and a size of 8,
    // so exactly two decimals; "52000", ".50" and "1.5" fail, as do more than 14 integer digits.
    if (amount.empty()) {
        faults.emplace_back("Wpisz kwotę przychodu z zeznania za rok 2015 (może to być 0).");
    } else if (point == std::string::npos || point == 0 || amount.size() - point != 3 ||
               !AllDigits(amount.substr(0, point)) || !AllDigits(amount.substr(point + 1)) || point > 14) {
        faults.emplace_back("Kwota przychodu jest niepoprawna: wpisz ją w złotych i groszach, np. 52000,00.");
    }
    return faults;
}

ReturnDocument WriteReturnDocument(const TParser& parser, const Return& produced) {
    TDeclarationXml writer(parser);
    StringArray lines = writer.DeclarationLines(produced.code);
    // An empty result means the writer produced no lines for this code, so there is no closing tag
    // to remove.
    if (lines.empty()) throw GatewayDocumentError("the writer knows no form " + produced.code);
    lines.pop_back();  // the closing tag, written after the authorisation data
    ReturnDocument document;
    document.code = produced.code;
    document.purpose = static_cast<int>(produced.purpose);
    // The writer's lines are CP1250; the whole opening is made UTF-8, as the XML declaration
    // states.
    document.opening = std::string(kXmlDeclaration) + "\r\n" + Cp1250ToUtf8(FinishDocument(lines));
    return document;
}

std::string ReturnDocument::Unsigned() const { return opening + std::string(kClosing) + "\r\n"; }

// The authorisation element goes between the opening and the closing tag, so it is the
// declaration's last child.
std::string ReturnDocument::SignedWith(const AuthorisationData& data) const {
    return opening + AuthorisationElement(data) + std::string(kClosing) + "\r\n";
}

std::string AuthorisationElement(const AuthorisationData& data) {
    const auto element = [](std::string_view name, const std::string& value) {
        // Only the values are escaped; the element names are fixed text.
        return "<podp:" + std::string(name) + ">" + EscapeXml(value) + "</podp:" + std::string(name) + ">";
    };
    // The return writes names in capitals; the authorisation data say the same.
    const auto upper = [](const std::string& utf8) { return Cp1250ToUtf8(PolishUpper(Utf8ToCp1250(utf8))); };
    std::string line = "<podp:DaneAutoryzujace xmlns:podp=\"" + std::string(kSignatureNamespace) + "\">";
    // The tag follows the identifier's length, as in CheckAuthorisation: 11 characters are a PESEL
    // and anything else a NIP.
    line += element(data.identifier.size() == 11 ? "PESEL" : "NIP", data.identifier);
    // PolishUpper is given CP1250 text, so the name is converted to that encoding and back.
    line += element("ImiePierwsze", upper(data.firstName));
    line += element("Nazwisko", upper(data.surname));
    // The date and the amount go in as AuthorisationFromTexts normalised them, unchanged.
    line += element("DataUrodzenia", data.birthDate);
    line += element("Kwota", data.revenue);
    return line + "</podp:DaneAutoryzujace>\r\n";
}

}  // namespace zeznik::efiling
