// The main forms: header values, position lists, closing elements and the
// attachments each form carries.
#include <algorithm>
#include <functional>
#include <vector>

#include "efiling/core/DeclarationXml.h"
#include "efiling/core/DeclarationXml_detail.h"
#include "efiling/core/Namespaces.h"
#include "engine/Biblioteka.h"
#include "engine/CodePage.h"

namespace zeznik::efiling {

namespace {

using detail::Element;

// The layouts are passed to WritePositions with the form's value prefix and no element prefix.
// Under PIT-37, position 37 reads PIT37_37 and writes P_37.
constexpr std::string_view kPit37Layout =
    "choice 6 (6_1 6_2 6_3 6_4); check 7; check 8; [group 37] 37-40 Ag, 41 Ig, 42-43 Ag; [group 44] 44-45 Ag, 46 Ig;"
    "[group 47] 47-50 Ag, 51 Ig; [group 52] 52-55 Ag, 56 Ig, 57-58 Ag; [group 59] 59-62 Ag, 63 Ig; 64-66 Az, 67 Iz;"
    "[group 68] 68-71 Ag, 72 Ig, 73-74 Ag; [group 75] 75-76 Ag, 77 Ig; [group 78] 78-81 Ag, 82 Ig;"
    "[group 83] 83-86 Ag, 87 Ig, 88-89 Ag; [group 90] 90-93 Ag, 94 Ig; 95-97 Az, 98 Iz, 99-100 Ae, 101-102 A,"
    "103-104 Az, 105-110 A, 111 Az, 112 Iz, 113 Az, 114 A, 115 Az, 116-121 A, 122 Az, 123-125 A, 126-128 Iz, 129 I,"
    "130-136 A, 137 T, 138 A, 139 T; check 140; 141 T, 142-145 I; choice 146 (146_1 146_2);"
    "choice 147 (147_1 147_2 147_3); 148 T";

constexpr std::string_view kPit36Layout =
    "choice 6 (6_1 6_2 6_3 6_4); check 7; check 8; check 37, check 38, check 39, check 40, check 37A (37a),"
    "check 38A (38a), check 39A (39a), check 40A (40a); 41-42 T; [group 43] 43-46 Ag, 47 Ig, 48-49 Ag;"
    "[group 50] 50-51 Ag, 52 Ig; [group 53] 53-56 Ag, 57 Ig, 58 Ag; [group 59] 59-62 Ag, 63 Ig;"
    "[group 64] 64-67 Ag, 68 Ig; [group 69] 69-72 Ag, 73 Ig; [group 74] 74-77 Ag, 78 Ig, 79-80 Ag;"
    "[group 81] 81-84 Ag; [group 85] 85-88 Ag, 89 Ig; 90-92 Az, 93 Iz; [group 94] 94-97 Ag, 98 Ig, 99-100 Ag;"
    "[group 101] 101-102 Ag, 103 Ig; [group 104] 104-107 Ag, 108 Ig, 109 Ag; [group 110] 110-113 Ag, 114 Ig;"
    "[group 115] 115-118 Ag, 119 Ig; [group 120] 120-123 Ag, 124 Ig; [group 125] 125-128 Ag, 129 Ig, 130-131 Ag;"
    "[group 132] 132-135 Ag; [group 136] 136-139 Ag, 140 Ig; 141-143 Az, 144 Iz, 145-148 Ae, 149-150 A,"
    "ZR1 as 151A Te, ZR2 as 152A Te, 151-154 Ae, 155-156 A, 157-158 Az, 159-169 A, 170-172 Ae, 173-186 A, 187 Az,"
    "188-189 A, 190 Iz, 191 Az, 192-194 A, 195 Az, 196-197 Ae, 198-201 A, 202-204 Ae, 205 Az, 206 Iz, 207-208 Az,"
    "209 Ae, 210-213 A, 214-215 Ae, 216-223 A, 224-225 Az, 226-227 Ae, 228 Az, 229 Ae, 230-328 A, 329 T, 330 Ae,"
    "331 T; check 332; 333 T, 334-336 I; choice 346 (346_1 346_2) e; choice 347 (347_1 347_2 347_3) e;"
    "337-339 I, 340-341 T, 342 I, 343-345 T, 348 T";

constexpr std::string_view kPit36LLayout =
    "check 10; check 11; 12 Te; [group 13] 13-15 Age, 16 Ag, 17 Ige; [group 18] 18-20 Age, 21 Ag, 22 Ige;"
    "ZR as 23A Te; 23-24 Ae, 25-26 A, 27 Az, 28-36 A, 37 Az, 38 Az0, 39 Az, 40-41 A, 42 Az, 43 Ae, 44-45 A, 46 Az,"
    "47 Az0, 48-49 Az, 50 A, 51 Ae, 52-55 A, 56 Az, 57 A, 58 Az, 59-96 A, 97 Te, 98 Ae, 99 T; check 100; 101 T,"
    "102-104 I, 105-107 T";

constexpr std::string_view kPit28Layout =
    "20-25 A, 26 Ae, 27-32 A, 33-37 Ae, 38-44 A, 45 Az, 46-52 A, 53 Az, 54-67 A, fixed UDZ 100.00, 68-71 A, 72 Az,"
    "73 A, 74 Az, 75-94 A, 95 Iz, 96-103 A, 104 Az, 105-106 A, 107 Az, 108 Ae, 109-110 A, 111-113 Ae, 114 Iz,"
    "115 Te, 116 Ae; choice 117 (117_1 117_2 117_3); 118 A, 119 Az0, 120-131 A, 132 Az0, 133 A, 134 Te, 135 Ae,"
    "136 T; check 137; 138 T, 139 I, 140 Ie, 141 I; choice 144 (144_1 144_2); choice 145 (145_1 145_2 145_3);"
    "142-143 I, 146 T, 147 T";

constexpr std::string_view kPit39Layout =
    "20 Ae, 21-22 A, 23 Ae, 24-25 A, 26 Iz, 27 Az, 28 A, 29 Iz, 30-33 A, 34 Ae, 35 A, 36 Az, 37-50 A, 51 Te, 52 Ae,"
    "53 T; check 54; 55 T, 56 I";

constexpr std::string_view kPit38Layout =
    "20-23 Ae, 24-26 Az, 27-28 A, 29 Iz, 30 Ae, 31 Az, 32-33 A, 34 Iz, 35 I, 36-39 A, 40 Az, 41 A, 42 Az, 43-56 A,"
    "57 Te, 58 Ae, 59 T; check 60; 61 T, 62 I";

// The text is UTF-8. WriteClosing replaces "{}" with the form's pouczenieRange and converts the
// result to Windows-1250. For PIT-39 the range is "36, 38-49".
constexpr std::string_view kPouczenie1 =
    "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. {} lub wpłacenia ich w niepełnej wysokości "
    "niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, zgodnie z przepisami ustawy z dnia "
    "17 czerwca 1966 r. o postępowaniu egzekucyjnym w administracji (Dz. U. z 2014 r. poz. 1619, z późn. zm.).";

// Subjects selects the subject writer that DeclarationLines calls. Closing selects the elements
// WriteClosing writes after the positions.
enum class Subjects { WithAddress, WithoutAddress, Plain, Pit38 };
enum class Closing { OswiadczeniePouczenia, Pouczenia, Pouczenie12 };

// One row of FindForm's table: the header texts, the namespaces, the layout and the choice of
// subject and closing blocks for one main form.
struct MainForm {
    std::string_view code;  // KodFormularza
    std::string_view ns;
    std::string_view etd;
    std::string_view kodSystemowy;
    std::string_view kodPodatku;
    std::string_view wersjaSchemy;
    std::string_view variant;
    std::string_view purposePosition;  // "P_10" or "P_6"
    Subjects subjects;
    std::string_view layout;
    Closing closing;
    std::string_view pouczenieRange;  // positions named by Pouczenie1
};

// 1 for a return, 2 for a correction: the form's purpose box, "return" ticked or not.
int PurposeOfForm(const TDeclarationXml& xml, const MainForm& form, std::string_view prefix) {
    // substr(2) drops "P_", so PIT-37 reads PIT37_10_1 and PIT-36L reads PIT36L_6_1. Only a value
    // of exactly 1 counts as ticked, so an absent flag gives 2.
    const std::string flag = std::string(prefix) + "_" + std::string(form.purposePosition.substr(2)) + "_1";
    return xml.IsOne(flag) ? 1 : 2;
}

void WriteHeader(const TDeclarationXml& xml, StringArray& lines, const MainForm& form, std::string_view prefix) {
    lines.push_back("<Deklaracja xmlns=\"" + std::string(form.ns) + "\" xmlns:etd=\"" + std::string(form.etd) + "\">");
    lines.emplace_back("<Naglowek>");
    const std::string system = "kodSystemowy=\"" + std::string(form.kodSystemowy) + "\"";
    const std::string tax = "kodPodatku=\"" + std::string(form.kodPodatku) + "\"";
    const std::string kind = "rodzajZobowiazania=\"Z\"";
    const std::string version = "wersjaSchemy=\"" + std::string(form.wersjaSchemy) + "\"";
    // Only PIT-37 puts rodzajZobowiazania before kodPodatku; every other form writes kodPodatku
    // first.
    const std::string attributes = form.code == "PIT-37" ? system + " " + kind + " " + tax + " " + version
                                                         : system + " " + tax + " " + kind + " " + version;
    lines.push_back("<KodFormularza " + attributes + ">" + std::string(form.code) + "</KodFormularza>");
    lines.push_back(Element("WariantFormularza", form.variant));
    lines.push_back("<CelZlozenia poz=\"" + std::string(form.purposePosition) + "\">" +
                    std::to_string(PurposeOfForm(xml, form, prefix)) + "</CelZlozenia>");
    // ROK and USCODE are shared by every form rather than read under the form's prefix.
    lines.push_back(Element("Rok", EscapeXml(xml.TextOf("ROK"))));
    lines.push_back(Element("KodUrzedu", EscapeXml(xml.TextOf("USCODE"))));
    lines.emplace_back("</Naglowek>");
}

// The spouse's PIT-38 has its own taxpayer block and no spouse.
void WritePit38Subject(const TDeclarationXml& xml, StringArray& lines, const std::string& p) {
    // Used for both PIT-38 and PIT-38M, since the latter maps to PIT-38's row. With prefix PIT38M
    // the address names run PIT38M_10KO, then PIT38M_101 to PIT38M_109.
    lines.emplace_back("<Podmiot1 rola=\"Podatnik\">");
    lines.emplace_back("<OsobaFizyczna>");
    // Without a flag, the identifier is a NIP when the _1X marker is blank and a PESEL otherwise.
    // The first name is _8, the surname _7 and the birth date _9.
    detail::WritePerson(xml, lines, {"", p + "_1X", p + "_1", p + "_8", p + "_7", p + "_9"}, "");
    lines.emplace_back("</OsobaFizyczna>");
    lines.emplace_back("<AdresZamieszkania rodzajAdresu=\"RAD\">");
    detail::WriteAddress(xml, lines, detail::AddressNames(p + "_", 10));
    lines.emplace_back("</AdresZamieszkania>");
    lines.emplace_back("</Podmiot1>");
}

// PIT-37 and PIT-36 write Oswiadczenie and Pouczenia, PIT-36L and PIT-28 write Pouczenia alone,
// and PIT-39 and PIT-38 write the two notice texts.
void WriteClosing(StringArray& lines, const MainForm& form) {
    switch (form.closing) {
        case Closing::OswiadczeniePouczenia:
            lines.emplace_back("<Oswiadczenie>1</Oswiadczenie>");
            lines.emplace_back("<Pouczenia>1</Pouczenia>");
            break;
        case Closing::Pouczenia:
            lines.emplace_back("<Pouczenia>1</Pouczenia>");
            break;
        case Closing::Pouczenie12:
            // PenaltyNotice already returns Windows-1250, so only the Pouczenie1 text is converted
            // here.
            lines.push_back(Element("Pouczenie1", Utf8ToCp1250(ReplaceAll(kPouczenie1, "{}", form.pouczenieRange))));
            lines.push_back(Element("Pouczenie2", detail::PenaltyNotice()));
            break;
    }
}

// One attachment of a form: written when its test holds.
struct Attachment {
    std::string label;  // the attachment's form code, "PIT/O"
    std::string name;
    double threshold;  // the value must exceed it; equality with 1 when greaterThan is false
    // When true, the test is value > threshold. When false, the test is value == 1 and threshold
    // is not read.
    bool greaterThan;
    // Appends the attachment's lines when Holds accepts it.
    std::function<void(TDeclarationXml&, StringArray&)> write;
    // When set, the form's own count of this attachment must be above 0 as well.
    std::string count = {};
};

Attachment WhenOne(std::string label, std::string name, std::function<void(TDeclarationXml&, StringArray&)> write) {
    return {std::move(label), std::move(name), 1.0, false, std::move(write)};
}

// The comparison is strict. Under PIT-28, PIT28_143 at 2 writes both PIT-28/B copies, while 1
// writes only the first.
Attachment WhenAbove(std::string label, std::string name, double threshold,
                     std::function<void(TDeclarationXml&, StringArray&)> write) {
    return {std::move(label), std::move(name), threshold, true, std::move(write)};
}

// A relief attachment shared by two returns of one taxpayer (PIT-37 or PIT-36 beside PIT-28)
// belongs to the one that deducts it; PIT-28 says so in its own attachment counts.
Attachment Counted(Attachment attachment, std::string count) {
    // Under PIT-28 this gates PIT/O, PIT/D and PIT-2K on PIT28_139, PIT28_140 and PIT28_141.
    attachment.count = std::move(count);
    return attachment;
}

bool Holds(const TDeclarationXml& xml, const Attachment& attachment) {
    // The count is checked first. An absent count reads as 0 and blocks the attachment, whatever
    // its own value.
    if (!attachment.count.empty() && !(xml.NumberOf(attachment.count) > 0.0)) return false;
    const double value = xml.NumberOf(attachment.name);
    return attachment.greaterThan ? value > attachment.threshold : value == 1.0;
}

// Up to five PIT/ZG: values base, base2 ... base5, the k-th when count > k - 1.
void AddZg(std::vector<Attachment>& list, const std::string& count, std::string_view ns, const std::string& base) {
    // The k-th copy needs count > k-1, so a count of 3 writes PITZG, PITZG2 and PITZG3 in that
    // order. Copies after the first take the base plus their number.
    for (int k = 1; k <= 5; ++k) {
        const std::string values = k == 1 ? base : base + std::to_string(k);
        list.push_back(WhenAbove("PIT/ZG", count, k - 1, [ns, values](TDeclarationXml& xml, StringArray& lines) {
            detail::WritePitZG(xml, lines, ns, values);
        }));
    }
}

// "<Zalaczniki/>" when every presence value is 0, else the attachments whose test holds.
void WriteAttachments(TDeclarationXml& xml, StringArray& lines, const StringArray& presence,
                      const std::vector<Attachment>& list) {
    // Any non-zero presence value, negative included, opens the element. Otherwise no attachment
    // is written, even one whose own test would hold.
    bool any = false;
    for (const std::string& name : presence)
        any = any || xml.NumberOf(name) != 0.0;
    if (!any) {
        lines.emplace_back("<Zalaczniki/>");
        return;
    }
    lines.emplace_back("<Zalaczniki>");
    // The list order is the document order of the written attachments.
    for (const Attachment& attachment : list) {
        if (Holds(xml, attachment)) attachment.write(xml, lines);
    }
    lines.emplace_back("</Zalaczniki>");
}

using Writer = std::function<void(TDeclarationXml&, StringArray&)>;

// These adapters bind a namespace or value prefix into a writer so every list entry has the same
// call shape.
Writer Ns(void (*write)(TDeclarationXml&, StringArray&, std::string_view), std::string_view ns) {
    return [write, ns](TDeclarationXml& xml, StringArray& lines) { write(xml, lines, ns); };
}

Writer Values(void (*write)(TDeclarationXml&, StringArray&, std::string_view, std::string_view), std::string_view ns,
              std::string_view values) {
    return [write, ns, values](TDeclarationXml& xml, StringArray& lines) { write(xml, lines, ns, values); };
}

// WritePitM and WritePit28B take the value prefix as their third parameter, so Ns binds it
// unchanged.
Writer ValuesOnly(void (*write)(TDeclarationXml&, StringArray&, std::string_view), std::string_view values) {
    return Ns(write, values);
}

// The attachments a form may carry, in document order, and the values whose presence opens
// its attachments element.
struct FormAttachments {
    std::vector<Attachment> list;
    StringArray presence;
};

// p is read only in the final branch, which serves PIT-38 and PIT-38M. Any other code also falls
// there, so callers pass only codes that FindForm knows.
FormAttachments AttachmentsOfForm(std::string_view code, const std::string& p) {
    std::vector<Attachment> list;
    StringArray presence;
    if (code == "PIT-37") {
        // The ORD-ZU entry follows the form's own correction box; the same position's _1 box sets
        // CelZlozenia.
        presence = {"PIT_O", "PIT_D", "PIT_2K", "PIT37_10_2"};
        list = {WhenOne("PIT/O", "PIT_O", Ns(detail::WritePitO, "zo3x")), WhenOne("PIT/D", "PIT_D", detail::WritePitD),
                WhenOne("PIT-2K", "PIT_2K", detail::WritePit2K), WhenOne("ORD-ZU", "PIT37_10_2", detail::WriteOrdZu)};
    } else if (code == "PIT-36") {
        presence = {"PIT36_334", "PIT36_335", "PIT36_336", "PIT36_337", "PIT36_338", "PIT36_339", "PIT36_10_2"};
        list = {WhenOne("PIT/B", "PIT_B", Values(detail::WritePitB, "zb36", "PITB")),
                WhenOne("PIT/B", "PIT_BM", Values(detail::WritePitB, "zb36", "PITBM")),
                WhenOne("PIT/D", "PIT_D", detail::WritePitD),
                WhenOne("PIT-2K", "PIT_2K", detail::WritePit2K),
                WhenOne("PIT/M", "PIT_M", ValuesOnly(detail::WritePitM, "PITM")),
                WhenOne("PIT/M", "PIT_MM", ValuesOnly(detail::WritePitM, "PITMM")),
                WhenOne("PIT/O", "PIT_O", Ns(detail::WritePitO, "zo3x"))};
        // Two sets of up to five PIT/ZG, counted by PITZG_IL and PITZGM_IL, both under zg36. They
        // follow PIT/O, and ORD-ZU closes the list.
        AddZg(list, "PITZG_IL", "zg36", "PITZG");
        AddZg(list, "PITZGM_IL", "zg36", "PITZGM");
        list.push_back(WhenOne("ORD-ZU", "PIT36_10_2", detail::WriteOrdZu));
    } else if (code == "PIT-36L") {
        // The count of PIT/ZG opens the attachments too: without it a return whose only attachment is a
        // PIT/ZG would be written with "<Zalaczniki/>" and lose it.
        presence = {"PIT_B", "PIT36L_101", "PIT36L_104", "PIT36L_6_2"};
        list = {WhenOne("PIT/B", "PIT_B", Values(detail::WritePitB, "zb36l", "PITB"))};
        AddZg(list, "PIT36L_104", "zg36l", "PITZG");
        list.push_back(WhenOne("ORD-ZU", "PIT36L_6_2", detail::WriteOrdZu));
    } else if (code == "PIT-28") {
        presence = {"PIT28_139", "PIT28_140", "PIT28_141", "PIT28_142", "PIT28_143", "PIT28_6_2"};
        list = {Counted(WhenOne("PIT/O", "PIT_O", Ns(detail::WritePitO, "zo28")), "PIT28_139"),
                Counted(WhenOne("PIT/D", "PIT_D", detail::WritePitD), "PIT28_140"),
                Counted(WhenOne("PIT-2K", "PIT_2K", detail::WritePit2K), "PIT28_141"),
                WhenAbove("PIT-28/A", "PIT28_142", 0, detail::WritePit28A),
                WhenAbove("PIT-28/B", "PIT28_143", 0, ValuesOnly(detail::WritePit28B, "PIT28B1")),
                WhenAbove("PIT-28/B", "PIT28_143", 1, ValuesOnly(detail::WritePit28B, "PIT28B2")),
                WhenOne("ORD-ZU", "PIT28_6_2", detail::WriteOrdZu)};
    } else if (code == "PIT-39") {
        presence = {"PIT39_56", "PIT39_6_2"};
        AddZg(list, "PIT39_56", "zg39", "PITZG");
        list.push_back(WhenOne("ORD-ZU", "PIT39_6_2", detail::WriteOrdZu));
    } else {
        presence = {p + "_62", p + "_6_2"};
        // The spouse's PIT-38M reads its PIT/ZG values under PITZGM, and its count under
        // PIT38M_62.
        AddZg(list, p + "_62", "zg38", p == "PIT38M" ? "PITZGM" : "PITZG");
        list.push_back(WhenOne("ORD-ZU", p + "_6_2", detail::WriteOrdZu));
    }
    return {std::move(list), std::move(presence)};
}

void WriteFormAttachments(TDeclarationXml& xml, StringArray& lines, std::string_view code, const std::string& p) {
    const FormAttachments attachments = AttachmentsOfForm(code, p);
    WriteAttachments(xml, lines, attachments.presence, attachments.list);
}

const MainForm* FindForm(std::string_view code);

// The prefix of the form's named values: "PIT37", "PIT38M" for the spouse's PIT-38.
std::string ValuePrefix(std::string_view formCode) {
    // For example, "PIT-36L" gives "PIT36L" and "PIT-38M" gives "PIT38M".
    return formCode == "PIT-38M" ? "PIT38M" : ReplaceAll(formCode, "-", "");
}

const MainForm* FindForm(std::string_view code) {
    // A function-local static, so the returned pointers stay valid for the program's lifetime.
    // PIT-38M has no row; callers look up PIT-38 in its place.
    static const MainForm kForms[] = {
        {"PIT-37", ns::kPit37, ns::kDefinitions2016, "PIT-37 (23)", "PIT", "1-0E", "23", "P_10", Subjects::WithAddress,
         kPit37Layout, Closing::OswiadczeniePouczenia, ""},
        {"PIT-36", ns::kPit36, ns::kDefinitions2016, "PIT-36 (23)", "PIT", "1-1E", "23", "P_10", Subjects::WithAddress,
         kPit36Layout, Closing::OswiadczeniePouczenia, ""},
        {"PIT-36L", ns::kPit36L, ns::kDefinitions2016, "PIT36L (12)", "PPL", "1-0E", "12", "P_6",
         Subjects::WithoutAddress, kPit36LLayout, Closing::Pouczenia, ""},
        {"PIT-28", ns::kPit28, ns::kDefinitions2016, "PIT-28 (19)", "PPE", "2-0E", "19", "P_6", Subjects::WithAddress,
         kPit28Layout, Closing::Pouczenia, ""},
        {"PIT-39", ns::kPit39, ns::kDefinitions2011, "PIT-39 (7)", "PPR", "1-0E", "7", "P_6", Subjects::Plain,
         kPit39Layout, Closing::Pouczenie12, "36, 38-49"},
        {"PIT-38", ns::kPit38, ns::kDefinitions2011, "PIT-38 (11)", "PPW", "1-1E", "11", "P_6", Subjects::Pit38,
         kPit38Layout, Closing::Pouczenie12, "42, 44-55"},
    };
    for (const MainForm& form : kForms) {
        if (form.code == code) return &form;
    }
    return nullptr;
}

}  // namespace

std::string detail::PenaltyNotice() {
    return Utf8ToCp1250(
        "Za podanie nieprawdy lub zatajenie prawdy i przez to narażenie podatku na uszczuplenie grozi "
        "odpowiedzialność przewidziana w Kodeksie karnym skarbowym.");
}

StringArray TDeclarationXml::DeclarationLines(std::string_view formCode) {
    // Clearing the defaults keeps a ZeroFillGroup of an earlier document from filling positions of
    // this one.
    integerDefault_.clear();
    amountDefault_.clear();
    StringArray lines;
    // PIT-38M shares PIT-38's row, but the prefix below still comes from the requested code, so
    // its values are read under PIT38M.
    const MainForm* form = FindForm(formCode == "PIT-38M" ? "PIT-38" : formCode);
    if (form == nullptr) return lines;
    const std::string prefix = ValuePrefix(formCode);
    WriteHeader(*this, lines, *form, prefix);
    switch (form->subjects) {
        case Subjects::WithAddress:
            WriteSubjectBlocks(lines, false);
            break;
        case Subjects::WithoutAddress:
            WriteSubjectBlocks(lines, true);
            break;
        case Subjects::Plain:
            WriteSubjectBlocksPlain(lines, false);
            break;
        case Subjects::Pit38:
            WritePit38Subject(*this, lines, prefix);
            break;
    }
    lines.emplace_back("<PozycjeSzczegolowe>");
    // Main-form elements carry no prefix; they fall in the default namespace declared in the
    // header.
    WritePositions(lines, prefix, "", form->layout);
    lines.emplace_back("</PozycjeSzczegolowe>");
    WriteClosing(lines, *form);
    // form->code is PIT-38 for PIT-38M, so the spouse is told apart only by the prefix p.
    WriteFormAttachments(*this, lines, form->code, prefix);
    lines.emplace_back("</Deklaracja>");
    return lines;
}

std::string TDeclarationXml::WriteDeclarationXml(std::string_view formCode) {
    // Every document is wrapped in a data element. An unknown code leaves only that pair of lines.
    StringArray lines = {"<data>"};
    for (std::string& line : DeclarationLines(formCode))
        lines.push_back(std::move(line));
    lines.emplace_back("</data>");
    return FinishDocument(lines);
}

int PurposeOf(const TParser& parser, std::string_view formCode) {
    const MainForm* form = FindForm(formCode == "PIT-38M" ? "PIT-38" : formCode);
    // An unknown code reports 1. A temporary writer is built because PurposeOfForm reads the
    // values through one.
    return form == nullptr ? 1 : PurposeOfForm(TDeclarationXml(parser), *form, ValuePrefix(formCode));
}

std::vector<std::string> AttachmentsOf(const TParser& parser, std::string_view formCode) {
    const MainForm* form = FindForm(formCode == "PIT-38M" ? "PIT-38" : formCode);
    std::vector<std::string> labels;
    if (form == nullptr) return labels;
    const TDeclarationXml xml(parser);
    // This applies the same presence gate and Holds tests as WriteAttachments, so the labels match
    // what the document writes. Each PIT/ZG copy adds its own "PIT/ZG" entry.
    const FormAttachments attachments = AttachmentsOfForm(form->code, ValuePrefix(formCode));
    const bool any = std::any_of(attachments.presence.begin(), attachments.presence.end(),
                                 [&](const std::string& name) { return xml.NumberOf(name) != 0.0; });
    if (!any) return labels;
    for (const Attachment& attachment : attachments.list)
        if (Holds(xml, attachment)) labels.push_back(attachment.label);
    return labels;
}

}  // namespace zeznik::efiling
