// The document filed with the e-filing gateway: the declaration as the XML writer
// writes it, with the taxpayer's authorisation data as its last element.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// The authorisation data from the named values: the date from day-month-year, the
// amount with a decimal point and two decimals, the identifier without spaces or
// dashes. Nothing is checked here (see CheckAuthorisation).
AuthorisationData AuthorisationFromValues(const TParser& parser);

// What is wrong with the data, one Polish sentence (UTF-8) per fault, in field order;
// empty when they can be sent.
std::vector<std::string> CheckAuthorisation(const AuthorisationData& data);

// True for 10 digits whose last is the NIP check digit; the same for PESEL's 11.
bool IsValidNip(std::string_view digits);
bool IsValidPesel(std::string_view digits);

// The declaration out of what the XML writer gives (UTF-8): the Deklaracja element,
// its lines byte for byte, without the outer <data> wrapper the desktop application's
// drafts carry. GatewayDocumentError when there is no Deklaracja element.
std::string DeclarationDocument(std::string_view writerXml);

// The DaneAutoryzujace element, one line ended by CR LF, values escaped.
std::string AuthorisationElement(const AuthorisationData& data);

// The declaration with the authorisation element inserted just before its closing
// tag, every other byte unchanged.
std::string WithAuthorisation(std::string_view declaration, const AuthorisationData& data);

// 2 when the declaration is a correction (its CelZlozenia is 2), else 1.
int PurposeOf(std::string_view declaration);

}  // namespace zeznik::efiling
