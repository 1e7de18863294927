// The printer side of printing with Qt: the print dialog (pages, range, selection),
// the printer set-up dialog, and the printer itself. Tests and batch runs may point
// the printer at a PDF file and answer without dialogs.
#pragma once

#include <QPrinter>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

    // The print dialog, its page range set to 1 to pageCount.
    std::optional<PrintChoice> AskPages(int pageCount) override;
    QPagedPaintDevice& Printer() override { return Made(); }
    bool SetUpPrinter() override;
    bool WritesToFile() const override { return printer_ && !printer_->outputFileName().isEmpty(); }
    // The printer itself (it prints at its own resolution).
    const QPrinter& Device() const { return Made(); }

private:
    // The printer is made when first used: making it asks the print system for its
    // printers, which start-up has no need to wait for.
    QPrinter& Made() const;

    QWidget* window_;
    mutable std::unique_ptr<QPrinter> printer_;
    bool dialogs_ = true;
};

// "Drukuj zeznanie": the printer set-up, then every tab's pattern in full, from the
// last tab to the first (see printing::PrintAllForms for the print jobs).
void PrintAllForms(const TParser& parser, const std::vector<PrintTab>& tabs, PrinterHost& host);

// A question to the user in the program's message window (caption and text in
// engine text); true when answered yes.
using AskYesNo = std::function<bool(std::string_view caption, std::string_view text)>;

// "Zapisz jako PDF" into a folder (engine path): when files of the forms' names are
// there, the question naming them first (no: nothing is written); then one PDF per
// tab with the hourglass. The written paths, nothing when declined.
std::vector<std::string> SaveFormsAsPdfInto(const std::string& folder, const TParser& parser,
                                            const std::vector<PrintTab>& tabs, const AskYesNo& ask);

// "Zapisz jako PDF": the save dialog for the destination folder, then as
// SaveFormsAsPdfInto; nothing when cancelled.
std::vector<std::string> SaveFormsAsPdfWithDialog(QWidget* window, const TParser& parser,
                                                  const std::vector<PrintTab>& tabs, const AskYesNo& ask);

}  // namespace zeznik::printing::ui
