// The gateway's document: the declaration, the authorisation element appended to it,
// and the checks of the authorisation data before anything is sent.
#include "efiling/core/GatewayDocument.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "efiling/core/DeclarationXml.h"
#include "engine/Biblioteka.h"
#include "engine/CodePage.h"

namespace zeznik::efiling {

namespace {

constexpr std::string_view kSignatureNamespace = "http://e-deklaracje.mf.gov.pl/Repozytorium/Definicje/Podpis/";
constexpr std::string_view kOpening = "<Deklaracja";
constexpr std::string_view kClosing = "</Deklaracja>";

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Digit(std::string_view digits, std::size_t i) { return digits[i] - '0'; }

std::string Utf8Value(const TParser& parser, std::string_view name) {
    return Cp1250ToUtf8(Trim(parser.Variables().GetValueOrEmpty(name).ToText()));
}

// "14-05-1980" (any separators, fixed places) to "1980-05-14"; other text unchanged,
// so that the check names it as malformed.
std::string IsoDate(const std::string& dayMonthYear) {
    if (dayMonthYear.size() != 10 || !AllDigits(dayMonthYear.substr(0, 2)) || !AllDigits(dayMonthYear.substr(3, 2)) ||
        !AllDigits(dayMonthYear.substr(6, 4)))
        return dayMonthYear;
    return dayMonthYear.substr(6, 4) + "-" + dayMonthYear.substr(3, 2) + "-" + dayMonthYear.substr(0, 2);
}

// "52 000,5" to "52000.50"; text that is no amount unchanged.
std::string PlainAmount(const std::string& text) {
    std::string compact;
    for (char c : text) {
        if (c == ' ') continue;
        compact += c == ',' ? '.' : c;
    }
    const std::size_t point = compact.find('.');
    const std::string whole = compact.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : compact.substr(point + 1);
    if (!AllDigits(whole) || (!fraction.empty() && !AllDigits(fraction)) || fraction.size() > 2) return text;
    fraction.resize(2, '0');
    return whole + "." + fraction;
}

bool ValidDate(std::string_view iso) {
    if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') return false;
    const std::string y(iso.substr(0, 4)), m(iso.substr(5, 2)), d(iso.substr(8, 2));
    if (!AllDigits(y) || !AllDigits(m) || !AllDigits(d)) return false;
    const int year = std::stoi(y), month = std::stoi(m), day = std::stoi(d);
    if (year < 1900 || month < 1 || month > 12 || day < 1) return false;
    static constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int limit = month == 2 && !leap ? 28 : kDays[static_cast<std::size_t>(month - 1)];
    return day <= limit;
}

// A name as the registry may hold it: letters of any alphabet (UTF-8 multibyte
// included), spaces, hyphens and apostrophes.
bool ValidName(std::string_view name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x80 || std::isalpha(u) || c == ' ' || c == '-' || c == '\'';
    });
}

}  // namespace

AuthorisationData AuthorisationFromValues(const TParser& parser) {
    AuthorisationData data;
    for (char c : Utf8Value(parser, kAuthIdentifier))
        if (c != ' ' && c != '-') data.identifier += c;
    data.firstName = Utf8Value(parser, kAuthFirstName);
    data.surname = Utf8Value(parser, kAuthSurname);
    data.birthDate = IsoDate(Utf8Value(parser, kAuthBirthDate));
    data.revenue = PlainAmount(Utf8Value(parser, kAuthRevenue));
    return data;
}

bool IsValidNip(std::string_view digits) {
    if (digits.size() != 10 || !AllDigits(digits)) return false;
    static constexpr std::array<int, 9> kWeights = {6, 5, 7, 2, 3, 4, 5, 6, 7};
    int sum = 0;
    for (std::size_t i = 0; i < kWeights.size(); ++i)
        sum += kWeights[i] * Digit(digits, i);
    return sum % 11 != 10 && sum % 11 == Digit(digits, 9);
}

bool IsValidPesel(std::string_view digits) {
    if (digits.size() != 11 || !AllDigits(digits)) return false;
    static constexpr std::array<int, 10> kWeights = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    int sum = 0;
    for (std::size_t i = 0; i < kWeights.size(); ++i)
        sum += kWeights[i] * Digit(digits, i);
    return (10 - sum % 10) % 10 == Digit(digits, 10);
}

std::vector<std::string> CheckAuthorisation(const AuthorisationData& data) {
    std::vector<std::string> faults;
    if (data.identifier.empty()) {
        faults.emplace_back("Wpisz numer PESEL albo NIP.");
    } else if (data.identifier.size() == 11 ? !IsValidPesel(data.identifier) : !IsValidNip(data.identifier)) {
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
    const std::size_t point = amount.find('.');
    if (amount.empty()) {
        faults.emplace_back("Wpisz kwotę przychodu z zeznania za rok 2015 (może to być 0).");
    } else if (point == std::string::npos || point == 0 || amount.size() - point != 3 ||
               !AllDigits(amount.substr(0, point)) || !AllDigits(amount.substr(point + 1)) || point > 14) {
        faults.emplace_back("Kwota przychodu jest niepoprawna: wpisz ją w złotych i groszach, np. 52000,00.");
    }
    return faults;
}

std::string DeclarationDocument(std::string_view writerXml) {
    const std::size_t begin = writerXml.find(kOpening);
    const std::size_t closing = writerXml.rfind(kClosing);
    if (begin == std::string_view::npos || closing == std::string_view::npos || closing < begin)
        throw GatewayDocumentError("the document holds no Deklaracja element");
    std::size_t end = closing + kClosing.size();
    if (writerXml.substr(end, 2) == "\r\n") end += 2;
    return std::string(writerXml.substr(begin, end - begin));
}

std::string AuthorisationElement(const AuthorisationData& data) {
    const auto element = [](std::string_view name, const std::string& value) {
        return "<podp:" + std::string(name) + ">" + EscapeXml(value) + "</podp:" + std::string(name) + ">";
    };
    // The return writes names in capitals; the authorisation data say the same.
    const auto upper = [](const std::string& utf8) { return Cp1250ToUtf8(PolishUpper(Utf8ToCp1250(utf8))); };
    std::string line = "<podp:DaneAutoryzujace xmlns:podp=\"" + std::string(kSignatureNamespace) + "\">";
    line += element(data.identifier.size() == 11 ? "PESEL" : "NIP", data.identifier);
    line += element("ImiePierwsze", upper(data.firstName));
    line += element("Nazwisko", upper(data.surname));
    line += element("DataUrodzenia", data.birthDate);
    line += element("Kwota", data.revenue);
    return line + "</podp:DaneAutoryzujace>\r\n";
}

std::string WithAuthorisation(std::string_view declaration, const AuthorisationData& data) {
    if (declaration.find("DaneAutoryzujace") != std::string_view::npos)
        throw GatewayDocumentError("the document already holds authorisation data");
    const std::size_t closing = declaration.rfind(kClosing);
    if (closing == std::string_view::npos) throw GatewayDocumentError("the document holds no Deklaracja element");
    std::string document(declaration.substr(0, closing));
    document += AuthorisationElement(data);
    document += declaration.substr(closing);
    return document;
}

int PurposeOf(std::string_view declaration) {
    const std::size_t at = declaration.find("<CelZlozenia");
    if (at == std::string_view::npos) return 1;
    const std::size_t value = declaration.find('>', at);
    return value != std::string_view::npos && declaration.substr(value + 1, 1) == "2" ? 2 : 1;
}

}  // namespace zeznik::efiling
