// Saving the print tabs as PDF files, composed exactly as for the printer, and text
// documents (a filing's receipt) as PDF.
#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRect>
#include <QSaveFile>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/Biblioteka.h"
#include "engine/CodePage.h"
#include "engine/Errors.h"
#include "engine/TextFile.h"
#include "printing/core/PrintManager.h"

namespace zeznik::printing {

namespace {

// Dots per inch for both the output writer and the layout probe. At 1200, one millimetre is 1200 /
// 25.4 ≈ 47.24 device pixels, so a 20 mm margin is 944 pixels.
constexpr int kPdfResolution = 1200;

// Appends a slash to a non-empty folder so that a file name can be concatenated directly: "out"
// becomes "out/", and "out/" stays as it is. An empty folder stays empty, which leaves names
// relative to the current directory.
std::string FolderPrefix(std::string_view folder) {
    std::string prefix(folder);
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    return prefix;
}

// Engine strings are in code page 1250. They go to UTF-8 first, because QString::fromStdString
// reads UTF-8.
QString ToQString(std::string_view engineText) { return QString::fromStdString(Cp1250ToUtf8(engineText)); }

// Writes an A4 PDF through a temporary file that replaces the target only when
// complete; paint draws page n (1-based) of pageCount.
void WritePdfFile(const std::string& path, const QString& title, int pageCount,
                  const std::function<void(int page, QPainter& painter)>& paint) {
    const std::filesystem::path native = NativePath(path);
    // QSaveFile writes to a temporary file and renames it only on commit. A FileError thrown
    // before commit therefore leaves any existing file at the target untouched.
    QSaveFile file(QString::fromStdU16String(native.u16string()));
    if (!file.open(QIODevice::WriteOnly)) throw FileError("Cannot create file \"" + path + "\"");
    {
        QPdfWriter writer(&file);
        // Zero margins put page coordinate 0,0 at the paper's corner, so callers place their own
        // margins, as SaveTextPagesAsPdf does with kMargin.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer.setResolution(kPdfResolution);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Zeznik 2016"));
        QPainter painter;
        if (!painter.begin(&writer)) throw FileError("Cannot write file \"" + path + "\"");
        // A pattern without pages still gives a file: one empty sheet.
        for (int page = 1; page <= pageCount; ++page) {
            // The painter's begin already opened the first page, so newPage is called only from
            // the second page on.
            if (page > 1 && !writer.newPage()) throw FileError("Cannot write file \"" + path + "\"");
            paint(page, painter);
        }
        // Ending the painter finishes the document into the file. It must come before commit, or
        // the committed file would be cut short.
        painter.end();
    }
    if (!file.commit()) throw FileError("Cannot write file \"" + path + "\"");
}

// Asks the manager for its page count before any page is selected, then selects each page in turn
// before composing it. Composition therefore depends on the manager's current page.
void WritePdf(const TParser& parser, TPrintManage& manager, const std::string& path, std::string_view title) {
    WritePdfFile(path, ToQString(title), manager.PageCount(), [&](int page, QPainter& painter) {
        manager.SelectPage(page);
        manager.ComposePrintPage(parser, painter);
    });
}

}  // namespace

// A slash in a caption would be read as a folder separator. For example, "VAT-7/K" becomes
// "VAT-7-K.pdf".
std::string PdfFileName(std::string_view caption) { return ReplaceAll(caption, "/", "-") + ".pdf"; }

// Returns bare file names (without the folder) of the tabs' PDFs that already exist, in the same
// last-to-first order that SaveFormsAsPdf writes them. Tabs sharing a caption give one entry. A
// failing status check yields a status that does not exist, so such a name is left out.
std::vector<std::string> ExistingPdfFiles(const std::vector<PrintTab>& tabs, std::string_view folder) {
    const std::string prefix = FolderPrefix(folder);
    std::vector<std::string> existing;
    for (auto tab = tabs.rbegin(); tab != tabs.rend(); ++tab) {
        const std::string name = PdfFileName(tab->caption);
        std::error_code error;
        // A folder of that name is no file to replace: writing there fails on its own.
        const std::filesystem::file_status status = std::filesystem::status(NativePath(prefix + name), error);
        if (std::filesystem::exists(status) && !std::filesystem::is_directory(status) &&
            std::find(existing.begin(), existing.end(), name) == existing.end())
            existing.push_back(name);
    }
    return existing;
}

// Writes one PDF per tab, last tab first, and returns the full paths in writing order. Two tabs
// with the same caption write the same file, and the earlier tab in the list is written last and
// stays. A FileError stops the loop, and files already written remain.
std::vector<std::string> SaveFormsAsPdf(const TParser& parser, const std::vector<PrintTab>& tabs,
                                        std::string_view folder, const PrintScreen& screen,
                                        const platform::UserSettings& settings) {
    const std::string prefix = FolderPrefix(folder);
    std::vector<std::string> written;
    for (auto tab = tabs.rbegin(); tab != tabs.rend(); ++tab) {
        // A fresh manager for each tab, so that pages found for one pattern never carry into the
        // next.
        TPrintManage manager(screen, settings);
        // The manager gets no archive (nullptr) when the parser holds no patterns.
        manager.SetPatternsArchive(parser.Patterns() ? &*parser.Patterns() : nullptr);
        manager.FindPages(parser.ProgramFolder() + "Wzorce/" + tab->pattern);
        const std::string path = prefix + PdfFileName(tab->caption);
        WritePdf(parser, manager, path, tab->caption);
        written.push_back(path);
    }
    return written;
}

// Here the title and the rows are read as UTF-8, unlike WritePdf, which converts engine text from
// code page 1250.
void SaveTextPagesAsPdf(const std::string& path, const std::string& title, const std::vector<TextRow>& rows) {
    // Geometry in millimetres on A4, turned into device pixels when painting.
    constexpr double kMargin = 20, kWidth = 210, kHeight = 297, kLabelShare = 0.35;
    const double dotsPerMm = kPdfResolution / 25.4;
    // Truncates toward zero. For example, mm(3) = 141 because 3 × 47.24 ≈ 141.7.
    const auto mm = [&](double value) { return static_cast<int>(value * dotsPerMm); };
    const QString qtitle = QString::fromStdString(title);
    QFont titleFont(QStringLiteral("Liberation Sans"));
    titleFont.setPointSizeF(14);
    titleFont.setBold(true);
    QFont labelFont(QStringLiteral("Liberation Sans"));
    labelFont.setPointSizeF(9);
    labelFont.setBold(true);
    QFont valueFont(QStringLiteral("Liberation Sans"));
    valueFont.setPointSizeF(9);

    // The rows are laid out once to know the pages, then painted page by page.
    struct Placed {
        std::size_t row;
        int page;
        int top;
        int height;
    };
    std::vector<Placed> placed;
    {
        // The probe writes into a memory buffer only, so that font metrics are measured at the
        // same resolution as the real file without touching the disk.
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        QPdfWriter probe(&sink);
        probe.setResolution(kPdfResolution);
        const QFontMetrics metrics(valueFont, &probe);
        // The text area is 210 − 2 × 20 = 170 mm wide. The label column gets 35% of it, 59.5 mm ≈
        // 2811 px, minus a 3 mm gap (141 px), giving 2670 px. The value column gets 110.5 mm ≈
        // 5220 px.
        const int labelWidth = mm((kWidth - 2 * kMargin) * kLabelShare) - mm(3);
        const int valueWidth = mm((kWidth - 2 * kMargin) * (1 - kLabelShare));
        int page = 1;
        // Rows start 15 mm below the top margin, at 35 mm, which leaves room for the 10 mm title
        // band drawn at 20 mm on every page.
        int top = mm(kMargin + 15);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // A height of 1 << 24 makes the box effectively unbounded, so only the width limits
            // wrapping. Labels wrap at words; values may break anywhere, so a long unbroken number
            // still fits its column.
            const QRect label = metrics.boundingRect(QRect(0, 0, labelWidth, 1 << 24), Qt::TextWordWrap,
                                                     QString::fromStdString(rows[i].label));
            const QRect value = metrics.boundingRect(QRect(0, 0, valueWidth, 1 << 24), Qt::TextWrapAnywhere,
                                                     QString::fromStdString(rows[i].value));
            // A row is as tall as its taller cell, plus a 2 mm gap to the next row.
            const int height = std::max(label.height(), value.height()) + mm(2);
            // Moves to a new page when the row would cross the bottom margin at 277 mm, but not
            // when the row already starts at the top. A row taller than a page therefore stays
            // where it is instead of pushing on to page after page.
            if (top + height > mm(kHeight - kMargin) && top > mm(kMargin + 15)) {
                ++page;
                top = mm(kMargin + 15);
            }
            placed.push_back({i, page, top, height});
            top += height;
        }
    }
    // With no rows, one page is still written, carrying only the title.
    const int pageCount = placed.empty() ? 1 : placed.back().page;
    WritePdfFile(path, qtitle, pageCount, [&](int page, QPainter& painter) {
        painter.setPen(Qt::black);
        painter.setFont(titleFont);
        painter.drawText(QRect(mm(kMargin), mm(kMargin), mm(kWidth - 2 * kMargin), mm(10)),
                         Qt::AlignLeft | Qt::AlignVCenter, qtitle);
        const int labelLeft = mm(kMargin);
        const int valueLeft = mm(kMargin + (kWidth - 2 * kMargin) * kLabelShare);
        for (const Placed& p : placed) {
            // Each page scans the whole placed list and paints only its own rows, which keep the
            // tops computed in the layout pass.
            if (p.page != page) continue;
            painter.setFont(labelFont);
            painter.drawText(QRect(labelLeft, p.top, valueLeft - labelLeft - mm(3), p.height), Qt::TextWordWrap,
                             QString::fromStdString(rows[p.row].label));
            painter.setFont(valueFont);
            painter.drawText(QRect(valueLeft, p.top, mm(kWidth - kMargin) - valueLeft, p.height), Qt::TextWrapAnywhere,
                             QString::fromStdString(rows[p.row].value));
        }
    });
}

}  // namespace zeznik::printing
