// Pieces shared by the e-filing frame, the form writers and the attachment writers.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "efiling/core/DeclarationXml.h"

namespace zeznik::efiling::detail {

// "<name>content</name>"; the content must already be escaped.
std::string Element(std::string_view name, std::string_view escapedContent);

// The opening tag of a spouse block: element with rola="Małżonek" (engine text).
std::string SpouseOpen(std::string_view element);

// The fixed notice on false statements closing PIT-39, PIT-38 and PIT-2K (engine text).
std::string PenaltyNotice();

// The named values of one person. The identifier is a NIP (dashes removed) when
// the flag equals 1, or, for a person without flag, when the marker text is blank;
// a PESEL otherwise.
struct PersonIds {
    std::string_view flag;
    std::string_view marker;
    std::string_view id;
    std::string_view firstName;
    std::string_view surname;
    std::string_view birthDate;
};

// Identifier, first name, surname (both in capitals) and date of birth, every
// element named namePrefix + its name ("etd:NIP", or "NIP" for an empty prefix).
void WritePerson(const TDeclarationXml& xml, StringArray& lines, const PersonIds& ids, std::string_view namePrefix);

// "<etd:AdresPol>", the ten address elements from the names in order, "</etd:AdresPol>".
void WriteAddress(const TDeclarationXml& xml, StringArray& lines, const std::array<std::string, 10>& names);

// prefix + first + "KO", then prefix + first + 1 ... prefix + first + 9.
std::array<std::string, 10> AddressNames(std::string_view prefix, int first);

// The attachment writers. ns is the attachment's namespace prefix without the colon
// (it selects the variant); values is the prefix of the attachment's named values.
void WritePitO(TDeclarationXml& xml, StringArray& lines, std::string_view ns);
void WritePitD(TDeclarationXml& xml, StringArray& lines);
void WritePit2K(TDeclarationXml& xml, StringArray& lines);
void WritePitM(TDeclarationXml& xml, StringArray& lines, std::string_view values);
void WritePitB(TDeclarationXml& xml, StringArray& lines, std::string_view ns, std::string_view values);
void WritePitZG(TDeclarationXml& xml, StringArray& lines, std::string_view ns, std::string_view values);
void WritePit28A(TDeclarationXml& xml, StringArray& lines);
void WritePit28B(TDeclarationXml& xml, StringArray& lines, std::string_view values);
void WriteOrdZu(TDeclarationXml& xml, StringArray& lines);

}  // namespace zeznik::efiling::detail
