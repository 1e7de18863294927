// Printing with Qt's print dialogs and printer.
#include "printing/ui/PrinterHost.h"

#include <QApplication>
#include <QPrintDialog>

#include "printing/ui/PrintFrame.h"

namespace zeznik::printing::ui {

// At the printer's own resolution: composed at screen resolution, text sizes and
// positions would be rounded to whole screen pixels.
PrinterHost::PrinterHost(QWidget* window) : window_(window) {}

QPrinter& PrinterHost::Made() const {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setPageSize(QPageSize(QPageSize::A4));
    }
    return *printer_;
}

QWidget* PrinterHost::Parent() const { return window_ ? window_ : QApplication::activeWindow(); }

void PrinterHost::PrintToFile(const QString& pdfPath) {
    Made().setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(pdfPath);
    dialogs_ = false;
}

std::optional<PrintChoice> PrinterHost::AskPages(int pageCount) {
    if (!dialogs_) return PrintChoice{};
    const int last = std::max(pageCount, 1);
    // The range fields start on the whole form (the dialog shows the printer's
    // range, which would otherwise be 0 to 0 or the last form's choice).
    Made().setPrintRange(QPrinter::AllPages);
    printer_->setFromTo(1, last);
    QPrintDialog dialog(printer_.get(), Parent());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
    dialog.setMinMax(1, last);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    PrintChoice choice;
    switch (dialog.printRange()) {
        case QAbstractPrintDialog::Selection:
            choice.kind = PrintChoice::Kind::Selection;
            break;
        case QAbstractPrintDialog::PageRange:
            choice.kind = PrintChoice::Kind::Range;
            choice.first = dialog.fromPage();
            choice.last = dialog.toPage();
            break;
        default:
            choice.kind = PrintChoice::Kind::All;
            break;
    }
    return choice;
}

bool PrinterHost::SetUpPrinter() {
    if (!dialogs_) return true;
    // Every form is printed in full: a range chosen for one form does not show here.
    Made().setPrintRange(QPrinter::AllPages);
    QPrintDialog dialog(printer_.get(), Parent());
    dialog.setWindowTitle(QStringLiteral("Ustawienia wydruku"));
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace zeznik::printing::ui
