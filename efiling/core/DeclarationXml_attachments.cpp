// The attachments: each a root element declaring its own prefix, a short header,
// an optional subject block without address, and its positions.
#include "efiling/core/DeclarationXml.h"
#include "efiling/core/DeclarationXml_detail.h"
#include "efiling/core/Namespaces.h"
#include "engine/Biblioteka.h"
#include "engine/CodePage.h"

namespace zeznik::efiling::detail {

namespace {

// One row per attachment variant. ns is both the lookup key and the element prefix, and uri is the
// namespace bound to that prefix on the root element. root names the root element. kodSystemowy,
// kodPodatku and wersjaSchemy become the KodFormularza attributes, code becomes its content, and
// variant becomes WariantFormularza.
struct AttachmentHeader {
    std::string_view ns;
    std::string_view uri;
    std::string_view root;
    std::string_view kodSystemowy;
    std::string_view kodPodatku;  // empty: no attribute
    std::string_view wersjaSchemy;
    std::string_view variant;
    std::string_view code;
};

// Rows are found by ns, so each ns must stay unique. Two rows may share a root and a code and
// differ only in the namespace they bind; zb36 and zb36l both write Zalacznik_PIT_B. This lets one
// writer serve several parent forms.
constexpr AttachmentHeader kHeaders[] = {
    {"zo3x", ns::kPitO3x, "Zalacznik_PIT_O", "PIT/OD (22)", "", "1-0E", "22", "PIT/O"},
    {"zo28", ns::kPitO28, "Zalacznik_PIT_O", "PPE/OD (22)", "", "1-0E", "22", "PIT/O"},
    {"zd", ns::kPitD, "Zalacznik_PIT_D", "PIT/D (26)", "PIT", "1-0E", "26", "PIT/D"},
    {"z2k", ns::kPit2K, "Zalacznik_PIT-2K", "PIT-2K (8)", "PIT", "2-0E", "8", "PIT-2K"},
    {"zm", ns::kPitM, "Zalacznik_PIT_M", "PIT/M (7)", "", "2-0E", "7", "PIT/M"},
    {"zb36", ns::kPitB36, "Zalacznik_PIT_B", "PIT/B (14)", "", "2-0E", "14", "PIT/B"},
    {"zb36l", ns::kPitB36L, "Zalacznik_PIT_B", "PIT/B (14)", "", "2-0E", "14", "PIT/B"},
    {"zg36", ns::kPitZG36, "Zalacznik_PIT_ZG", "PIT/ZG (5)", "", "2-0E", "5", "PIT/ZG"},
    {"zg36l", ns::kPitZG36L, "Zalacznik_PIT_ZG", "PIT/ZG (5)", "", "2-0E", "5", "PIT/ZG"},
    {"zg38", ns::kPitZG38, "Zalacznik_PIT_ZG", "PIT/ZG (5)", "", "1-0E", "5", "PIT/ZG"},
    {"zg39", ns::kPitZG39, "Zalacznik_PIT_ZG", "PIT/ZG (5)", "", "1-0E", "5", "PIT/ZG"},
    {"z28a", ns::kPit28A, "Zalacznik_PIT-28_A", "PIT28A (16)", "", "2-0E", "16", "PIT-28/A"},
    {"z28b", ns::kPit28B, "Zalacznik_PIT-28_B", "PIT28B (14)", "", "1-0E", "14", "PIT-28/B"},
    {"zzu", ns::kOrdZu, "Zalacznik_ORD-ZU", "ORD-ZU (3)", "", "1-0E", "3", "ORD-ZU"},
};

// A linear search of the fourteen rows by prefix. A prefix that matches no row gets the first row
// rather than an error.
const AttachmentHeader& HeaderOf(std::string_view prefix) {
    for (const AttachmentHeader& header : kHeaders) {
        if (header.ns == prefix) return header;
    }
    return kHeaders[0];  // unreachable: every writer passes a prefix of the table
}

// Writes the root element and the header; returns "ns:" for the positions.
std::string OpenAttachment(StringArray& lines, std::string_view prefix) {
    // The root element declares its own prefix, so each attachment carries its namespace binding
    // itself. The returned "ns:" is what every later element name of the attachment is built from.
    const AttachmentHeader& h = HeaderOf(prefix);
    const std::string p = std::string(h.ns) + ":";
    lines.push_back("<" + p + std::string(h.root) + " xmlns:" + std::string(h.ns) + "=\"" + std::string(h.uri) + "\">");
    lines.push_back("<" + p + "Naglowek>");
    std::string attributes = "kodSystemowy=\"" + std::string(h.kodSystemowy) + "\"";
    // Only the zd and z2k rows name a tax code. For zd the attributes read kodSystemowy="PIT/D
    // (26)" kodPodatku="PIT" wersjaSchemy="1-0E", in that order.
    if (!h.kodPodatku.empty()) attributes += " kodPodatku=\"" + std::string(h.kodPodatku) + "\"";
    attributes += " wersjaSchemy=\"" + std::string(h.wersjaSchemy) + "\"";
    lines.push_back("<" + p + "KodFormularza " + attributes + ">" + std::string(h.code) + "</" + p + "KodFormularza>");
    // The variant is taken from the table as it is and is not escaped.
    lines.push_back(Element(p + "WariantFormularza", h.variant));
    lines.push_back("</" + p + "Naglowek>");
    return p;
}

// The closing tag is looked up in the same table, so the prefix passed here must be the one passed
// to OpenAttachment for the tags to pair.
void CloseAttachment(StringArray& lines, std::string_view prefix) {
    lines.push_back("</" + std::string(prefix) + ":" + std::string(HeaderOf(prefix).root) + ">");
}

// A subject block of an attachment: the person's identifier, names and date only.
void WriteSubject(const TDeclarationXml& xml, StringArray& lines, const std::string& openTag,
                  const std::string& closeTag, const PersonIds& ids) {
    // The person elements use the etd: prefix whatever the attachment's own prefix is. That
    // binding comes from the enclosing Deklaracja element.
    lines.push_back(openTag);
    WritePerson(xml, lines, ids, "etd:");
    lines.push_back(closeTag);
}

// Taxpayer, then the spouse of a joint return, or else the other person the
// attachment names itself (when that person's identifier holds a text).
void WriteTaxpayerAndSpouse(const TDeclarationXml& xml, StringArray& lines, const std::string& p,
                            const PersonIds* otherPerson) {
    // The taxpayer reads the PIT36 person values whichever form carries the attachment. The
    // PersonIds fields are, in order: flag, marker, id, first name, surname, birth date.
    WriteSubject(xml, lines, "<" + p + "Podmiot1 rola=\"Podatnik\">", "</" + p + "Podmiot1>",
                 {"PIT36_1_N", "", "PIT36_1", "PIT36_12", "PIT36_11", "PIT36_13"});
    // Either flag marks a joint return. The spouse then takes precedence, and the attachment's own
    // second person is not written.
    if (xml.IsOne("PIT37_6_2") || xml.IsOne("PIT37_6_3")) {
        WriteSubject(xml, lines, SpouseOpen(p + "Podmiot2"), "</" + p + "Podmiot2>",
                     {"PIT36_2_N", "", "PIT36_2", "PIT36_25", "PIT36_24", "PIT36_26"});
    } else if (otherPerson != nullptr) {
        WriteSubject(xml, lines, SpouseOpen(p + "Podmiot2"), "</" + p + "Podmiot2>", *otherPerson);
    }
}

// Pads to two digits: 1 gives "01" and 13 gives "13".
std::string Two(int n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); }

// One foreign income row of PIT/O, written when either of its amounts is above 0.
void WriteForeignRow(TDeclarationXml& xml, StringArray& lines, const std::string& p, int row) {
    const std::string r = std::to_string(row);
    // Row values are named PITO_ + row + item, so row 8 reads PITO_810 and PITO_811. Absent or
    // empty values read as 0, so a row with both amounts at 0 or below writes nothing at all.
    if (xml.NumberOf("PITO_" + r + "10") <= 0 && xml.NumberOf("PITO_" + r + "11") <= 0) return;
    lines.push_back("<" + p + "P_D typ=\"G\">");
    // Item keys paired with element names. Item "02KO" feeds P_D3, and no P_D2 element is written.
    const std::pair<const char*, const char*> texts[] = {{"01", "P_D1"}, {"02KO", "P_D3"}, {"04", "P_D4"},
                                                         {"05", "P_D5"}, {"06", "P_D6"},   {"07", "P_D7"},
                                                         {"08", "P_D8"}, {"09", "P_D9"}};
    // A line left empty by an element writer is dropped later by FinishDocument.
    for (const auto& [item, element] : texts)
        lines.push_back(xml.TextElement("PITO", r + item, p + element, "", false, ""));
    lines.push_back(xml.AmountElement("PITO", r + "10", p + "P_D10", "", false, ""));
    lines.push_back(xml.AmountElement("PITO", r + "11", p + "P_D11", "", false, ""));
    lines.push_back("</" + p + "P_D>");
}

// One child row of PIT/O: identified by PESEL, or by names and date of birth.
void WriteChildRow(TDeclarationXml& xml, StringArray& lines, const std::string& p, int row) {
    const std::string r = std::to_string(row);
    lines.push_back("<" + p + "P_E typ=\"G\">");
    // When item 01 holds text after trimming, it alone identifies the child, and P_E4 is written
    // empty. Otherwise the names and the item 04 date are written, the date turned from
    // day-month-year into year-month-day.
    if (!Trim(xml.TextOf("PITO_" + r + "01")).empty()) {
        lines.push_back(xml.TextElement("PITO", r + "01", p + "P_E1", "", false, ""));
        lines.push_back("<" + p + "P_E4/>");
    } else {
        lines.push_back(xml.TextElement("PITO", r + "02", p + "P_E2", "", false, ""));
        lines.push_back(xml.TextElement("PITO", r + "03", p + "P_E3", "", false, ""));
        lines.push_back(TDeclarationXml::DateElement(p + "P_E4", xml.TextOf("PITO_" + r + "04")));
    }
    // Two columns of thirteen flags, named PITO_<row>0<column>_<01..13>. Flag k+1 becomes
    // P_E<column> when k is 0 and P_E<column>_<k> after that. For example, row 3 with PITO_305_02
    // at 1 writes P_E5_1 with content 1. Unticked flags write nothing.
    for (const std::string_view column : {"5", "6"}) {
        for (int k = 0; k < 13; ++k) {
            const std::string flag = "PITO_" + r + "0" + std::string(column) + "_" + Two(k + 1);
            const std::string element = p + "P_E" + std::string(column) + (k == 0 ? "" : "_" + std::to_string(k));
            if (xml.IsOne(flag)) lines.push_back(Element(element, "1"));
        }
    }
    lines.push_back(xml.AmountElement("PITO", r + "07", p + "P_E7", "", false, ""));
    lines.push_back(xml.AmountElement("PITO", r + "08", p + "P_E8", "", false, ""));
    // P_E9 is written as 1 for every child row that is written.
    lines.push_back(Element(p + "P_E9", "1"));
    lines.push_back("</" + p + "P_E>");
}

}  // namespace

