// Calculation sheets and their scrambled side file.
#include "engine/Pola_obliczen.h"

#include <filesystem>
#include <system_error>

#include "engine/Biblioteka.h"
#include "engine/Errors.h"
#include "engine/TextFile.h"

namespace zeznik {

std::string TEstimate::SheetsPath(std::string_view declarationPath) { return std::string(declarationPath) + "e"; }

void TEstimate::Load(std::string_view declarationPath) {
    std::string readingKey;
    ReadSheets(declarationPath, readingKey);
}

void TEstimate::ReadSheets(std::string_view declarationPath, std::string& readingKey) {
    sheets_.clear();
    const std::string path = SheetsPath(declarationPath);
    // A missing sheets file leaves the list empty and is not an error; FileExists also accepts a
    // file whose name differs only in letter case.
    if (!FileExists(path)) return;
    ReadFrom(ReadWholeFile(path), readingKey);
}

void TEstimate::LoadFrom(std::string_view bytes) {
    std::string readingKey;
    ReadFrom(bytes, readingKey);
}

void TEstimate::ReadFrom(std::string_view bytes, std::string& readingKey) {
    sheets_.clear();
    const StringArray lines = SplitLines(bytes);
    const auto lineAt = [&](std::size_t i) -> const std::string& {
        if (i >= lines.size()) throw IndexError("List index out of bounds (" + std::to_string(i) + ")");
        return lines[i];
    };
    std::size_t i = 0;
    while (i < lines.size()) {
        // Each sheet is one key line followed by kSheetRows pairs of lines, name first and value
        // second: 21 lines in all. A line that unscrambles to an empty text is skipped instead of
        // starting a sheet.
        std::string key = UnscrambleText(kScramblerKey, lines[i++]);
        if (key.empty()) continue;
        // Set before the rows are read, so when lineAt throws, the caller can tell which sheet was
        // cut.
        readingKey = key;
        TEstPoz sheet;
        sheet.key = std::move(key);
        for (TEstRow& row : sheet.rows) {
            row.name = UnscrambleText(kScramblerKey, lineAt(i));
            // Values always come back as text; a double written by SheetsBytes returns as its
            // FormatGeneral form, such as "2,5".
            row.value = Value::Text(UnscrambleText(kScramblerKey, lineAt(i + 1)));
            i += 2;
        }
        // A sheet is appended only once it is complete, so a throw from lineAt leaves only the
        // whole sheets before it.
        sheets_.push_back(std::move(sheet));
    }
}

SheetsLoss TEstimate::LoadReadable(std::string_view declarationPath) {
    SheetsLoss lost;
    std::string readingKey;
    try {
        ReadSheets(declarationPath, readingKey);
    } catch (const IndexError&) {
        lost.keys.push_back(readingKey);  // the sheets before the cut one stay
    } catch (const EngineError&) {
        sheets_.clear();
        lost.unreadable = true;
    }
    return lost;
}

void TEstimate::Save(std::string_view declarationPath) const {
    const std::string path = SheetsPath(declarationPath);
    if (sheets_.empty()) {
        RemoveFileIfPresent(path);
        return;
    }
    WriteFileAtomically(path, SheetsBytes());
}

std::string TEstimate::SheetsBytes() const {
    StringArray lines;
    // Example: 3 sheets reserve 3 × 21 = 63 lines.
    lines.reserve(sheets_.size() * (1 + 2 * kSheetRows));
    for (const TEstPoz& sheet : sheets_) {
        lines.push_back(ScrambleText(kScramblerKey, sheet.key));
        for (const TEstRow& row : sheet.rows) {
            lines.push_back(ScrambleText(kScramblerKey, row.name));
            lines.push_back(ScrambleText(kScramblerKey, row.value.ToText()));
        }
    }
    return JoinLines(lines);
}

TEstPoz TEstimate::Find(std::string_view key) const {
    for (const TEstPoz& sheet : sheets_) {
        // Returns a copy; changes reach the list only through Store.
        if (sheet.key == key) return sheet;
    }
    return TEstPoz{};
}

void TEstimate::Store(const TEstPoz& sheet) {
    for (TEstPoz& existing : sheets_) {
        if (existing.key == sheet.key) {
            // Only the rows are replaced, since the keys are already equal, and only the first
            // sheet with that key is changed.
            existing.rows = sheet.rows;
            return;
        }
    }
    sheets_.push_back(sheet);
}

void TEstimate::Remove(std::string_view key) {
    // Erases every sheet with that key, not just the first.
    std::erase_if(sheets_, [key](const TEstPoz& sheet) { return sheet.key == key; });
}

}  // namespace zeznik
