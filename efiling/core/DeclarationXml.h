// The e-filing XML writer: every form the wizard files electronically, with its
// attachments, written as a document of the published schemas from the named values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Parser.h"
#include "engine/SplitLib.h"

namespace zeznik::efiling {

// Writes documents from one parser's named values. The writer only reads the table;
// it keeps the current zero-fill defaults between calls, so one object writes one
// document at a time. A text that is no number in an amount, integer or flag position
// raises ConversionError; nothing else fails on missing data.
class TDeclarationXml {
public:
    explicit TDeclarationXml(const TParser& parser) : parser_(parser) {}

    // The finished document of the form code ("PIT-37", "PIT-36", "PIT-36L", "PIT-28",
    // "PIT-39", "PIT-38", "PIT-38M"), Windows-1250 text, every line ended by CR LF.
    // Any other code gives the bare frame.
    std::string WriteDeclarationXml(std::string_view formCode);
    // The same document's Deklaracja element as lines (Windows-1250, not yet joined), from
    // its opening tag to its closing tag, which is the last line; empty for an unknown code.
    StringArray DeclarationLines(std::string_view formCode);

    // --- element writers: one line, or the empty text when nothing is written ---

    // The value prefix_position as an amount: general number form with '.', no grouping.
    std::string AmountElement(std::string_view prefix, std::string_view position, std::string_view elementName,
                              std::string_view elementPrefix, bool emptyTag, std::string_view defaultText) const;
    // The same value rounded to an integer (halves to even).
    std::string IntegerElement(std::string_view prefix, std::string_view position, std::string_view elementName,
                               std::string_view elementPrefix, bool emptyTag, std::string_view defaultText) const;
    // The value's text as it is (not trimmed), escaped.
    std::string TextElement(std::string_view prefix, std::string_view position, std::string_view elementName,
                            std::string_view elementPrefix, bool emptyTag, std::string_view defaultText) const;
    // A day-month-year text (fixed places, any separators) as year-month-day; always written.
    static std::string DateElement(std::string_view name, std::string_view dateText);

    // Sets the defaults of the g positions that follow: "0" and "0.00" when the lead
    // value is not 0, none otherwise.
    void ZeroFillGroup(std::string_view leadName);
    const std::string& IntegerDefault() const { return integerDefault_; }
    const std::string& AmountDefault() const { return amountDefault_; }

    // --- blocks of the frame ---

    // The taxpayer block (with or without the address) and, for a joint return, the
    // spouse block (always with the address).
    void WriteSubjectBlocks(StringArray& lines, bool withoutAddress) const;
    // The same with the person elements written without the definitions prefix.
    void WriteSubjectBlocksPlain(StringArray& lines, bool withoutAddress) const;

    // Writes a position list in the layout notation (see DeclarationXml_positions.cpp):
    // values prefix + "_" + position, elements elementPrefix + "P_" + position.
    void WritePositions(StringArray& lines, std::string_view prefix, std::string_view elementPrefix,
                        std::string_view layout);

    // --- reading the named values ---

    // A number or flag: an absent name and an empty text read as 0.
    double NumberOf(std::string_view name) const;
    bool IsOne(std::string_view name) const { return NumberOf(name) == 1.0; }
    // A text: an absent name reads as the empty text.
    std::string TextOf(std::string_view name) const;

private:
    const TParser& parser_;
    std::string integerDefault_;
    std::string amountDefault_;
};

// Deletes every line that is empty after trimming spaces and control characters,
// then joins the rest with CR LF after each line.
std::string FinishDocument(const StringArray& lines);

// A value as element content: '&', '<' and '>' as entity references; control
// characters XML cannot carry (all below 0x20 but tab, LF and CR) as spaces.
std::string EscapeXml(std::string_view text);

// The writer's number form: general form, up to 15 significant digits, '.' as the
// decimal separator, no grouping, no trailing zeros.
std::string FormatXmlNumber(double value);

// The purpose the form's document states in CelZlozenia: 1 a return, 2 a correction.
int PurposeOf(const TParser& parser, std::string_view formCode);

// The attachments the form's document carries, by their form codes ("PIT/O", "PIT/ZG"), in
// document order, one entry per attachment written.
std::vector<std::string> AttachmentsOf(const TParser& parser, std::string_view formCode);

// WriteDeclarationXml of a fresh writer over the parser, converted to UTF-8.
std::string DeclarationXmlUtf8(const TParser& parser, std::string_view formCode);

}  // namespace zeznik::efiling
