// Composing a page for the screen, the printer and the preview kit; printing.
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "printing/core/PrintManager.h"
#include "printing/core/WmfPlayer.h"

namespace zeznik::printing {

namespace {

// The printable area the forms are stretched to, and where it lies, in millimetres.
constexpr double kAreaWidthMm = 181;
constexpr double kAreaHeightMm = 267;
constexpr double kAreaLeftMm = 13;
constexpr double kAreaTopMm = 10;
constexpr int kMaxPreviewSide = 16384;
// A preview never takes more than this many pixels (160 MB), whatever the zoom and
// the background's header ask for; larger requests are drawn at a smaller zoom.
constexpr double kMaxPreviewPixels = 40e6;

int RoundedSide(double value) {
    const long double rounded = std::nearbyint(static_cast<long double>(value));  // halves to even
    return static_cast<int>(std::clamp<long double>(rounded, 1, kMaxPreviewSide));
}

double BoundedZoom(double width, double height, double zoom) {
    if (!(zoom > 0) || !std::isfinite(zoom)) return 1;
    const double pixels = width * zoom * height * zoom;
    return pixels > kMaxPreviewPixels ? zoom * std::sqrt(kMaxPreviewPixels / pixels) : zoom;
}

// One print job on the host's printer: each page added goes onto a sheet of its
// own, or with the alternative method (a kit given) onto a page of the kit, which
// goes to the printer when the job finishes. The printer is taken at the first
// page, so a job that gets no page prints nothing; the painter ends with the job
// also when printing fails.
class PrintJob {
public:
    // host and kit (nullptr: print directly) outlive the job.
    PrintJob(PrintHost& host, PreviewKit* kit) : host_(host), kit_(kit) {}
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Composes the manager's current page as the job's next page.
    void AddPage(const TParser& parser, TPrintManage& manager) {
        if (printer_ == nullptr) {
            printer_ = &host_.Printer();
            if (kit_ != nullptr) {
                kit_->ClearPages();
                kit_->SetDevice(*printer_);
            } else if (!painter_.begin(printer_)) {
                throw PrintError("The printer did not start the print job");
            }
        } else if (kit_ != nullptr) {
            kit_->AddPage();
        } else if (!printer_->newPage()) {
            throw PrintError("The printer did not start a new sheet");
        }
        if (kit_ != nullptr) {
            manager.ComposePrintPage(parser, *kit_);
        } else {
            manager.ComposePrintPage(parser, painter_);
        }
    }

