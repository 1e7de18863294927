// pdftotext's word boxes and the printer layout in points.
#include "tests/printing/PrintingTestSupport.h"

#include <cmath>
#include <regex>

namespace zeznik::test {

// pdftotext writes an HTML file with a box for each word into a temporary folder. The file is then
// scanned in a single pass, so each word is tagged with the number of pages seen before it.
PdfText ReadPdfText(const std::filesystem::path& pdf) {
    PdfText result;
    const TempFolder work;
    const std::filesystem::path html = work.Path() / "words.html";
    const ProgramRun run = RunProgram("pdftotext", {"-bbox", pdf.string(), html.string()});
    if (run.status != 0) {
        result.pages = -1;
        return result;
    }
    const std::string text = work.Read("words.html");
    static const std::regex kPage("<page ");
    static const std::regex kWord(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    // Walk pages and words in document order.
    std::size_t pos = 0;
    // Each turn looks ahead to whichever comes first, the next page tag or the next word tag. A
    // page tag raises the count, so words on the first page get 1.
    while (true) {
        const std::size_t page = text.find("<page ", pos);
        const std::size_t word = text.find("<word ", pos);
        if (page == std::string::npos && word == std::string::npos) break;
        if (page != std::string::npos && (word == std::string::npos || page < word)) {
            ++result.pages;
            pos = page + 1;
            continue;
        }
        std::smatch match;
        // The slice runs from the word tag through its closing tag; 7 is the length of "</word>".
        // The word text is kept as it stands in the HTML.
        const std::string rest = text.substr(word, text.find("</word>", word) + 7 - word);
        // A word tag that does not fit the expected attribute layout is skipped rather than
        // failing the read.
        if (std::regex_search(rest, match, kWord)) {
            result.words.push_back({result.pages, std::stod(match[1]), std::stod(match[2]), std::stod(match[3]),
                                    std::stod(match[4]), match[5]});
        }
        pos = word + 1;
    }
    return result;
}

// dpi / 25.4 is the number of device pixels per mm. Field units, measured in pixels of the
// background width, are stretched across 181 mm from a 13 mm margin and truncated to whole pixels.
// At 1200 dpi and width 794, fieldX 100 gives 614 + 1076 = 1690 px, which is 101.4 pt.
double PrinterLayout::X(double fieldX) const {
    const double px = dpi / 25.4;
    const double sx = px * 181 / width;
    return (std::trunc(px * 13) + std::trunc(fieldX * sx * static_cast<float>(cx))) * 72 / dpi;
}

// Works like X, with a 10 mm margin and a 267 mm height. At 1200 dpi, fieldY 0 gives 472 px, which
// is 28.32 pt.
double PrinterLayout::Y(double fieldY) const {
    const double py = dpi / 25.4;
    const double sy = py * 267 / height;
    return (std::trunc(py * 10) + std::trunc(fieldY * sy * static_cast<float>(cy))) * 72 / dpi;
}

}  // namespace zeznik::test
