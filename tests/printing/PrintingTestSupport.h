// Shared pieces of the printing tests: a screen of known resolution, colour checks
// on rendered images, and settings kept in a temporary file.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "printing/core/PrintManager.h"
#include "tests/support/TestSupport.h"

namespace zeznik::test {

class FakeScreen final : public printing::PrintScreen {
public:
    explicit FakeScreen(double dpi = 96, std::vector<QString> families = {})
        : dpi_(dpi), families_(std::move(families)) {}
    double DotsPerInch() const override { return dpi_; }
    std::vector<QString> FontFamilies() const override { return families_; }

private:
    double dpi_;
    std::vector<QString> families_;
};

// Settings in a file of the folder, so tests never touch the user's own.
inline platform::UserSettings TestSettings(const TempFolder& folder) {
    return platform::UserSettings::InFile(folder.Path() / "settings.ini");
}

inline bool IsDark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 100; }
inline bool IsWhite(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) > 240; }

// True when the pixel is close to the colour (antialiased edges are avoided by the callers).
inline bool Near(const QImage& image, int x, int y, QColor color, int tolerance = 40) {
    const QColor c = image.pixelColor(x, y);
    return std::abs(c.red() - color.red()) <= tolerance && std::abs(c.green() - color.green()) <= tolerance &&
           std::abs(c.blue() - color.blue()) <= tolerance;
}

// A parameterised case's name as a test name: what is not a letter or digit becomes '_'.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

// How many dark pixels lie in the rectangle.
inline int DarkPixels(const QImage& image, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, image.height()); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, image.width()); ++x)
            count += IsDark(image, x, y) ? 1 : 0;
    }
    return count;
}

}  // namespace zeznik::test

namespace zeznik::test {

// A word as pdftotext -bbox reports it, in points from the page's top-left.
struct PdfWord {
    int page = 0;  // from 1
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;  // UTF-8
};

struct PdfText {
    int pages = 0;
    std::vector<PdfWord> words;
    // The first word with the text on the page (0: any page); nullptr when none.
    const PdfWord* Find(std::string_view text, int page = 0) const {
        for (const PdfWord& w : words) {
            if (w.text == text && (page == 0 || w.page == page)) return &w;
        }
        return nullptr;
    }
};

// Runs pdftotext -bbox over the file; pages = -1 when it could not.
PdfText ReadPdfText(const std::filesystem::path& pdf);

// Device pixels of the printer layout (13 mm, 10 mm, 181 x 267 mm) to points, for
// a background of width x height as loaded and a resolution.
struct PrinterLayout {
    double dpi = 1200;
    double width = 794;
    double height = 1123;
    double cx = 1;
    double cy = 1;
    double X(double fieldX) const;  // points from the page's left edge
    double Y(double fieldY) const;  // points from the page's top edge (the text's top)
};

}  // namespace zeznik::test
