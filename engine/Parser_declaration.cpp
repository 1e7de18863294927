// TParser: the declaration file (.dpit): a header line, the scrambled step count and
// the scrambled name/value pairs of the whole table.
#include "engine/Biblioteka.h"
#include "engine/Errors.h"
#include "engine/Parser.h"
#include "engine/TextFile.h"

namespace zeznik {

void TParser::SaveVariables(std::string_view path, int step, std::string_view header) const {
    WriteFileAtomically(path, DeclarationBytes(step, header));
}

std::string TParser::DeclarationBytes(int step, std::string_view header) const {
    StringArray lines;
    lines.reserve(2 + 2 * variables_.Count());
    lines.emplace_back(header);
    lines.push_back(ScrambleText(kScramblerKey, std::to_string(step)));
    for (const TZmienna& entry : variables_.Entries()) {
        if (saveFilter_ && !saveFilter_(*this, entry.name)) continue;
        lines.push_back(ScrambleText(kScramblerKey, entry.name));
        lines.push_back(ScrambleText(kScramblerKey, entry.value.ToText()));
    }
    return JoinLines(lines);
}

int TParser::LoadVariables(std::string_view path, std::string_view header) {
    return LoadVariablesFrom(ReadWholeFile(path), header);
}

int TParser::LoadVariablesFrom(std::string_view bytes, std::string_view header) {
    const StringArray lines = SplitLines(bytes);
    const std::string firstLine = lines.empty() ? std::string() : lines.front();
    if (firstLine != header) return !firstLine.empty() && header.empty() ? -2 : -1;

    const std::string stepText = lines.size() > 1 ? UnscrambleText(kScramblerKey, lines[1]) : std::string();
    const int step = TextToInteger(stepText);
    // Negative answers mean a wrong header; a file cannot claim one with a loaded table.
    if (step < 0) throw ConversionError("'" + stepText + "' is not a valid step count");

    // Build the new table aside so that a failure leaves the current one whole.
    VariableTable loaded;
    VisitDeclarationPairs(lines, [&loaded](std::string name, std::string value) {
        loaded.SetValue(name, Value::Text(std::move(value)));
        return true;
    });
    variables_ = std::move(loaded);
    return step;
}

void VisitDeclarationPairs(const StringArray& lines, const DeclarationPairVisitor& visit) {
    for (std::size_t i = 2; i + 1 < lines.size(); i += 2) {
        if (!visit(UnscrambleText(kScramblerKey, lines[i]), UnscrambleText(kScramblerKey, lines[i + 1]))) return;
    }
}

bool DeclarationIsWhole(std::string_view bytes) {
    if (bytes.empty() || bytes.back() != '\n') return false;
    // The header and the step count, then pairs.
    const std::size_t lines = SplitLines(bytes).size();
    return lines >= 2 && lines % 2 == 0;
}

void VisitDeclarationPairs(std::string_view path, const DeclarationPairVisitor& visit) {
    VisitDeclarationPairs(SplitLines(ReadWholeFile(path)), visit);
}

}  // namespace zeznik
