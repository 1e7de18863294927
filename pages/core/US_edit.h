// The tax-office editor's model: the three fields the user may correct, the check of
// its OK button, and the list line rebuilt from the corrected data.
#pragma once

#include <optional>
#include <string>

#include "engine/SplitLib.h"

namespace zeznik::pages {

// The editor's fields (Windows-1250 text): Edit1 "Nazwa:", Edit2 "Adres:", Edit3 "Nr konta:".
struct TaxOfficeData {
    std::string name;
    std::string address;
    std::string account;

    bool operator==(const TaxOfficeData&) const = default;
};

// A message box to show: its caption and its text, Windows-1250.
struct MessageText {
    std::string caption;
    std::string text;

    bool operator==(const MessageText&) const = default;
};

// The number of fields a tax-office line is written back with.
inline constexpr std::size_t kTaxOfficeFieldCount = 10;

// What the editor's OK button does: std::nullopt when every field holds something
// (spaces count as content) and the editor may close with OK, otherwise the refusal
// ("BŁĄD") to show while the editor stays open.
std::optional<MessageText> CheckTaxOfficeData(const TaxOfficeData& data);

// The editor's initial fields from a list line's fields: name field 8, address
// field 1, account field 2; a missing field reads as empty.
TaxOfficeData TaxOfficeDataOf(const StringArray& fields);

// The line that replaces an edited one: field 8 the name, field 1 the address,
// field 2 the account, field 0 the trimmed name, a space and the trimmed address;
// the other fields are kept, missing ones empty, and the line has exactly ten fields.
// A field separator or line break typed into the editor becomes a space, so the
// line keeps its shape.
std::string RebuildTaxOfficeLine(const StringArray& fields, const TaxOfficeData& data);

}  // namespace zeznik::pages
