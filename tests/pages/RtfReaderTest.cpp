// The rich text reader: paragraphs, character attributes, escapes, skipped groups and
// damaged input.
#include <gtest/gtest.h>

#include <string>

#include "pages/core/RtfReader.h"

namespace zeznik::pages {
namespace {

TEST(RtfReader, ParagraphsAndCharacterAttributes) {
    const auto paragraphs = ReadRtf(
        "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
        "\\pard\\qc\\b\\fs28 Pomoc\\b0\\par\r\n"
        "\\pard\\fs16 Zwyk\\'b3y, \\i kursywa\\i0 , \\ul pod\\ulnone .\\par\r\n"
        "Druga\\line linia\\par}");
    ASSERT_EQ(paragraphs.size(), 3u);
    EXPECT_EQ(paragraphs[0].alignment, Alignment::Centre);
    ASSERT_EQ(paragraphs[0].runs.size(), 1u);
    EXPECT_EQ(paragraphs[0].runs[0], (RtfRun{"Pomoc", true, false, false, false, 28}));
    EXPECT_EQ(paragraphs[1].alignment, Alignment::Left);
    ASSERT_EQ(paragraphs[1].runs.size(), 5u);
    EXPECT_EQ(paragraphs[1].runs[0].text, "Zwykły, ");
    EXPECT_EQ(paragraphs[1].runs[0].halfPoints, 16);
    EXPECT_TRUE(paragraphs[1].runs[1].italic);
    EXPECT_TRUE(paragraphs[1].runs[3].underline);
    // \line stays inside its paragraph as a newline in the run text. RtfPlainText, by contrast,
    // ends every paragraph with "\n".
    EXPECT_EQ(paragraphs[2].runs[0].text, "Druga\nlinia");
    EXPECT_EQ(RtfPlainText(paragraphs), "Pomoc\nZwykły, kursywa, pod.\nDruga\nlinia\n");
}

TEST(RtfReader, EscapesAndGroupsKeepTheirState) {
    const auto paragraphs =
        ReadRtf("{\\rtf1 a{\\b b}c \\{\\}\\\\ \\u261?\\uc0\\u322 \\~x\\*\\par{\\*\\generator Ukryty;}koniec}");
    EXPECT_EQ(RtfPlainText(paragraphs), "abc {}\\ ął\u00A0x\nkoniec\n");
    ASSERT_GE(paragraphs[0].runs.size(), 3u);
    EXPECT_FALSE(paragraphs[0].runs[0].bold);
    EXPECT_TRUE(paragraphs[0].runs[1].bold);
    EXPECT_FALSE(paragraphs[0].runs[2].bold);
}

TEST(RtfReader, PlainTextAndDamagedInput) {
    // Input without an {\rtf header is read as plain code page 1250 text, and its CR LF turns into
    // a single newline.
    EXPECT_EQ(RtfPlainText(ReadRtf("zwyk\xB3y\r\ntekst")), "zwykły\ntekst\n");
    // Unbalanced braces, a cut escape and a cut control word read what they can.
    EXPECT_EQ(RtfPlainText(ReadRtf("{\\rtf1 }}}a\\'4")), "a\n");
    EXPECT_EQ(RtfPlainText(ReadRtf("{\\rtf1 x\\")), "x\n");
    // Deep nesting does not exhaust anything.
    std::string deep = "{\\rtf1 ";
    // The letter sits inside 100000 nested groups. Reading it must still give just "w".
    deep += std::string(100000, '{') + "w" + std::string(100000, '}');
    EXPECT_EQ(RtfPlainText(ReadRtf(deep)), "w\n");
}

}  // namespace
}  // namespace zeznik::pages
