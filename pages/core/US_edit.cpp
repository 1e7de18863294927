// The tax-office editor's model.
#include "pages/core/US_edit.h"

#include <algorithm>

#include "engine/Biblioteka.h"
#include "engine/CodePage.h"

namespace zeznik::pages {

namespace {

// Typed text as one field of a list line.
std::string AsField(std::string text) {
    // Each '|' (the field separator), carriage return or line feed becomes a space, so "ul. A|B"
    // is stored as "ul. A B" and the rebuilt line still splits into exactly ten fields.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '|' || c == '\r' || c == '\n'; }, ' ');
    return text;
}

// A bounds-checked read: an index past the end gives an empty string, so a short line fills the
// editor with blanks instead of failing.
std::string FieldAt(const StringArray& fields, std::size_t index) {
    return index < fields.size() ? fields[index] : std::string();
}

}  // namespace

std::optional<MessageText> CheckTaxOfficeData(const TaxOfficeData& data) {
    // Only emptiness is tested, so a field holding only spaces passes the check.
    if (!data.name.empty() && !data.address.empty() && !data.account.empty()) return std::nullopt;
    return MessageText{Utf8ToCp1250("BŁĄD"), Utf8ToCp1250("Wypełnij wszystkie wymagane dane Urzędu Skarbowego.")};
}

TaxOfficeData TaxOfficeDataOf(const StringArray& fields) {
    return TaxOfficeData{FieldAt(fields, 8), FieldAt(fields, 1), FieldAt(fields, 2)};
}

std::string RebuildTaxOfficeLine(const StringArray& fields, const TaxOfficeData& data) {
    StringArray line(kTaxOfficeFieldCount);
    // At most ten leading fields are copied. A shorter line leaves the remaining fields empty, and
    // fields after index 9 are dropped.
    std::copy_n(fields.begin(), std::min(fields.size(), kTaxOfficeFieldCount), line.begin());
    line[8] = AsField(data.name);
    line[1] = AsField(data.address);
    line[2] = AsField(data.account);
    // Field 0 is rebuilt from the new values: a name " US Wola " and an address "ul. X" give "US
    // Wola ul. X".
    line[0] = Trim(line[8]) + " " + Trim(line[1]);
    std::string text = line[0];
    // The fields are joined with '|' and no trailing separator, so ten fields give nine
    // separators.
    for (std::size_t k = 1; k < line.size(); ++k) {
        text.push_back('|');
        text.append(line[k]);
    }
    return text;
}

}  // namespace zeznik::pages
