// The document filed with the e-filing gateway: the declaration as the XML writer
// writes it, with the taxpayer's authorisation data as its last element.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "efiling/core/HouseholdReturns.h"
#include "engine/AuthorisationValues.h"
#include "engine/Errors.h"
#include "engine/Parser.h"

namespace zeznik::efiling {

// A document the gateway cannot take (no declaration in it, authorisation data
// already there); what() is technical.
class GatewayDocumentError : public EngineError {
public:
    using EngineError::EngineError;
};

// What signs a return filed without a qualified signature. All UTF-8. These are
// secrets of the taxpayer: they go into the document sent and nowhere else unless the
// user agreed to keep them.
struct AuthorisationData {
    std::string identifier;  // 10-digit NIP or 11-digit PESEL, digits only
    std::string firstName;
    std::string surname;
    std::string birthDate;  // year-month-day, "1980-05-14"
    std::string revenue;    // last year's revenue, "52000.00"
};

// The signer's authorisation data from the named values: the date from day-month-year,
// the amount with a decimal point and two decimals (a blank amount stays blank: it is
// never taken for 0), the identifier without spaces or dashes. Nothing is checked here
// (see CheckAuthorisation).
AuthorisationData AuthorisationFromValues(const TParser& parser, Signer signer = Signer::Taxpayer);
// The same from texts as the user typed them (UTF-8; the date day-month-year).
AuthorisationData AuthorisationFromTexts(std::string_view identifier, std::string_view firstName,
                                         std::string_view surname, std::string_view birthDate,
                                         std::string_view revenue);

// What is wrong with the data, one Polish sentence (UTF-8) per fault, in field order;
// empty when they can be sent.
std::vector<std::string> CheckAuthorisation(const AuthorisationData& data);

// The XML declaration every document filed with the gateway starts with: the ministry's
// interface document asks for it and every published example has it.
inline constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// One return's document for the gateway, as the writer writes it (UTF-8, lines ended by CR LF):
// the XML declaration, then the Deklaracja element. The writer stops before the element's
// closing tag, so the authorisation data go in as its last element without the text being
// read again.
struct ReturnDocument {
    std::string code;  // the return's code, "PIT-38M" for the spouse's PIT-38
    int purpose = 1;   // 1 a return, 2 a correction, as its CelZlozenia states
    std::string opening;

    // The document without the authorisation data: what the filing record keeps.
    std::string Unsigned() const;
    // The document signed with the data: what is sent.
    std::string SignedWith(const AuthorisationData& data) const;
};

// The return's document; GatewayDocumentError when the writer knows no such form.
ReturnDocument WriteReturnDocument(const TParser& parser, const Return& produced);

// The DaneAutoryzujace element, one line ended by CR LF, values escaped.
std::string AuthorisationElement(const AuthorisationData& data);

}  // namespace zeznik::efiling