// ns picks the PIT/O row: zo3x under PIT-37 and PIT-36, zo28 under PIT-28. Both variants read the
// same PITO values.
void WritePitO(TDeclarationXml& xml, StringArray& lines, std::string_view ns) {
    const std::string p = OpenAttachment(lines, ns);
    const PersonIds other{"PITD_2_N", "", "PITO_2", "PITO_9", "PITO_8", "PITO_10"};
    // The attachment's own second person is offered only when PITO_2 is non-blank after trimming;
    // a joint return still replaces it with the spouse.
    WriteTaxpayerAndSpouse(xml, lines, p, Trim(xml.TextOf("PITO_2")).empty() ? nullptr : &other);
    lines.push_back("<" + p + "PozycjeSzczegolowe>");
    // The position lists are split around the hand-written rows so that elements come out in this
    // order: positions 4 and 11-17, the foreign rows, positions 18 to 42, the child rows, then
    // positions 43 to 49.
    xml.WritePositions(lines, "PITO", p, "4 I, 11-17 A");
    for (const int row : {1, 2, 8, 9, 10})
        WriteForeignRow(xml, lines, p, row);
    xml.WritePositions(lines, "PITO", p,
                       "18-22 A; check 23_1, check 23_2, check 24_1, check 24_2; 25-30 A, 31 T, 32-33 A, 34 Az, "
                       "35-39 A, 40 In, 40A A, 41 A if 40A, 40B A, 42 A if 40B");
    // The k-th child row of the list is written when O40_VAL exceeds k-1. A count of 2 writes rows
    // 3 and 4, 0 writes none, a fractional 1.5 writes two, and anything above 5 writes all six.
    const double children = xml.NumberOf("O40_VAL");
    const int rows[] = {3, 4, 5, 6, 7, 11};
    for (int k = 1; k <= 6; ++k) {
        if (children > k - 1) WriteChildRow(xml, lines, p, rows[k - 1]);
    }
    xml.WritePositions(lines, "PITO", p, "43-44 A, 45 T, 46-47 A, 48 Az, 49 A");
    lines.push_back("</" + p + "PozycjeSzczegolowe>");
    CloseAttachment(lines, ns);
}

