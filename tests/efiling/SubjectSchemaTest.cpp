// The subject blocks against the published definition types: the taxpayer and
// spouse blocks of a form (a person with a Polish address) and of an attachment
// (a person only), validated by xmllint with a small wrapper schema that imports
// the published types. The published files stay in the shared data folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "efiling/core/DeclarationXml.h"
#include "efiling/core/Namespaces.h"
#include "tests/efiling/EfilingTestSupport.h"
#include "tests/support/TestSupport.h"

namespace zeznik::efiling {
namespace {

const std::filesystem::path kTypes =
    std::filesystem::path(ZEZNIK_SHARED_DATA) / "xsd-definicje-2016-01-25" / "StrukturyDanych_v4-0E.xsd";

// Validates the part of the document from `from` to the end of `lastElement` as the
// content of a root element Podmioty in namespace ns, where Podmiot1 and Podmiot2
// are of the published type (with the attribute rola).
std::string Validate(const std::string& document, std::string_view ns, const std::string& prefix,
                     const std::string& type) {
    const std::string first = "<" + prefix + "Podmiot1";
    const std::string last = "</" + prefix + "Podmiot2>";
    const std::size_t begin = document.find(first);
    const std::size_t end = document.find(last);
    if (begin == std::string::npos || end == std::string::npos) return "no subject blocks found";
    const std::string nsDeclaration = prefix.empty() ? "xmlns" : "xmlns:" + prefix.substr(0, prefix.size() - 1);
    const std::string fragment = "<" + prefix + "Podmioty " + nsDeclaration + "=\"" + std::string(ns) +
                                 "\" xmlns:etd=\"" + std::string(ns::kDefinitions2016) + "\">\n" +
                                 document.substr(begin, end + last.size() - begin) + "\n</" + prefix + "Podmioty>\n";
    const std::string schema =
        "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:etd=\"" + std::string(ns::kDefinitions2016) +
        "\" targetNamespace=\"" + std::string(ns) + "\" xmlns:f=\"" + std::string(ns) +
        "\" elementFormDefault=\"qualified\">\n"
        "<xsd:import namespace=\"" +
        std::string(ns::kDefinitions2016) + "\" schemaLocation=\"" + kTypes.string() +
        "\"/>\n"
        "<xsd:complexType name=\"Podmiot\"><xsd:complexContent><xsd:extension base=\"etd:" +
        type +
        "\"><xsd:attribute name=\"rola\" type=\"xsd:string\"/></xsd:extension></xsd:complexContent></xsd:complexType>\n"
        "<xsd:element name=\"Podmioty\"><xsd:complexType><xsd:sequence>"
        "<xsd:element name=\"Podmiot1\" type=\"f:Podmiot\"/><xsd:element name=\"Podmiot2\" type=\"f:Podmiot\"/>"
        "</xsd:sequence></xsd:complexType></xsd:element>\n</xsd:schema>\n";
    const zeznik::test::TempFolder folder;
    const auto xsd = folder.Write("wrapper.xsd", schema);
    const auto xml = folder.Write("subjects.xml", fragment);
    const auto run = zeznik::test::RunProgram("xmllint", {"--noout", "--schema", xsd.string(), xml.string()});
    return run.status == 0 ? std::string() : run.err;
}

TEST(SubjectSchema, FormAndAttachmentSubjectsFollowThePublishedTypes) {
    if (!std::filesystem::exists(kTypes)) GTEST_SKIP() << "published definitions not found at " << kTypes;
    TParser parser;
    test::SetValues(parser, test::Person(true));
    test::SetValues(parser, {"PIT36_13=15-04-1980", "PIT36_20=4", "PIT_D=1", "PITD_10=100"});
    const std::string pit37 = DeclarationXmlUtf8(parser, "PIT-37");
    EXPECT_EQ(Validate(pit37, ns::kPit37, "", "TOsobaFizyczna1"), "");
    EXPECT_EQ(Validate(pit37, ns::kPitD, "zd:", "TIdentyfikatorOsobyFizycznej1"), "");
    EXPECT_EQ(Validate(DeclarationXmlUtf8(parser, "PIT-28"), ns::kPit28, "", "TOsobaFizyczna1"), "");

    // The check itself rejects a block out of order.
    std::string swapped = pit37;
    const std::size_t name = swapped.find("<etd:ImiePierwsze>");
    const std::size_t surname = swapped.find("<etd:Nazwisko>");
    const std::size_t surnameEnd = swapped.find('\n', surname) + 1;
    swapped = swapped.substr(0, name) + swapped.substr(surname, surnameEnd - surname) +
              swapped.substr(name, surname - name) + swapped.substr(surnameEnd);
    EXPECT_NE(Validate(swapped, ns::kPit37, "", "TOsobaFizyczna1"), "");
}

}  // namespace
}  // namespace zeznik::efiling
