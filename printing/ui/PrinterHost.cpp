// Printing with Qt's print dialogs and printer.
#include "PrinterHost.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrintDialog>

#include "CodePage.h"
#include "Folders.h"
#include "PrintFrame.h"
#include "Settings.h"
#include "WaitCursor.h"

namespace zeznik::printing::ui {

PrinterHost::PrinterHost(QWidget* window) : window_(window), printer_(std::make_unique<QPrinter>()) {
    printer_->setPageSize(QPageSize(QPageSize::A4));
}

void PrinterHost::PrintToFile(const QString& pdfPath) {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(pdfPath);
    dialogs_ = false;
}

std::optional<PrintChoice> PrinterHost::AskPages(int pageCount) {
    if (!dialogs_) return PrintChoice{};
    QPrintDialog dialog(printer_.get(), window_);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
    dialog.setMinMax(1, std::max(pageCount, 1));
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
    QPrintDialog dialog(printer_.get(), window_);
    dialog.setWindowTitle(QStringLiteral("Ustawienia wydruku"));
    return dialog.exec() == QDialog::Accepted;
}

void PrintAllForms(const TParser& parser, const std::vector<PrintTab>& tabs, PrinterHost& host) {
    const SystemScreen screen;
    printing::PrintAllForms(parser, tabs, host, screen, platform::UserSettings::ForKey(kPrintSettingsKey));
}

std::vector<std::string> SaveFormsAsPdfWithDialog(QWidget* window, const TParser& parser,
                                                  const std::vector<PrintTab>& tabs) {
    const QString folder = QString::fromStdU16String(platform::DocumentsFolder().u16string());
    const QString chosen = QFileDialog::getSaveFileName(window, QStringLiteral("Zapisz jako PDF"),
                                                        QDir(folder).filePath(QStringLiteral("wskaż katalog docelowy")),
                                                        QStringLiteral("Pliki PDF (*.pdf)"));
    if (chosen.isEmpty()) return {};
    const platform::WaitCursor hourglass;
    const SystemScreen screen;
    const std::string target =
        Utf8ToCp1250(QDir::fromNativeSeparators(QFileInfo(chosen).absolutePath()).toStdString()) + "/";
    return printing::SaveFormsAsPdf(parser, tabs, target, screen, platform::UserSettings::ForKey(kPrintSettingsKey));
}

}  // namespace zeznik::printing::ui