// PIT/D has one variant. Its second person, identified by PITD_2, is offered only when that text
// is not empty.
void WritePitD(TDeclarationXml& xml, StringArray& lines) {
    const std::string p = OpenAttachment(lines, "zd");
    const PersonIds other{"PITD_2_N", "", "PITD_2", "PITD_8", "PITD_7", "PITD_9"};
    WriteTaxpayerAndSpouse(xml, lines, p, xml.TextOf("PITD_2").empty() ? nullptr : &other);
    lines.push_back("<" + p + "PozycjeSzczegolowe>");
    xml.WritePositions(lines, "PITD", p, "10-16 A, 17 T, 18-28 A, 29-31 Az, 32-35 A");
    lines.push_back("</" + p + "PozycjeSzczegolowe>");
    CloseAttachment(lines, "zd");
}

// PIT-2K names no second person of its own; only a joint return adds one. The penalty notice
// follows its positions.
void WritePit2K(TDeclarationXml& xml, StringArray& lines) {
    const std::string p = OpenAttachment(lines, "z2k");
    WriteTaxpayerAndSpouse(xml, lines, p, nullptr);
    lines.push_back("<" + p + "PozycjeSzczegolowe>");
    xml.WritePositions(lines, "PIT2K", p, "choice 9 (9_1 9_2 9_3 9_4); 10-11 Ae, 12-13 T, 14 Te, 15 Ae");
    lines.push_back("</" + p + "PozycjeSzczegolowe>");
    lines.push_back(Element(p + "Pouczenie", PenaltyNotice()));
    CloseAttachment(lines, "z2k");
}

