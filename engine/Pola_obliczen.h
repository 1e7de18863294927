// Calculation sheets: per amount field, up to ten described partial amounts, kept in
// a file beside the declaration (its path with "e" appended).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Value.h"

namespace zeznik {

inline constexpr std::size_t kSheetRows = 10;

struct TEstRow {
    Value value;       // a double from the adding machine, a text after loading
    std::string name;  // the row's description
};

struct TEstPoz {
    std::string key;  // the named value of the field the sheet belongs to
    std::array<TEstRow, kSheetRows> rows;
};

// What a sheets file that could not be read whole cost: the keys of the sheets it cut
// off, or the whole file when it could not be read at all.
struct SheetsLoss {
    std::vector<std::string> keys;
    bool unreadable = false;
};

class TEstimate {
public:
    // The sheets file of a declaration: its path with "e" appended.
    static std::string SheetsPath(std::string_view declarationPath);

    // Empties the list and reads the declaration's sheets file, if there is one.
    // A file that ends inside a sheet raises IndexError; the sheets before it stay.
    void Load(std::string_view declarationPath);
    // As Load, but a file that ends inside a sheet keeps the sheets before it and
    // reports the cut one, and a file that cannot be read leaves the list empty and
    // reports that; nothing is raised.
    SheetsLoss LoadReadable(std::string_view declarationPath);
    // Writes the sheets file (atomically). With no sheets, an older sheets file of
    // that path is removed so that it cannot come back with the new declaration.
    void Save(std::string_view declarationPath) const;
    // The same two on the sheets file's bytes held in memory.
    void LoadFrom(std::string_view bytes);
    std::string SheetsBytes() const;
    // A copy of the first sheet with that key, or an empty sheet.
    TEstPoz Find(std::string_view key) const;
    // Replaces the rows of the sheet with the same key, or appends the sheet.
    void Store(const TEstPoz& sheet);
    // Drops the sheet of that key, if there is one.
    void Remove(std::string_view key);
    void Clear() { sheets_.clear(); }
    const std::vector<TEstPoz>& Sheets() const { return sheets_; }

private:
    // Load's reading; readingKey ends as the key of the sheet it was reading.
    void ReadSheets(std::string_view declarationPath, std::string& readingKey);
    void ReadFrom(std::string_view bytes, std::string& readingKey);

    std::vector<TEstPoz> sheets_;
};

}  // namespace zeznik
