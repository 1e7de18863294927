// The printer side of printing with Qt: the print dialog (pages, range, selection),
// the printer set-up dialog, and the printer itself. Tests and batch runs may point
// the printer at a PDF file and answer without dialogs.
#pragma once

#include <QPrinter>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "PrintManager.h"

class QWidget;

namespace zeznik::printing::ui {

class PrinterHost final : public PrintHost {
public:
    explicit PrinterHost(QWidget* window);
    // The window the dialogs belong to.
    void SetWindow(QWidget* window) { window_ = window; }
    // Prints into a PDF file and answers every dialog with "all pages" (no dialogs).
    void PrintToFile(const QString& pdfPath);

    std::optional<PrintChoice> AskPages(int pageCount) override;
    QPagedPaintDevice& Printer() override { return *printer_; }
    bool SetUpPrinter() override;

private:
    QWidget* window_;
    std::unique_ptr<QPrinter> printer_;
    bool dialogs_ = true;
};

// "Drukuj zeznanie": the printer set-up, then every tab's pattern in full, from the
// last tab to the first, each its own print job.
void PrintAllForms(const TParser& parser, const std::vector<PrintTab>& tabs, PrinterHost& host);

// "Zapisz jako PDF": the save dialog for the destination folder, then one PDF per
// tab with the hourglass; the written file names, nothing when cancelled.
std::vector<std::string> SaveFormsAsPdfWithDialog(QWidget* window, const TParser& parser,
                                                  const std::vector<PrintTab>& tabs);

}  // namespace zeznik::printing::ui
