// TPrintManage: composes the pages of one print pattern (backgrounds and field
// lists) with the declaration's named values, for the preview, the printer and PDF.
#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Errors.h"
#include "engine/Parser.h"
#include "engine/PrintTab.h"
#include "platform/Settings.h"
#include "printing/core/PatternField.h"
#include "printing/core/Wmf.h"

class QPagedPaintDevice;
class QPainter;

namespace zeznik::printing {

// The user's store of the print settings (margins, scale factors, font).
inline constexpr const char* kPrintSettingsKey = "Zeznik2004";

// A failure of the printer or of a print job.
class PrintError : public EngineError {
public:
    using EngineError::EngineError;
};

// The screen as composition needs it: its resolution and the installed fonts.
class PrintScreen {
public:
    virtual ~PrintScreen() = default;
    virtual double DotsPerInch() const = 0;  // horizontal pixels per inch
    // The installed font families; may throw when the list cannot be read.
    virtual std::vector<QString> FontFamilies() const = 0;
};

// The primary screen of the running QGuiApplication and its font database.
class SystemScreen final : public PrintScreen {
public:
    double DotsPerInch() const override;
    std::vector<QString> FontFamilies() const override;
};

// What the print dialog answered.
struct PrintChoice {
    enum class Kind { All, Selection, Range };
    Kind kind = Kind::All;
    int first = 1;  // Range only: pages as entered, 1-based
    int last = 1;
};

// The window side of printing: the print dialog and the printer.
class PrintHost {
public:
    virtual ~PrintHost() = default;
    // The print dialog with page range and selection enabled for pages 1 to
    // pageCount; std::nullopt when the user cancelled.
    virtual std::optional<PrintChoice> AskPages(int pageCount) = 0;
    // The current printer; a print job runs from QPainter::begin to QPainter::end on it.
    virtual QPagedPaintDevice& Printer() = 0;
    // The printer set-up dialog; false when the user cancelled.
    virtual bool SetUpPrinter() = 0;
    // True when the printer writes into one file, which every new print job would
    // start afresh: then the forms printed together go into one job.
    virtual bool WritesToFile() const { return false; }
};

// One piece of field text as composed: its font, where its baseline starts, its text.
struct TextRun {
    QFont font;
    QPointF origin;
    QString text;
    // Below 1 the run is drawn narrower by this factor (its height stays): a text too
    // long for its place on the form.
    double widthScale = 1.0;
};

// A composed page: the background stretched over the area, then the field texts,
// in the coordinates of the target it was composed for. Painting it is separate
// from composing it, so that a page can be composed first and printed later.
struct ComposedPage {
    std::shared_ptr<const WmfDocument> background;  // none: no background
    QRectF area;
    std::vector<TextRun> texts;
    void Paint(QPainter& painter) const;
};

// The page list of the alternative print method: pages are composed first as
// pictures, then printed in one go. Its pixel unit is the printer's pixel.
class PreviewKit {
public:
    // Takes the paper size and resolution of the device the pages will go to.
    void SetDevice(const QPagedPaintDevice& device);
    // Leaves one empty page, which becomes the current one.
    void ClearPages();
    void AddPage();
    int PageWidth() const { return pageWidth_; }
    int PageHeight() const { return pageHeight_; }
    double DotsPerInchX() const { return dpiX_; }
    double DotsPerInchY() const { return dpiY_; }
    std::size_t PageCount() const { return pages_.size(); }
    // Draws the composed page on the current page, its area scaled into placed.
    void Draw(ComposedPage page, const QRectF& placed);
    // One print job with every page; PrintError when the device refuses.
    void PrintAll(QPagedPaintDevice& device) const;

private:
    struct Placed {
        ComposedPage page;
        QRectF placed;
    };
    std::vector<std::vector<Placed>> pages_{1};
    int pageWidth_ = 0;
    int pageHeight_ = 0;
    double dpiX_ = 600;
    double dpiY_ = 600;
};

// The decoded background of a page and its size as loaded.
struct PageBackground {
    std::optional<WmfDocument> document;  // none: the page has no (readable) background
    WmfSize size;
};

class TPrintManage {
public:
    // Both coefficients start as the screen's pixels per inch / 96. The screen must
    // outlive the manager; the settings hold Coeff_X, Coeff_Y and AlternativePrint.
    TPrintManage(const PrintScreen& screen, platform::UserSettings settings);
    TPrintManage(const TPrintManage&) = delete;
    TPrintManage& operator=(const TPrintManage&) = delete;

    // The parser's in-memory patterns archive, or nullptr when there is none; not owned.
    void SetPatternsArchive(const std::string* archive) { archive_ = archive; }

