// Page definition lines read into named fields: the keyword table and the field
// lines whose meaning depends on how many fields the line has.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pages/core/FrameDef_lines.h"

namespace zeznik::pages::detail {
namespace {

std::optional<FieldLine> Read(const std::string& text) {
    const LineFields line(text);
    return ReadFieldLine(KeywordOf(line.UpperKeyword()), line);
}

TEST(PageLines, KeywordsAreLookedUpUpperCased) {
    EXPECT_EQ(KeywordOf(LineFields("float|A").UpperKeyword()), PageKeyword::Float);
    EXPECT_EQ(KeywordOf(LineFields("EditChoice|A").UpperKeyword()), PageKeyword::EditChoice);
    EXPECT_EQ(KeywordOf(LineFields("Group_Begin").UpperKeyword()), PageKeyword::GroupBegin);
    EXPECT_EQ(KeywordOf(LineFields("BG|$FFFFFF").UpperKeyword()), PageKeyword::Background);
    EXPECT_EQ(KeywordOf(LineFields("FLOATS|A").UpperKeyword()), PageKeyword::Unknown);
    EXPECT_EQ(KeywordOf(LineFields("").UpperKeyword()), PageKeyword::Unknown);
    // Only input field lines make a field line.
    EXPECT_FALSE(Read("TEXT|a"));
    EXPECT_FALSE(Read("NOSUCH|a"));
}

TEST(PageLines, InputFieldsByName) {
    const FieldLine amount = *Read("FLOAT|KWOTA|140|Kwota|Opis|A = 1|200|FORCE_NEGATIVE");
    EXPECT_EQ(amount.keyword, PageKeyword::Float);
    EXPECT_EQ(amount.name, "KWOTA");
    EXPECT_EQ(amount.width, "140");
    EXPECT_EQ(amount.label, "Kwota");
    EXPECT_EQ(amount.description, "Opis");
    EXPECT_EQ(amount.condition, "A = 1");
    EXPECT_EQ(amount.left, "200");
    EXPECT_TRUE(amount.forceNegative);

    const FieldLine edit = *Read("EDIT|NIP||NIP|||10|13|999-999-99-99;1;_|CHECKNIP");
    EXPECT_EQ(edit.label, "NIP");
    EXPECT_EQ(edit.description, "");  // present, though empty
    EXPECT_EQ(edit.maxLength, "13");
    EXPECT_EQ(edit.mask, "999-999-99-99;1;_");
    EXPECT_EQ(edit.exitCheck, "CHECKNIP");
    EXPECT_FALSE(edit.forceNegative);

    const FieldLine bare = *Read("EDIT|X");
    EXPECT_EQ(bare.label, std::nullopt);
    EXPECT_EQ(bare.description, std::nullopt);
    EXPECT_EQ(bare.condition, "");
}

TEST(PageLines, FieldsThatDependOnTheLinesLength) {
    // A date takes its left edge only from a line of exactly seven fields.
    EXPECT_EQ(Read("EDITDATE|D|||||50")->left, "50");
    EXPECT_TRUE(Read("EDITDATE|D|||||50")->leftHonoured);
    EXPECT_FALSE(Read("EDITDATE|D|||||50|")->leftHonoured);
    EXPECT_TRUE(Read("EDIT|D|||||50|")->leftHonoured);

    // The chooser's list has its part only when the line has that field.
    EXPECT_EQ(Read("EDITCHOICE|U||||||0|urzedy.txt")->listKey, "urzedy.txt");
    EXPECT_EQ(Read("EDITCHOICE|U||||||0|urzedy.txt|")->listKey, "urzedy.txt|");
    const FieldLine chooser = *Read("EDITCHOICE|U||||||0|urzedy.txt|2|Wybierz|Wyczyść");
    EXPECT_EQ(chooser.listKey, "urzedy.txt|2");
    EXPECT_EQ(chooser.chooserCaption, "Wybierz");
    EXPECT_EQ(chooser.clearCaption, "Wyczyść");
    EXPECT_EQ(chooser.mask, "");  // only EDIT has a mask

    EXPECT_EQ(Read("COMBO|A||||||B|lista.txt")->column, std::nullopt);
    const FieldLine combo = *Read("COMBO|A||||||B|lista.txt|1|C");
    EXPECT_EQ(combo.dependents, "B");
    EXPECT_EQ(combo.listFile, "lista.txt");
    EXPECT_EQ(combo.column, "1");
    EXPECT_EQ(combo.filterName, "C");

    // YESNO has its question (and the left edge) only on a line of five fields.
    const FieldLine short_ = *Read("YESNO|T|Pytanie|B = 1");
    EXPECT_EQ(short_.question, std::nullopt);
    EXPECT_EQ(short_.condition, "B = 1");
    const FieldLine full = *Read("YESNO|T|Pytanie|B = 1|120");
    EXPECT_EQ(full.question, "Pytanie");
    EXPECT_EQ(full.left, "120");

    const FieldLine choice = *Read("CHOICE|RADIO|R1|DEFAULT|{B}Tak|Opis|C = 1|D");
    EXPECT_EQ(choice.choiceKind, "RADIO");
    EXPECT_EQ(choice.name, "R1");
    EXPECT_TRUE(choice.checkedByDefault);
    EXPECT_EQ(choice.caption, "{B}Tak");
    EXPECT_EQ(choice.description, "Opis");
    EXPECT_EQ(choice.condition, "C = 1");
    EXPECT_EQ(choice.dependents, "D");
    EXPECT_EQ(Read("CHOICE|CHECK|R2|default|Tak")->description, std::nullopt);
    EXPECT_FALSE(Read("CHOICE|CHECK|R2|default|Tak")->checkedByDefault);
}

}  // namespace
}  // namespace zeznik::pages::detail
