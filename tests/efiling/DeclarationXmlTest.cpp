// The e-filing documents: element writers, the frame, every form's layout with its
// attachments (golden documents), and the rules that depend on the named values.
#include <gtest/gtest.h>

#include "efiling/core/DeclarationXml.h"
#include "engine/Biblioteka.h"
#include "engine/CodePage.h"
#include "engine/Errors.h"
#include "tests/efiling/EfilingTestSupport.h"

namespace zeznik::efiling {
namespace {

using test::Assignments;
using test::SetValues;

// The seven form codes that the golden-document tests loop over. Each one is paired with an
// "empty_" and a "full_" golden file through GoldenName.
const std::vector<std::string> kForms = {"PIT-37", "PIT-36", "PIT-36L", "PIT-28", "PIT-39", "PIT-38", "PIT-38M"};

// Each call starts from a new parser, so values set for one case never reach the next. It returns
// the UTF-8 document for formCode.
std::string Document(const std::string& formCode, const Assignments& values) {
    TParser parser;
    SetValues(parser, values);
    return DeclarationXmlUtf8(parser, formCode);
}

// For example, ("empty", "PIT-37") gives "empty_PIT-37.xml".
std::string GoldenName(const std::string& kind, const std::string& formCode) { return kind + "_" + formCode + ".xml"; }

TEST(XmlElements, WriteValuesDefaultsAndEmptyTags) {
    // One element-writer call: kind picks the writer, emptyTag and defaultText are passed straight
    // through, and expected is the exact line it must return.
    struct Case {
        std::string kind;  // A, I, T
        Assignments values;
        bool emptyTag;
        std::string defaultText;
        std::string expected;
    };
    // The table pins these rules. Amounts turn a decimal comma into a dot without padding
    // ("1500,5" gives 1500.5). Integers round half to even: 2,5 gives 2 and 3,5 gives 4. An absent
    // value prints defaultText when there is one, else an empty tag when emptyTag is set, else
    // nothing. A blank amount prints nothing. Text keeps spaces, escapes &, < and > but not
    // quotes, and turns the control byte into a space.
    const std::vector<Case> cases = {
        {"A", {"X_1=1500"}, false, "", "<P_1>1500</P_1>"},
        {"A", {"X_1=1500,5"}, false, "", "<P_1>1500.5</P_1>"},
        {"A", {"X_1#1500.5"}, false, "0.00", "<P_1>1500.5</P_1>"},
        {"A", {"X_1=0,5"}, false, "", "<P_1>0.5</P_1>"},
        {"A", {"X_1=-12,25"}, false, "", "<P_1>-12.25</P_1>"},
        {"A", {"X_1#123456789012.34"}, false, "", "<P_1>123456789012.34</P_1>"},
        {"A", {"X_1=0"}, false, "0.00", "<P_1>0.00</P_1>"},
        {"A", {}, false, "0", "<P_1>0</P_1>"},
        {"A", {"X_1="}, true, "", "<P_1/>"},
        {"A", {"X_1=  "}, false, "", ""},
        {"A", {}, false, "", ""},
        {"I", {"X_1=2,5"}, false, "", "<P_1>2</P_1>"},
        {"I", {"X_1=3,5"}, false, "", "<P_1>4</P_1>"},
        {"I", {"X_1=1234,4"}, false, "", "<P_1>1234</P_1>"},
        {"I", {}, false, "0", "<P_1>0</P_1>"},
        {"T", {"X_1= "}, false, "", "<P_1> </P_1>"},
        {"T", {"X_1=A & B <C> \"D\""}, false, "", "<P_1>A &amp; B &lt;C&gt; \"D\"</P_1>"},
        {"T",
         {"X_1=a\x01"
          "b"},
         false,
         "",
         "<P_1>a b</P_1>"},
        {"T", {"X_1=x"}, true, "0.00", "<P_1>x</P_1>"},
        {"T", {}, true, "", "<P_1/>"},
        {"T", {}, false, "", ""},
    };
    for (const Case& c : cases) {
        TParser parser;
        SetValues(parser, c.values);
        const TDeclarationXml xml(parser);
        // Prefix "X" and position "1" read the value X_1 and name the element P_1. Both name
        // overrides are left empty here.
        const std::string line = c.kind == "A"   ? xml.AmountElement("X", "1", "", "", c.emptyTag, c.defaultText)
                                 : c.kind == "I" ? xml.IntegerElement("X", "1", "", "", c.emptyTag, c.defaultText)
                                                 : xml.TextElement("X", "1", "", "", c.emptyTag, c.defaultText);
        // On failure this names the writer kind and the first assignment, or "(absent)".
        EXPECT_EQ(line, c.expected) << c.kind << " " << (c.values.empty() ? "(absent)" : c.values[0]);
    }
}

TEST(XmlElements, NamesComeFromOverrideOrPrefixButValuesFromThePosition) {
    TParser parser;
    // Only PITO_101 is read by the assertions below.
    SetValues(parser, {"PITO_101=Kraj", "PIT36_ZR1=x"});
    const TDeclarationXml xml(parser);
    // A full override replaces the whole element name, while the value is still read from
    // PITO_101.
    EXPECT_EQ(xml.TextElement("PITO", "101", "zo3x:P_D1", "", false, ""), "<zo3x:P_D1>Kraj</zo3x:P_D1>");
    // A prefix override is put in front of the position-derived name P_101.
    EXPECT_EQ(xml.TextElement("PITO", "101", "", "zo3x:", false, ""), "<zo3x:P_101>Kraj</zo3x:P_101>");
}

// The day, month and year are cut from fixed places, whatever the separators are, and joined as
// year-month-day.
TEST(XmlElements, DatesAreTurnedAroundByFixedPlaces) {
    EXPECT_EQ(TDeclarationXml::DateElement("D", "05-03-1980"), "<D>1980-03-05</D>");
    EXPECT_EQ(TDeclarationXml::DateElement("D", "05.03.1980"), "<D>1980-03-05</D>");
    // An empty date still yields the two dashes.
    EXPECT_EQ(TDeclarationXml::DateElement("D", ""), "<D>--</D>");
    // Tracing "1<2": the year and month places are empty and the day places hold "1<". The output
    // is therefore "--1<", escaped only after it has been cut.
    EXPECT_EQ(TDeclarationXml::DateElement("D", "1<2"), "<D>--1&lt;</D>");
}

TEST(XmlElements, ATextThatIsNoNumberInAnAmountPositionFails) {
    TParser parser;
    // PIT37_40 is an amount position of PIT-37 (compare <P_40>0.00</P_40> in the rules test), so
    // "12x" must stop the whole document.
    SetValues(parser, {"X_1=abc", "PIT37_40=12x"});
    const TDeclarationXml xml(parser);
    EXPECT_THROW(xml.AmountElement("X", "1", "", "", false, ""), ConversionError);
    EXPECT_THROW(xml.IntegerElement("X", "1", "", "", false, ""), ConversionError);
    // The same unparsable text is accepted when it is written as text.
    EXPECT_EQ(xml.TextElement("X", "1", "", "", false, ""), "<P_1>abc</P_1>");
    TDeclarationXml writer(parser);
    // A conversion failure is not swallowed by the form layout. It propagates out of
    // WriteDeclarationXml.
    EXPECT_THROW(writer.WriteDeclarationXml("PIT-37"), ConversionError);
}

TEST(XmlElements, ZeroFillGroupSetsTheDefaultsUntilTheNextGroup) {
    TParser parser;
    // L1 holds a nonzero value and L2 holds zero.
    SetValues(parser, {"L1=5", "L2=0"});
    TDeclarationXml xml(parser);
    // A group whose leading value is nonzero switches on zero defaults for the positions that
    // follow.
    xml.ZeroFillGroup("L1");
    EXPECT_EQ(xml.AmountDefault(), "0.00");
    EXPECT_EQ(xml.IntegerDefault(), "0");
    // A zero group clears them again, so those positions fall back to being omitted.
    xml.ZeroFillGroup("L2");
    EXPECT_EQ(xml.AmountDefault(), "");
    EXPECT_EQ(xml.IntegerDefault(), "");
}

TEST(XmlFrame, BlankLinesGoAndEveryLineEndsWithCrLf) {
    // Empty lines, whitespace-only lines and a lone control byte are all dropped, and every
    // remaining line gets CR LF.
    EXPECT_EQ(FinishDocument({"<data>", "", "  \t", "\x01", "<a/>", "</data>"}), "<data>\r\n<a/>\r\n</data>\r\n");
    // An unknown form code yields only the bare data frame.
    EXPECT_EQ(Document("PIT-99", {"ROK=2016"}), "<data>\r\n</data>\r\n");
}

// Every form without values: header, subject blocks, closing elements and "<Zalaczniki/>".
TEST(XmlForms, EmptyDeclarationsMatchTheirGoldenDocuments) {
    for (const std::string& form : kForms) {
        // With no values set, the document still holds the header, the subject blocks and an empty
        // attachments tag.
        const std::string document = Document(form, {});
        test::ExpectGolden(document, GoldenName("empty", form));
        EXPECT_NE(document.find("<Zalaczniki/>"), std::string::npos) << form;
        // An empty result from XmlLintErrors means xmllint accepted the document as well-formed.
        EXPECT_EQ(test::XmlLintErrors(document), "") << form;
    }
}

// Every position and attachment filled: well-formed, in the documented order.
TEST(XmlForms, FullyFilledDeclarationsAreWellFormedAndMatchTheirGoldenDocuments) {
    for (const std::string& form : kForms) {
        TParser parser;
        // FillEverything assigns every position and attachment the form has, so each writer branch
        // is exercised.
        test::FillEverything(parser, form);
        const std::string document = DeclarationXmlUtf8(parser, form);
        test::ExpectGolden(document, GoldenName("full", form));
        EXPECT_EQ(test::XmlLintErrors(document), "") << form;
    }
}

// Overlapping matches count, because the next search starts one character after the previous hit.
// For example, "aaa" holds "aa" twice.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The rules that depend on the named values, each shown by what the document must
// and must not hold.
TEST(XmlForms, ValueDependentRules) {
    // Every string in present must occur in the document, and no string in absent may occur.
    struct Case {
        std::string name;
        std::string form;
        Assignments values;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // The shared taxpayer values are the base of every case built through with().
    const Assignments person = test::Person(false);
    // Appends the case's extra assignments after the person's. The result is a new list, so person
    // is never changed.
    const auto with = [&](Assignments extra) {
        Assignments all = person;
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };
    // Rules the cases show: a zero first value leaves a whole group out, while a nonzero one fills
    // its siblings with 0.00 or 0. In a choice, the first flag set to 1 wins, and a flag of 2
    // counts as unset. PITZG_IL caps how many PIT/ZG attachments are written, so a third country
    // is dropped. PIT-28 writes at most two PIT-28/B attachments even with three leads.
    const std::vector<Case> cases = {
        {"empty group 37", "PIT-37", with({"PIT37_37=0"}), {}, {"<P_37>", "<P_38>", "<P_41>", "<P_43>"}},
        {"filled group 37",
         "PIT-37",
         with({"PIT37_37=1200"}),
         {"<P_37>1200</P_37>\r\n<P_38>0.00</P_38>\r\n<P_39>0.00</P_39>\r\n<P_40>0.00</P_40>\r\n<P_41>0</P_41>\r\n"
          "<P_42>0.00</P_42>\r\n<P_43>0.00</P_43>\r\n"},
         {"<P_45>"}},
        {"choice second", "PIT-37", with({"PIT37_6_1=0", "PIT37_6_2=1"}), {"<P_6>2</P_6>", "<Podmiot2"}, {}},
        {"choice first wins", "PIT-37", with({"PIT37_6_1=1", "PIT37_6_2=1"}), {"<P_6>1</P_6>"}, {}},
        {"choice flag 2 is not set", "PIT-37", with({"PIT37_6_1=2"}), {}, {"<P_6>"}},
        {"purpose correction", "PIT-37", with({}), {"<CelZlozenia poz=\"P_10\">2</CelZlozenia>"}, {}},
        {"a correction's justification is its ORD-ZU position 13, escaped and trimmed",
         "PIT-39",
         with({"PIT39_6_2=1", "ORDZU_13=  Błąd w poz. 20 & 21 <PIT-8C>  "}),
         {"<zzu:PozycjeSzczegolowe>\r\n<zzu:P_13>Błąd w poz. 20 &amp; 21 &lt;PIT-8C&gt;</zzu:P_13>\r\n"
          "</zzu:PozycjeSzczegolowe>"},
         {"<zzu:P_13/>"}},
        {"a correction without a justification still names the position",
         "PIT-38M",
         {"PIT38M_6_2=1", "ORDZU_13= "},
         {"<CelZlozenia poz=\"P_6\">2</CelZlozenia>", "<zzu:P_13/>"},
         {}},
        {"amounts 1500 and 1500.5",
         "PIT-37",
         with({"PIT37_101=1500", "PIT37_102=1500,5"}),
         {"<P_101>1500</P_101>", "<P_102>1500.5</P_102>", "<P_103>0.00</P_103>"},
         {}},
        {"NIP without dashes, capitals, empty birth date, ampersand",
         "PIT-37",
         with({}),
         {"<Rok>2016</Rok>\r\n<KodUrzedu>1435</KodUrzedu>", "<etd:NIP>1234563218</etd:NIP>",
          "<etd:ImiePierwsze>ŁUKASZ</etd:ImiePierwsze>", "<etd:Nazwisko>ŻÓŁĆ</etd:Nazwisko>",
          "<etd:DataUrodzenia>--</etd:DataUrodzenia>", "<etd:Ulica>DOBRA &amp; ZŁA</etd:Ulica>",
          "<etd:NrLokalu></etd:NrLokalu>"},
         {"<Podmiot2"}},
        {"PESEL as entered",
         "PIT-37",
         with({"PIT36_1_N=0", "PIT36_1=850-101"}),
         {"<etd:PESEL>850-101</etd:PESEL>"},
         {}},
        {"PIT-36 two PIT/ZG",
         "PIT-36",
         with({"PIT36_334=1", "PITZG_IL=2", "PITZG_7=Niemcy", "PITZG2_7=Francja", "PITZG3_7=Włochy"}),
         {"<zg36:P_7>Niemcy</zg36:P_7>", "<zg36:P_7>Francja</zg36:P_7>"},
         {"Włochy", "<Zalaczniki/>"}},
        {"PIT-36 PIT/B without leads",
         "PIT-36",
         with({"PIT_B=1", "PIT36_334=0"}),
         {"<Zalaczniki/>"},
         {"Zalacznik_PIT_B"}},
        {"PIT-36 empty choices", "PIT-36", with({}), {"<P_346/>", "<P_347/>"}, {}},
        {"PIT-36L PIT/ZG alone",
         "PIT-36L",
         with({"PIT36L_104=1", "PITZG_7=DE", "PITZG_29=1000", "PITZG2_7=FR"}),
         {"<zg36l:P_7>DE</zg36l:P_7>", "<zg36l:P_29>1000</zg36l:P_29>"},
         {"<Zalaczniki/>", "FR", "Zalacznik_PIT_B"}},
        {"PIT-28 two PIT-28/B",
         "PIT-28",
         with({"PIT28_143=2", "PIT28B1_6=1", "PIT28B2_6=2"}),
         {"<z28b:P_6>1</z28b:P_6>", "<z28b:P_6>2</z28b:P_6>"},
         {}},
        {"PIT-28 three leads still two", "PIT-28", with({"PIT28_143=3"}), {"<P_UDZ>100.00</P_UDZ>"}, {}},
        // Reliefs deducted in PIT-37 beside PIT-28 share PIT_O; PIT-28's own count keeps them out.
        {"PIT-28 PIT/O of PIT-37 not repeated",
         "PIT-28",
         with({"PIT_O=1", "PIT_D=1"}),
         {"<Zalaczniki/>"},
         {"Zalacznik_PIT_O", "Zalacznik_PIT_D"}},
        {"PIT-28 its own PIT/O",
         "PIT-28",
         with({"PIT_O=1", "PIT28_139=1"}),
         {"<zo28:Zalacznik_PIT_O"},
         {"<Zalaczniki/>"}},
        {"PIT-28/B P_8 without dashes",
         "PIT-28",
         with({"PIT28_143=1", "PIT28B1_8=12-34", "PIT28B1_37=-"}),
         {"<z28b:P_8>1234</z28b:P_8>"},
         {"<z28b:P_37>"}},
        {"PIT/O three children",
         "PIT-37",
         with({"PIT_O=1", "O40_VAL=3", "PITO_301=10210112345", "PITO_304=01-01-2010", "PITO_402=Jan", "PITO_403=Nowak",
               "PITO_404=02-03-2011", "PITO_502=Ola", "PITO_602=Ela", "PITO_305_01=1", "PITO_306_13=1",
               "PITO_305_02=2"}),
         {"<zo3x:P_E1>10210112345</zo3x:P_E1>\r\n<zo3x:P_E4/>\r\n<zo3x:P_E5>1</zo3x:P_E5>\r\n"
          "<zo3x:P_E6_12>1</zo3x:P_E6_12>\r\n<zo3x:P_E9>1</zo3x:P_E9>",
          "<zo3x:P_E2>Jan</zo3x:P_E2>\r\n<zo3x:P_E3>Nowak</zo3x:P_E3>\r\n<zo3x:P_E4>2011-03-02</zo3x:P_E4>",
          "<zo3x:P_E2>Ola</zo3x:P_E2>"},
         {"Ela", "<zo3x:P_E5_1>"}},
        {"PIT/O foreign row only with an amount",
         "PIT-37",
         with({"PIT_O=1", "PITO_101=A", "PITO_111=10", "PITO_201=B", "PITO_40A=5", "PITO_40=  "}),
         {"<zo3x:P_D typ=\"G\">\r\n<zo3x:P_D1>A</zo3x:P_D1>", "<zo3x:P_41>0.00</zo3x:P_41>"},
         {"<zo3x:P_D1>B", "<zo3x:P_42>", "<zo3x:P_40>"}},
        {"PIT/O other person by the PIT/D flag",
         "PIT-37",
         with({"PIT_O=1", "PITO_2=111-222", "PITD_2_N=1", "PITO_9=Jan", "PITO_8=Kos"}),
         {"<zo3x:Podmiot2 rola=\"Małżonek\">\r\n<etd:NIP>111222</etd:NIP>\r\n<etd:ImiePierwsze>JAN"},
         {}},
        {"PIT-36L addresses",
         "PIT-36L",
         test::Person(true),
         {"<Podmiot1 rola=\"Podatnik\">\r\n<OsobaFizyczna>",
          "</OsobaFizyczna>\r\n</Podmiot1>\r\n<Podmiot2 rola=\"Małżonek\">\r\n<etd:OsobaFizyczna>",
          "<etd:Ulica>PROSTA</etd:Ulica>"},
         {"<etd:Ulica>DOBRA"}},
        {"PIT-38M values",
         "PIT-38M",
         {"PIT38M_6_1=1", "PIT38M_1X=", "PIT38M_1=9-8-7", "PIT38M_8=żaneta", "PIT38M_7=Kowalska", "PIT38M_9=03-04-1970",
          "PIT38M_11=Śląskie", "PIT38M_20=5", "PIT38_20=7", "PIT38M_62=1", "PITZGM_7=Czechy", "PITZG_7=Niemcy"},
         {">PIT-38</KodFormularza>", "<CelZlozenia poz=\"P_6\">1</CelZlozenia>", "<NIP>987</NIP>",
          "<ImiePierwsze>ŻANETA</ImiePierwsze>", "<DataUrodzenia>1970-04-03</DataUrodzenia>",
          "<etd:Wojewodztwo>ŚLĄSKIE</etd:Wojewodztwo>", "<P_20>5</P_20>", "<zg38:P_7>Czechy</zg38:P_7>",
          "poz. 42, 44-55"},
         {"<P_20>7", "Niemcy", "<Podmiot2"}},
        {"PIT-39 plain subjects",
         "PIT-39",
         test::Person(true),
         {"<Podmiot1 rola=\"Podatnik\">\r\n<OsobaFizyczna>\r\n<NIP>1234563218</NIP>",
          "<AdresZamieszkania rodzajAdresu=\"RAD\">\r\n<etd:AdresPol>",
          "<Podmiot2 rola=\"Małżonek\">\r\n<OsobaFizyczna>", "poz. 36, 38-49"},
         {}},
    };
    // Every case is also checked for well-formedness, not just for substrings.
    for (const Case& c : cases) {
        const std::string document = Document(c.form, c.values);
        for (const std::string& part : c.present)
            EXPECT_NE(document.find(part), std::string::npos) << c.name << ": missing " << part;
        for (const std::string& part : c.absent)
            EXPECT_EQ(document.find(part), std::string::npos) << c.name << ": unexpected " << part;
        EXPECT_EQ(test::XmlLintErrors(document), "") << c.name;
    }
    // Three leads still produce exactly two PIT-28/B attachment elements.
    EXPECT_EQ(Count(Document("PIT-28", with({"PIT28_143=3"})), "<z28b:Zalacznik_PIT-28_B"), 2u);
    // With PITZG_IL=2, exactly two PIT/ZG attachments are written for PIT-36.
    EXPECT_EQ(Count(Document("PIT-36", with({"PIT36_10_2=1", "PITZG_IL=2"})), "<zg36:Zalacznik_PIT_ZG"), 2u);
}

TEST(XmlForms, TheDocumentIsWindows1250UntilConverted) {
    TParser parser;
    SetValues(parser, test::Person(false));
    TDeclarationXml writer(parser);
    // WriteDeclarationXml returns the document in Windows-1250 bytes, not UTF-8.
    const std::string document = writer.WriteDeclarationXml("PIT-37");
    // The expected fragment is converted to Windows-1250 first, because the Polish letters differ
    // in the two encodings.
    EXPECT_NE(document.find(Utf8ToCp1250("<etd:Nazwisko>ŻÓŁĆ</etd:Nazwisko>")), std::string::npos);
    // DeclarationXmlUtf8 must equal the Windows-1250 output converted back, byte for byte.
    EXPECT_EQ(Cp1250ToUtf8(document), DeclarationXmlUtf8(parser, "PIT-37"));
}

}  // namespace
}  // namespace zeznik::efiling
