// What the tests of the demonstration installation share: its folders, zeznik-tool, the
// values a replay prints, the published 2016 types, and where a print pattern's box lands on
// the printed PDF page.
#pragma once

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/printing/PrintingTestSupport.h"
#include "tests/support/TestSupport.h"

namespace zeznik::test::demo {

inline const std::filesystem::path kSource = ZEZNIK_DEMO_SOURCE;
inline const std::filesystem::path kPacked = ZEZNIK_DEMO_PACKED;
inline const std::filesystem::path kSharedData = ZEZNIK_SHARED_DATA;
inline const std::filesystem::path kData = TestsFolder() / "content" / "data";

inline ProgramRun Tool(const std::vector<std::string>& args) { return RunProgram(ZEZNIK_TOOL_PATH, args); }

inline std::string SamplePath(const std::string& sample) {
    return (kSource / "examples" / (sample + ".dpit")).string();
}

// "name = value" lines after the "values:" line of a replay; none when the replay printed none.
inline std::map<std::string, std::string> ReplayValues(const std::string& out) {
    std::map<std::string, std::string> values;
    const std::size_t start = out.find("values:\n");
    if (start == std::string::npos) return values;
    std::istringstream lines(out.substr(start));
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t eq = line.find(" = ");
        if (eq != std::string::npos) values.emplace(line.substr(0, eq), line.substr(eq + 3));
    }
    return values;
}

// Validates `fragment` as an element of the published type `type`, its elements in the
// namespace of the 2016 definitions; "" when it is valid, else xmllint's complaint.
inline std::string ValidateAsPublishedType(const std::string& fragment, const std::string& type) {
    const std::string definitions = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2016/01/25/eD/DefinicjeTypy/";
    const std::filesystem::path types = kSharedData / "xsd-definicje-2016-01-25" / "StrukturyDanych_v4-0E.xsd";
    const std::string schema =
        "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:etd=\"" + definitions +
        "\" targetNamespace=\"urn:check\" elementFormDefault=\"qualified\">\n<xsd:import namespace=\"" + definitions +
        "\" schemaLocation=\"" + types.string() + "\"/>\n<xsd:element name=\"Blok\" type=\"etd:" + type +
        "\"/>\n</xsd:schema>\n";
    const std::string document =
        "<c:Blok xmlns:c=\"urn:check\" xmlns:etd=\"" + definitions + "\">\n" + fragment + "\n</c:Blok>\n";
    TempFolder folder;
    const auto xsd = folder.Write("check.xsd", schema);
    const auto xml = folder.Write("block.xml", document);
    const ProgramRun run = RunProgram("xmllint", {"--noout", "--schema", xsd.string(), xml.string()});
    return run.status == 0 ? std::string() : run.err;
}

// A box of a print pattern description, in millimetres from the page's top-left corner.
struct PatternBox {
    double x, y, w, h;
};

// The printer layout stretches the A4 pattern page to 181 x 267 mm, 13 mm right and 10 mm down.
inline constexpr double kPointsPerMm = 72 / 25.4;
inline double PrintedX(double mm) { return (13 + mm * 181 / 210) * kPointsPerMm; }
inline double PrintedY(double mm) { return (10 + mm * 267 / 297) * kPointsPerMm; }

// True when the words of `text`, one after another on the page, lie inside the box (1 mm slack).
inline bool ShownInBox(const PdfText& pdf, int page, const std::string& text, const PatternBox& box) {
    const double slack = kPointsPerMm;
    for (std::size_t first = 0; first < pdf.words.size(); ++first) {
        std::string joined;
        for (std::size_t last = first; last < pdf.words.size() && pdf.words[last].page == page; ++last) {
            joined += (last > first ? " " : "") + pdf.words[last].text;
            if (joined.size() > text.size()) break;
            if (joined != text) continue;
            bool inside = true;
            for (std::size_t i = first; i <= last; ++i) {
                const PdfWord& w = pdf.words[i];
                inside = inside && w.xMin >= PrintedX(box.x) - slack && w.xMax <= PrintedX(box.x + box.w) + slack &&
                         w.yMin >= PrintedY(box.y) - slack && w.yMax <= PrintedY(box.y + box.h) + slack;
            }
            if (inside) return true;
        }
    }
    return false;
}

}  // namespace zeznik::test::demo
