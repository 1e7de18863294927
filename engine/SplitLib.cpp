// Field splitting for ScriptLines.
#include "engine/SplitLib.h"

namespace zeznik {

StringArray SplitText(std::string_view text, std::string_view separator) {
    StringArray result;
    if (text.empty() || separator.empty()) return result;
    // Only the first character of the separator splits. Example: "a;;b" split by ";" gives "a",
    // "", "b", and "a;" gives "a", "".
    const char sep = separator.front();
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            result.emplace_back(text.substr(start));
            return result;
        }
        result.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string StripLeadingSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // A text made only of spaces gives an empty string.
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::size_t NthPos(std::string_view c, std::string_view text, std::size_t n) {
    if (c.empty() || n == 0) return 0;
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The 0-based index plus one is returned, so the result is 1-based. Example: the 2nd ";"
        // in "a;b;c" is at index 3 and gives 4.
        if (text[i] == c.front() && ++seen == n) return i + 1;
    }
    return 0;
}

std::string TextBefore(std::string_view text, char c) { return std::string(text.substr(0, text.find(c))); }

std::string CutField(std::string& text, char c) {
    const std::size_t at = text.find(c);
    std::string head = text.substr(0, at);
    // The rest keeps c unless c is a space. With c as ' ', "ab  cd" gives the head "ab" and leaves
    // "cd".
    text = at == std::string::npos ? std::string() : StripLeadingSpaces(std::string_view(text).substr(at));
    return head;
}

}  // namespace zeznik