// values is the value prefix, such as PITM or PITMM, so two copies in one return read separate
// values. The subject has no flag, so a blank v_1X marker gives a NIP and a filled one a PESEL.
void WritePitM(TDeclarationXml& xml, StringArray& lines, std::string_view values) {
    const std::string p = OpenAttachment(lines, "zm");
    const std::string v(values);
    WriteSubject(xml, lines, "<" + p + "Podmiot1>", "</" + p + "Podmiot1>",
                 {"", v + "_1X", v + "_1", v + "_4", v + "_3", v + "_5"});
    lines.push_back("<" + p + "PozycjeSzczegolowe>");
    xml.WritePositions(lines, v, p,
                       "6-9 Te, 10 T, 11 Te, 12 T, 13-14 Te, 15 T, 16 Te, 17 T, 18-19 Te, 20 T, 21 Te, 22 T, 23 Te, "
                       "24-26 T=0.00, 27 Iz, 28-31 Te, 32 T, 33 Te, 34 T, 35-36 Te, 37 T, 38 Te, 39 T, 40-41 Te, "
                       "42 T, 43 Te, 44 T, 45 Te, 46-48 T=0.00, 50 T=0.00, 49 Iz, 51 T=0, 52-53 T=0.00");
    lines.push_back("</" + p + "PozycjeSzczegolowe>");
    CloseAttachment(lines, "zm");
}

// Only the zb36 variant, used under PIT-36, writes a subject block; zb36l goes straight to its
// positions. values selects PITB or PITBM.
void WritePitB(TDeclarationXml& xml, StringArray& lines, std::string_view ns, std::string_view values) {
    const std::string p = OpenAttachment(lines, ns);
    const std::string v(values);
    if (ns == "zb36") {
        WriteSubject(xml, lines, "<" + p + "Podmiot1>", "</" + p + "Podmiot1>",
                     {"", v + "_1X", v + "_1", v + "_5", v + "_4", v + "_6"});
    }
    lines.push_back("<" + p + "PozycjeSzczegolowe>");
    xml.WritePositions(lines, v, p,
                       "fixed 3 1, 7-9 T, 10-12 A, 13-15 T, 16-18 A, 19 T, 20 A, 21 Tn, 22-23 T, 24-29 A, 30 T, "
                       "31 A, 32 Tn, 33-34 T, 35-40 A, 41 T, 42 A, 43 Tn, 44-45 T, 46-55 A");
    lines.push_back("</" + p + "PozycjeSzczegolowe>");
    CloseAttachment(lines, ns);
}

