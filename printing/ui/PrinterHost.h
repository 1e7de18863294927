// The printer side of printing with Qt: the print dialog (pages, range, selection),
// the printer set-up dialog, and the printer itself. Tests and batch runs may point
// the printer at a PDF file and answer without dialogs.
#pragma once

#include <QPrinter>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "printing/core/PrintManager.h"

class QWidget;

namespace zeznik::printing::ui {

class PrinterHost final : public PrintHost {
public:
    // window: the window the dialogs belong to; the active window when none.
    explicit PrinterHost(QWidget* window = nullptr);
    // Prints into a PDF file and answers every dialog with "all pages" (no dialogs).
    void PrintToFile(const QString& pdfPath);

    // The print dialog, its page range set to 1 to pageCount.
    std::optional<PrintChoice> AskPages(int pageCount) override;
    QPagedPaintDevice& Printer() override { return Made(); }
    bool SetUpPrinter() override;
    bool WritesToFile() const override { return printer_ && !printer_->outputFileName().isEmpty(); }
    // The printer itself (it prints at its own resolution).
    const QPrinter& Device() const { return Made(); }

private:
    QWidget* Parent() const;
    // The printer is made when first used: making it asks the print system for its
    // printers, which start-up has no need to wait for.
    QPrinter& Made() const;

    QWidget* window_;
    mutable std::unique_ptr<QPrinter> printer_;
    bool dialogs_ = true;
};

}  // namespace zeznik::printing::ui