    // Finds the pattern's pages, makes page 1 current, loads its fields and renders
    // it into the image (not owned; it must outlive the manager's renders).
    void LoadPattern(std::string basePath, QImage* image, double zoom, const TParser& parser);
    // Finds the pages and makes page 1 current with its fields, without rendering.
    void FindPages(std::string basePath);
    // Moves one page forward or back, renders it, and tells whether a next page exists.
    bool ShowAdjacentPage(const TParser& parser, bool forward, double zoom);
    // Composes the current page afresh into the image at the zoom.
    void RenderPreview(const TParser& parser, double zoom);
    // The current page at the zoom as a new image (what RenderPreview puts in the image).
    QImage ComposePreview(const TParser& parser, double zoom);
    // Prints all pages, or asks the host which; one print job. The page current
    // before is current again afterwards, also when printing fails.
    void PrintPages(const TParser& parser, bool all, PrintHost& host);
    // Composes the current page on a printer-like device: the 181 x 267 mm area at
    // 13 mm from the left and 10 mm from the top of the painter's origin.
    void ComposePrintPage(const TParser& parser, QPainter& painter);
    // Composes the current page onto the kit's current page.
    void ComposePrintPage(const TParser& parser, PreviewKit& kit);
    void LoadPageFields();
    // Makes the page (1-based) current and loads its fields, without rendering.
    void SelectPage(int page);
    // The bytes of one pattern file: from the archive when there is one (by file
    // name, exactly), else from the disk; std::nullopt when absent.
    std::optional<std::string> OpenPatternFile(std::string_view path) const;
    std::string FieldText(const TParser& parser, std::string_view name, int kind) const;
    QString PrintFontName() const;
    // Re-reads Coeff_X and Coeff_Y from the settings (defaults: pixels per inch / 96).
    void ReadCoefficients();

    const std::vector<std::string>& Pages() const { return pages_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    int CurrentPage() const { return current_; }
    // The current page's base path; empty when the pattern has no pages.
    std::string CurrentBasePath() const;
    bool PreviousPossible() const { return previousPossible_; }
    bool NextPossible() const { return nextPossible_; }
    const std::vector<PatternField>& Fields() const { return fields_; }
    float CoeffX() const { return coeffX_; }
    float CoeffY() const { return coeffY_; }
    PreviewKit& Kit() { return kit_; }
    // The current page's background, decoded, with its size at the screen's resolution.
    PageBackground LoadBackground() const;

private:
    // The field texts of the current page for scale factors sx, sy and a font resolution.
    std::vector<TextRun> WriteFields(const TParser& parser, double sx, double sy, double fontDpi) const;
    // Composes the page's area at the printer resolution, origin at the area's corner.
    ComposedPage ComposeArea(const TParser& parser, double dpiX, double dpiY);

    const PrintScreen& screen_;
    platform::UserSettings settings_;
    const std::string* archive_ = nullptr;
    std::vector<std::string> pages_;
    int current_ = 1;
    std::vector<PatternField> fields_;
    QImage* image_ = nullptr;
    bool previousPossible_ = false;
    bool nextPossible_ = false;
    float coeffX_ = 1;
    float coeffY_ = 1;
    PreviewKit kit_;
};

// Writes one PDF per tab into the folder (engine path), from the last tab to the
// first: "<caption with / as ->.pdf", replacing a file of that name (the window asks
// first, see ExistingPdfFiles). Each file holds every page of the tab's pattern on
// A4, laid out as for the printer. Each file is written to a temporary file and
// renamed when complete; FileError when one cannot be written (no half-written
// file is left). Returns the paths written.
std::vector<std::string> SaveFormsAsPdf(const TParser& parser, const std::vector<PrintTab>& tabs,
                                        std::string_view folder, const PrintScreen& screen,
                                        const platform::UserSettings& settings);

// The names of the tabs' PDF files that SaveFormsAsPdf would replace in the folder
// (engine path), in the order it writes them, each once.
std::vector<std::string> ExistingPdfFiles(const std::vector<PrintTab>& tabs, std::string_view folder);

// Prints every tab's pattern in full, from the last tab to the first, after the
// printer set-up dialog (nothing when it is cancelled). Each form is its own print
// job, so that on a printer every form starts on a sheet of its own; when the
// printer writes to a file, all forms go into one job, in tab order (the first form
// first), so that the file holds them all and reads from the top.
void PrintAllForms(const TParser& parser, const std::vector<PrintTab>& tabs, PrintHost& host, const PrintScreen& screen,
                   const platform::UserSettings& settings);

// One labelled line of a text document (UTF-8).
struct TextRow {
    std::string label;
    std::string value;
};

// Writes a text document as an A4 PDF: the title, then each row with its label in a
// left column and its value wrapped beside it, onto as many pages as needed. Written
// like SaveFormsAsPdf (complete or not at all); FileError when it cannot be.
void SaveTextPagesAsPdf(const std::string& path, const std::string& title, const std::vector<TextRow>& rows);

// The file name of a tab's PDF: the caption with every "/" replaced by "-", then ".pdf".
std::string PdfFileName(std::string_view caption);

}  // namespace zeznik::printing