// ns decides both the subject block, written only under zg36, and the positions after 7. zg36
// writes its grouped 8-28, zg36l writes 29-30, zg38 writes 31-32, and any other prefix writes
// 33-34.
void WritePitZG(TDeclarationXml& xml, StringArray& lines, std::string_view ns, std::string_view values) {
    const std::string p = OpenAttachment(lines, ns);
    const std::string v(values);
    if (ns == "zg36") {
        // For example, values PITZGM2 reads the marker PITZGM2_2X, and PITZG3 reads PITZG3_1X.
        const std::string marker = v.find("PITZGM") != std::string::npos ? v + "_2X" : v + "_1X";
        WriteSubject(xml, lines, "<" + p + "Podmiot1>", "</" + p + "Podmiot1>",
                     {"", marker, v + "_1", v + "_4", v + "_3", v + "_5"});
    }
    lines.push_back("<" + p + "PozycjeSzczegolowe>");
    xml.WritePositions(lines, v, p, "7 Te");
    if (ns == "zg36") {
        xml.WritePositions(lines, v, p,
                           "[group 10] 8-10 Age, [group 13] 11-13 Age, [group 16] 14-16 Age, [group 19] 17-19 Age, "
                           "[group 22] 20-22 Age, [group 25] 23-25 Age, 26-28 Az");
    } else if (ns == "zg36l") {
        xml.WritePositions(lines, v, p, "29-30 A");
    } else if (ns == "zg38") {
        xml.WritePositions(lines, v, p, "31-32 A");
    } else {
        xml.WritePositions(lines, v, p, "33-34 A");
    }
    lines.push_back("</" + p + "PozycjeSzczegolowe>");
    CloseAttachment(lines, ns);
}

// PIT-28/A has no subject block and always reads the PIT28A values.
void WritePit28A(TDeclarationXml& xml, StringArray& lines) {
    const std::string p = OpenAttachment(lines, "z28a");
    lines.push_back("<" + p + "PozycjeSzczegolowe>");
    xml.WritePositions(lines, "PIT28A", p, "6-7 T, 8-22 A");
    lines.push_back("</" + p + "PozycjeSzczegolowe>");
    CloseAttachment(lines, "z28a");
}

// values names the copy, PIT28B1 or PIT28B2, which the PIT-28 list chooses by the PIT-28/B count.
void WritePit28B(TDeclarationXml& xml, StringArray& lines, std::string_view values) {
    const std::string p = OpenAttachment(lines, "z28b");
    lines.push_back("<" + p + "PozycjeSzczegolowe>");
    xml.WritePositions(lines, values, p,
                       "6 I, 7 Te, 8 T-n, 9 Ae, 10 Az, 11-22 A, 23 Az, 24-35 A, 36 Te, 37 T-n, 38-39 Ae, 40-51 A, "
                       "52 Ae, 53-76 A");
    lines.push_back("</" + p + "PozycjeSzczegolowe>");
    CloseAttachment(lines, "z28b");
}

void WriteOrdZu(TDeclarationXml& xml, StringArray& lines) {
    const std::string p = OpenAttachment(lines, "zzu");
    lines.push_back("<" + p + "PozycjeSzczegolowe>");
    // The justification is what a correction is judged by: the gateway refuses a
    // correction whose ORD-ZU carries none, so the user's text goes into position 13.
    // A blank one is still written as the empty element, and the refusal says why.
    const std::string justification = Trim(xml.TextOf("ORDZU_13"));
    // The trimmed text is escaped here because Element takes its content as already escaped.
    lines.push_back(justification.empty() ? "<" + p + "P_13/>" : Element(p + "P_13", EscapeXml(justification)));
    lines.push_back("</" + p + "PozycjeSzczegolowe>");
    CloseAttachment(lines, "zzu");
}

}  // namespace zeznik::efiling::detail
