// A small reader of the rich text files the program ships (licence, questions and
// answers, page hints, e-filing instructions): paragraphs with their alignment and runs
// of text with bold, italic, underline, strike-out and size. Windows-1250 escapes
// (\'xx), Unicode escapes (\uN) and the common symbols are decoded; destinations that
// carry no text (font and colour tables, pictures, \* groups) are skipped. Anything
// else is read leniently: the reader never fails, it takes what text it can.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pages/core/PageModel.h"

namespace zeznik::pages {

struct RtfRun {
    std::string text;  // UTF-8; a forced line break (\line) is "\n"
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int halfPoints = 24;  // font size in half points (\fs)
    friend bool operator==(const RtfRun&, const RtfRun&) = default;
};

struct RtfParagraph {
    Alignment alignment = Alignment::Left;
    std::vector<RtfRun> runs;
    friend bool operator==(const RtfParagraph&, const RtfParagraph&) = default;
};

// Reads the bytes of a rich text file. Text outside any group, or a file that is not
// rich text at all, is taken as plain Windows-1250 text.
std::vector<RtfParagraph> ReadRtf(std::string_view bytes);

// The text of the paragraphs, one line each (for tests and plain views).
std::string RtfPlainText(const std::vector<RtfParagraph>& paragraphs);

}  // namespace zeznik::pages
