// The gateway's status table (see efiling/README.md for where each code comes from).
#include "efiling/core/GatewayStatus.h"

#include <array>
#include <string_view>
#include <utility>

namespace zeznik::efiling {

// The order of tests matters: 411 lies in the 4xx range, so it is tested before the >= 400 rule.
// Examples: 200 is Accepted, 411 Duplicate, 302 InProgress, 404 and 500 Refused, while 0, 150, 201
// and any negative code fall through to Retry.
StatusKind KindOfStatus(int status) {
    if (status == 200) return StatusKind::Accepted;
    if (status == 411) return StatusKind::Duplicate;
    if (status >= 300 && status < 400) return StatusKind::InProgress;
    if (status >= 400) return StatusKind::Refused;
    // Status 0, the default of GatewayAnswer, also lands here.
    return StatusKind::Retry;
}

std::string StatusMeaning(int status) {
    // Looked up by linear scan, first match wins. The array's size must equal the entry count:
    // more entries fail to compile, and fewer would leave pairs of 0 and an empty meaning, which
    // the real entry for 0 shadows.
    static constexpr std::array<std::pair<int, std::string_view>, 15> kTable = {{
        {0, "Brak odpowiedzi bramki: zeznanie mogło nie dotrzeć. Sprawdź połączenie i zapytaj ponownie."},
        {200, "Przyjęte: przetwarzanie zakończone poprawnie, UPO jest gotowe."},
        {300, "Bramka nie zna jeszcze tego dokumentu."},
        {401, "Odrzucone: dokument jest niezgodny ze schematem."},
        {402, "Odrzucone: brak pełnomocnictwa do podpisania deklaracji."},
        {408, "Odrzucone: dokument zawiera błędy uniemożliwiające jego przetworzenie."},
        {409, "Odrzucone: dokument zawiera niewłaściwą liczbę elementów."},
        {410, "Odrzucone: dokument bez podpisu kwalifikowanego nie może być korektą."},
        {411,
         "Złożone wcześniej: w systemie jest już dokument z tym identyfikatorem podatkowym. To nie jest "
         "odrzucenie: ważne jest pierwsze złożenie i jego UPO."},
        {412,
         "Odrzucone: dane autoryzujące nie zgadzają się z danymi osoby podpisującej, podanymi w zeznaniu "
         "(identyfikator, imię, nazwisko, data urodzenia albo przychód sprzed dwóch lat)."},
        {414, "Odrzucone: dane autoryzujące są błędne."},
        {418, "Odrzucone: ten dokument wymaga podpisu kwalifikowanego."},
        {419, "Odrzucone: brak celu korekty albo jej uzasadnienia."},
        {422, "Odrzucone: danymi autoryzującymi podpisuje tylko podatnik będący osobą fizyczną."},
        {423, "Odrzucone: pełnomocnik nie podpisuje danymi autoryzującymi."},
    }};
    for (const auto& [code, meaning] : kTable)
        if (code == status) return std::string(meaning);
    // A code missing from the table gets its kind's meaning: 305 the in-progress text, 499 the
    // refusal text, 150 the retry text. 200 and 411 both sit in the table, so the first two cases
    // only make the switch cover every kind.
    switch (KindOfStatus(status)) {
        case StatusKind::Accepted:
        case StatusKind::Duplicate:
            break;
        case StatusKind::InProgress:
            return "Dokument w trakcie przetwarzania.";
        case StatusKind::Refused:
            return "Odrzucone przez bramkę.";
        case StatusKind::Retry:
            return "Bramka nie przetworzyła komunikatu; zapytaj ponownie później.";
    }
    return {};
}

}  // namespace zeznik::efiling
