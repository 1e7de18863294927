// What every e-filing document shares: element writers, number form, escaping,
// the subject blocks and the finishing of the line list.
#include <cmath>

#include "efiling/core/DeclarationXml.h"
#include "efiling/core/DeclarationXml_detail.h"
#include "engine/Amount.h"
#include "engine/Biblioteka.h"
#include "engine/CodePage.h"
#include "engine/Errors.h"

namespace zeznik::efiling {

namespace {

// The explicit element name wins; otherwise the name is the element prefix, "P_" and the position,
// e.g. position "40" with prefix "etd:" gives "etd:P_40".
std::string ElementName(std::string_view position, std::string_view elementName, std::string_view elementPrefix) {
    if (!elementName.empty()) return std::string(elementName);
    return std::string(elementPrefix) + "P_" + std::string(position);
}

// Joins the value prefix and the position with "_", e.g. "PIT36" and "14" give "PIT36_14".
std::string ValueName(std::string_view prefix, std::string_view position) {
    return std::string(prefix) + "_" + std::string(position);
}

// What an element without a value becomes: the default, an empty tag, or nothing.
std::string WithoutValue(const std::string& name, bool emptyTag, std::string_view defaultText) {
    // A non-empty default wins over the empty tag. It becomes the content as it stands, so it must
    // already be escaped.
    if (!defaultText.empty()) return detail::Element(name, defaultText);
    if (emptyTag) return "<" + name + "/>";
    return {};
}

// The unsigned cast keeps bytes of 0x80 and above, such as CP1250 letters, from counting as blank.
// An empty line is blank.
bool IsBlank(std::string_view line) {
    for (const char c : line) {
        if (static_cast<unsigned char>(c) > ' ') return false;
    }
    return true;
}

std::string WithoutDashes(std::string_view text) { return ReplaceAll(text, "-", ""); }

}  // namespace

namespace detail {

std::string SpouseOpen(std::string_view element) {
    // The role text is converted to CP1250 because the whole document is built in that code page
    // and converted to UTF-8 only once, in DeclarationXmlUtf8.
    return "<" + std::string(element) + " rola=\"" + Utf8ToCp1250("Małżonek") + "\">";
}

std::string Element(std::string_view name, std::string_view escapedContent) {
    std::string line;
    // The 5 extra bytes are "<", ">", "</" and ">".
    line.reserve(2 * name.size() + escapedContent.size() + 5);
    line.append("<").append(name).append(">").append(escapedContent).append("</").append(name).append(">");
    return line;
}

void WritePerson(const TDeclarationXml& xml, StringArray& lines, const PersonIds& ids, std::string_view namePrefix) {
    const std::string p(namePrefix);
    // With no flag name, the marker decides: its trimmed text being empty selects NIP. With a flag
    // name, NIP is selected only when that flag is one.
    const bool nip = ids.flag.empty() ? Trim(xml.TextOf(ids.marker)).empty() : xml.IsOne(ids.flag);
    if (nip) {
        // Dashes are stripped from a NIP only. A PESEL is written as read.
        lines.push_back(Element(p + "NIP", EscapeXml(WithoutDashes(xml.TextOf(ids.id)))));
    } else {
        lines.push_back(Element(p + "PESEL", EscapeXml(xml.TextOf(ids.id))));
    }
    lines.push_back(Element(p + "ImiePierwsze", EscapeXml(PolishUpper(xml.TextOf(ids.firstName)))));
    lines.push_back(Element(p + "Nazwisko", EscapeXml(PolishUpper(xml.TextOf(ids.surname)))));
    lines.push_back(TDeclarationXml::DateElement(p + "DataUrodzenia", xml.TextOf(ids.birthDate)));
}

// The names must follow the order of kElements, so names[0] fills KodKraju and names[9] fills
// Poczta.
void WriteAddress(const TDeclarationXml& xml, StringArray& lines, const std::array<std::string, 10>& names) {
    static constexpr std::array<std::string_view, 10> kElements = {
        "etd:KodKraju", "etd:Wojewodztwo", "etd:Powiat",      "etd:Gmina",       "etd:Ulica",
        "etd:NrDomu",   "etd:NrLokalu",    "etd:Miejscowosc", "etd:KodPocztowy", "etd:Poczta"};
    lines.emplace_back("<etd:AdresPol>");
    for (std::size_t i = 0; i < names.size(); ++i)
        lines.push_back(Element(kElements[i], EscapeXml(PolishUpper(xml.TextOf(names[i])))));
    lines.emplace_back("</etd:AdresPol>");
}

// The first name takes the "KO" suffix and the other nine count up, e.g. ("PIT36_", 14) gives
// PIT36_14KO, then PIT36_15 to PIT36_23.
std::array<std::string, 10> AddressNames(std::string_view prefix, int first) {
    std::array<std::string, 10> names;
    names[0] = std::string(prefix) + std::to_string(first) + "KO";
    for (int i = 1; i < 10; ++i)
        names[static_cast<std::size_t>(i)] = std::string(prefix) + std::to_string(first + i);
    return names;
}

}  // namespace detail

// Quotes are not escaped, so the result suits element content only, not attribute values. Control
// bytes other than tab, LF and CR become spaces, since XML 1.0 does not allow them.
std::string EscapeXml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\t':
            case '\n':
            case '\r':
                out += c;
                break;
            default:
                out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
        }
    }
    return out;
}