    void Finish() {
        if (printer_ == nullptr) return;
        if (kit_ != nullptr) {
            kit_->PrintAll(*printer_);
        } else if (!painter_.end()) {
            throw PrintError("The printer did not finish the print job");
        }
    }

private:
    PrintHost& host_;
    PreviewKit* kit_;
    QPagedPaintDevice* printer_ = nullptr;
    QPainter painter_;
};

}  // namespace

void ComposedPage::Paint(QPainter& painter) const {
    if (background) PlayWmf(*background, painter, area);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    for (const TextRun& run : texts) {
        painter.setFont(run.font);
        if (run.widthScale == 1.0) {
            DrawTextRun(painter, run.origin, run.text);
            continue;
        }
        painter.save();
        painter.translate(run.origin);
        painter.scale(run.widthScale, 1.0);
        DrawTextRun(painter, QPointF(0, 0), run.text);
        painter.restore();
    }
    painter.restore();
}

QImage TPrintManage::ComposePreview(const TParser& parser, double zoom) {
    ReadCoefficients();
    const PageBackground background = LoadBackground();
    const double width = background.size.width;
    const double height = background.size.height;
    ComposedPage page;
    if (background.document) page.background = std::make_shared<const WmfDocument>(*background.document);
    page.area = QRectF(0, 0, width, height);
    page.texts = WriteFields(parser, 1, 1, screen_.DotsPerInch());

    zoom = BoundedZoom(width, height, zoom);
    QImage image(RoundedSide(width * zoom), RoundedSide(height * zoom), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(image.width() / width, image.height() / height);
    page.Paint(painter);
    return image;
}

void TPrintManage::RenderPreview(const TParser& parser, double zoom) {
    if (image_ != nullptr) *image_ = ComposePreview(parser, zoom);
}

ComposedPage TPrintManage::ComposeArea(const TParser& parser, double dpiX, double dpiY) {
    ReadCoefficients();
    PageBackground background = LoadBackground();
    const double px = dpiX / 25.4;
    const double py = dpiY / 25.4;
    const double sx = px * kAreaWidthMm / background.size.width;
    const double sy = py * kAreaHeightMm / background.size.height;
    ComposedPage page;
    if (background.document) page.background = std::make_shared<const WmfDocument>(std::move(*background.document));
    page.area = QRectF(0, 0, std::trunc(px * kAreaWidthMm), std::trunc(py * kAreaHeightMm));
    page.texts = WriteFields(parser, sx, sy, dpiY);
    return page;
}

void TPrintManage::ComposePrintPage(const TParser& parser, QPainter& painter) {
    const double dpiX = painter.device()->logicalDpiX();
    const double dpiY = painter.device()->logicalDpiY();
    const ComposedPage page = ComposeArea(parser, dpiX, dpiY);
    painter.save();
    painter.translate(std::trunc(dpiX / 25.4 * kAreaLeftMm), std::trunc(dpiY / 25.4 * kAreaTopMm));
    page.Paint(painter);
    painter.restore();
}

void TPrintManage::ComposePrintPage(const TParser& parser, PreviewKit& kit) {
    ComposedPage page = ComposeArea(parser, kit.DotsPerInchX(), kit.DotsPerInchY());
    const int mx = kit.PageWidth() * 10 / 209;
    const int my = kit.PageHeight() * 10 / 296;
    kit.Draw(std::move(page), QRectF(mx / 2, my / 2, kit.PageWidth() - 2 * mx, kit.PageHeight() - 2 * my));
}

void PreviewKit::SetDevice(const QPagedPaintDevice& device) {
    dpiX_ = device.logicalDpiX();
    dpiY_ = device.logicalDpiY();
    const QSizeF paper = device.pageLayout().fullRect(QPageLayout::Millimeter).size();
    pageWidth_ = static_cast<int>(paper.width() * dpiX_ / 25.4);
    pageHeight_ = static_cast<int>(paper.height() * dpiY_ / 25.4);
}

void PreviewKit::ClearPages() { pages_.assign(1, {}); }

void PreviewKit::AddPage() { pages_.emplace_back(); }

void PreviewKit::Draw(ComposedPage page, const QRectF& placed) { pages_.back().push_back({std::move(page), placed}); }

void PreviewKit::PrintAll(QPagedPaintDevice& device) const {
    QPainter painter;
    if (!painter.begin(&device)) throw PrintError("The printer did not start the print job");
    // Kit pages are whole sheets; the painter starts at the printable area's corner.
    const QPointF origin = device.pageLayout().paintRectPixels(device.logicalDpiX()).topLeft();
    for (std::size_t page = 0; page < pages_.size(); ++page) {
        if (page > 0 && !device.newPage()) throw PrintError("The printer did not start a new sheet");
        for (const Placed& item : pages_[page]) {
            const QRectF& natural = item.page.area;
            if (natural.isEmpty()) continue;
            painter.save();
            painter.translate(item.placed.topLeft() - origin);
            painter.scale(item.placed.width() / natural.width(), item.placed.height() / natural.height());
            item.page.Paint(painter);
            painter.restore();
        }
    }
    if (!painter.end()) throw PrintError("The printer did not finish the print job");
}

void TPrintManage::PrintPages(const TParser& parser, bool all, PrintHost& host) {
    const bool alternative = settings_.ReadInteger("AlternativePrint").value_or(0) == 1;
    // The page shown before is current again afterwards, whatever happens.
    struct Restore {
        TPrintManage& self;
        int page;
        ~Restore() { self.SelectPage(page); }
    } restore{*this, current_};

    int first = 1;
    int last = PageCount();
    if (!all) {
        const std::optional<PrintChoice> choice = host.AskPages(PageCount());
        if (!choice) return;
        if (choice->kind == PrintChoice::Kind::Selection) {
            first = last = current_;
        } else if (choice->kind == PrintChoice::Kind::Range) {
            first = std::max(choice->first, 1);
            last = std::min(choice->last, PageCount());
        }
    }
    if (first > last) return;

    PrintJob job(host, alternative ? &kit_ : nullptr);
    for (int page = first; page <= last; ++page) {
        SelectPage(page);
        job.AddPage(parser, *this);
    }
    job.Finish();
}

void PrintAllForms(const TParser& parser, const std::vector<PrintTab>& tabs, PrintHost& host, const PrintScreen& screen,
                   const platform::UserSettings& settings) {
    if (!host.SetUpPrinter()) return;
    const auto managerFor = [&](const PrintTab& tab) {
        auto manager = std::make_unique<TPrintManage>(screen, settings);
        manager->SetPatternsArchive(parser.Patterns() ? &*parser.Patterns() : nullptr);
        manager->FindPages(parser.ProgramFolder() + "Wzorce/" + tab.pattern);
        return manager;
    };
    if (!host.WritesToFile()) {
        for (auto tab = tabs.rbegin(); tab != tabs.rend(); ++tab)
            managerFor(*tab)->PrintPages(parser, true, host);
        return;
    }
    // A second job would start the file afresh: every form goes into this one. Paper comes
    // out in reverse so that the stack reads from the top; a file is read from its first
    // page, so there the forms keep the tabs' order (PIT-37 first).
    PreviewKit kit;
    const bool alternative = settings.ReadInteger("AlternativePrint").value_or(0) == 1;
    PrintJob job(host, alternative ? &kit : nullptr);
    for (const PrintTab& tab : tabs) {
        const std::unique_ptr<TPrintManage> manager = managerFor(tab);
        for (int page = 1; page <= manager->PageCount(); ++page) {
            manager->SelectPage(page);
            job.AddPage(parser, *manager);
        }
    }
    job.Finish();
}

}  // namespace zeznik::printing
