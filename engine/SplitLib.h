// Splitting script lines into fields and the small field-cutting routines under it.
// Texts are Windows-1250 bytes; positions are 1-based and 0 means "not found".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zeznik {

using StringArray = std::vector<std::string>;

// k separators give k + 1 elements; an empty text or separator gives no element at all.
StringArray SplitText(std::string_view text, std::string_view separator);

// Removes leading spaces (byte 32 only).
std::string StripLeadingSpaces(std::string_view text);

// Position of the n-th occurrence (n from 1) of the one-character text c, or 0.
std::size_t NthPos(std::string_view c, std::string_view text, std::size_t n);

// The text before the first c; the whole text when there is no c.
std::string TextBefore(std::string_view text, char c);

// Returns the head before c; text becomes the rest starting at c itself with
// leading spaces removed, or empty when text holds no c.
std::string CutField(std::string& text, char c);

}  // namespace zeznik