// Any comma in the general-form text becomes a dot, because XML numbers use the dot.
std::string FormatXmlNumber(double value) { return ReplaceAll(FormatGeneral(value), ",", "."); }

// Writers that produced nothing leave empty entries, which are dropped here. Every kept line, the
// last included, ends with CRLF.
std::string FinishDocument(const StringArray& lines) {
    std::string text;
    for (const std::string& line : lines) {
        if (IsBlank(line)) continue;
        text.append(line).append("\r\n");
    }
    return text;
}

double TDeclarationXml::NumberOf(std::string_view name) const {
    // A field left empty holds the empty text; it means "no value", like an absent name.
    return AmountOrThrow(parser_.ReadOperand(name));
}

std::string TDeclarationXml::TextOf(std::string_view name) const { return parser_.GetValueOrEmpty(name).ToText(); }

// A zero value counts as absent. A 0 amount is written only through the default, e.g. value 0, no
// empty tag and no default give "", which FinishDocument later drops.
std::string TDeclarationXml::AmountElement(std::string_view prefix, std::string_view position,
                                           std::string_view elementName, std::string_view elementPrefix, bool emptyTag,
                                           std::string_view defaultText) const {
    const std::string name = ElementName(position, elementName, elementPrefix);
    const double v = NumberOf(ValueName(prefix, position));
    if (v != 0.0) return detail::Element(name, FormatXmlNumber(v));
    return WithoutValue(name, emptyTag, defaultText);
}

std::string TDeclarationXml::IntegerElement(std::string_view prefix, std::string_view position,
                                            std::string_view elementName, std::string_view elementPrefix, bool emptyTag,
                                            std::string_view defaultText) const {
    const std::string name = ElementName(position, elementName, elementPrefix);
    const double v = NumberOf(ValueName(prefix, position));
    // The value is rounded to a whole number with RoundHalfEven before it is written.
    if (v != 0.0) return detail::Element(name, std::to_string(RoundHalfEven(v)));
    return WithoutValue(name, emptyTag, defaultText);
}

std::string TDeclarationXml::TextElement(std::string_view prefix, std::string_view position,
                                         std::string_view elementName, std::string_view elementPrefix, bool emptyTag,
                                         std::string_view defaultText) const {
    const std::string name = ElementName(position, elementName, elementPrefix);
    const std::string t = TextOf(ValueName(prefix, position));
    // Only the empty text falls back to the default. Text made only of spaces is still written and
    // escaped.
    if (!t.empty()) return detail::Element(name, EscapeXml(t));
    return WithoutValue(name, emptyTag, defaultText);
}

// Reads the text as dd.mm.yyyy by fixed offsets, e.g. "31.12.1980" gives "1980-12-31". Missing
// parts stay empty, e.g. "12.05" gives "-05-12" and "" gives "--".
std::string TDeclarationXml::DateElement(std::string_view name, std::string_view dateText) {
    const auto part = [&](std::size_t from, std::size_t count) {
        return from < dateText.size() ? dateText.substr(from, count) : std::string_view{};
    };
    std::string content(part(6, 4));
    content.append("-").append(part(3, 2)).append("-").append(part(0, 2));
    return detail::Element(name, EscapeXml(content));
}

// Sets the defaults that WritePositions uses for "g" items until the next call. A non-zero lead
// value makes those items write "0" or "0.00"; a zero lead leaves them unwritten.
void TDeclarationXml::ZeroFillGroup(std::string_view leadName) {
    const bool filled = NumberOf(leadName) != 0.0;
    integerDefault_ = filled ? "0" : "";
    amountDefault_ = filled ? "0.00" : "";
}

namespace {

void WriteSubjects(const TDeclarationXml& xml, StringArray& lines, bool withoutAddress, std::string_view personPrefix,
                   bool plainWrapper) {
    const std::string p(personPrefix);
    lines.emplace_back("<Podmiot1 rola=\"Podatnik\">");
    // The wrapper loses the prefix when the address is left out or when the plain form is asked
    // for.
    const std::string wrapper = withoutAddress || plainWrapper ? "OsobaFizyczna" : p + "OsobaFizyczna";
    lines.push_back("<" + wrapper + ">");
    detail::WritePerson(xml, lines, {"PIT36_1_N", "", "PIT36_1", "PIT36_12", "PIT36_11", "PIT36_13"}, p);
    lines.push_back("</" + wrapper + ">");
    const auto address = [&](int firstPosition) {
        lines.push_back("<" + p + "AdresZamieszkania rodzajAdresu=\"RAD\">");
        detail::WriteAddress(xml, lines, detail::AddressNames("PIT36_", firstPosition));
        lines.push_back("</" + p + "AdresZamieszkania>");
    };
    // The taxpayer's address reads positions 14KO and 15 to 23.
    if (!withoutAddress) address(14);
    lines.emplace_back("</Podmiot1>");
    // The spouse block is written only when PIT37_6_2 or PIT37_6_3 is one.
    if (!xml.IsOne("PIT37_6_2") && !xml.IsOne("PIT37_6_3")) return;
    lines.push_back(detail::SpouseOpen("Podmiot2"));
    lines.push_back("<" + p + "OsobaFizyczna>");
    detail::WritePerson(xml, lines, {"PIT36_2_N", "", "PIT36_2", "PIT36_25", "PIT36_24", "PIT36_26"}, p);
    lines.push_back("</" + p + "OsobaFizyczna>");
    // The spouse's address (27KO, 28 to 36) is written even when withoutAddress is set. Only the
    // taxpayer's address depends on it.
    address(27);
    lines.emplace_back("</Podmiot2>");
}

}  // namespace

void TDeclarationXml::WriteSubjectBlocks(StringArray& lines, bool withoutAddress) const {
    // Prefixed variant: element names carry "etd:".
    WriteSubjects(*this, lines, withoutAddress, "etd:", false);
}

void TDeclarationXml::WriteSubjectBlocksPlain(StringArray& lines, bool withoutAddress) const {
    // Unprefixed variant: plain names for both the elements and the taxpayer's wrapper.
    WriteSubjects(*this, lines, withoutAddress, "", true);
}

std::string DeclarationXmlUtf8(const TParser& parser, std::string_view formCode) {
    TDeclarationXml writer(parser);
    // The writer works in CP1250 throughout, so the finished document is converted to UTF-8 here,
    // in one step.
    return Cp1250ToUtf8(writer.WriteDeclarationXml(formCode));
}

}  // namespace zeznik::efiling
