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

namespace {

// The question before PDF files are replaced: the folder (engine path) and the
// names of the files there; engine text.
std::string ReplaceQuestion(const std::string& folder, const std::vector<std::string>& names) {
    const QString where = QDir::toNativeSeparators(QDir::cleanPath(QString::fromStdString(Cp1250ToUtf8(folder))));
    QString text;
    if (names.size() == 1) {
        text = QStringLiteral("W katalogu %1 jest już plik %2.\nCzy chcesz go zastąpić?")
                   .arg(where, QString::fromStdString(Cp1250ToUtf8(names.front())));
    } else {
        text = QStringLiteral("W katalogu %1 są już pliki:\n").arg(where);
        for (const std::string& name : names)
            text += QString::fromStdString(Cp1250ToUtf8(name)) + '\n';
        text += QStringLiteral("Czy chcesz je zastąpić?");
    }
    return Utf8ToCp1250(text.toStdString());
}

}  // namespace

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
    QPrintDialog dialog(printer_.get(), window_);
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
    QPrintDialog dialog(printer_.get(), window_);
    dialog.setWindowTitle(QStringLiteral("Ustawienia wydruku"));
    return dialog.exec() == QDialog::Accepted;
}

void PrintAllForms(const TParser& parser, const std::vector<PrintTab>& tabs, PrinterHost& host) {
    const SystemScreen screen;
    printing::PrintAllForms(parser, tabs, host, screen, platform::UserSettings::ForKey(kPrintSettingsKey));
}

std::vector<std::string> SaveFormsAsPdfInto(const std::string& folder, const TParser& parser,
                                            const std::vector<PrintTab>& tabs, const AskYesNo& ask) {
    // Somebody else's return may lie there under the same name: nothing is replaced
    // unasked. The question comes before the hourglass.
    const std::vector<std::string> existing = ExistingPdfFiles(tabs, folder);
    if (!existing.empty() && !ask(Utf8ToCp1250("Uwaga"), ReplaceQuestion(folder, existing))) return {};
    const platform::WaitCursor hourglass;
    const SystemScreen screen;
    return printing::SaveFormsAsPdf(parser, tabs, folder, screen, platform::UserSettings::ForKey(kPrintSettingsKey));
}

std::vector<std::string> SaveFormsAsPdfWithDialog(QWidget* window, const TParser& parser,
                                                  const std::vector<PrintTab>& tabs, const AskYesNo& ask) {
    const QString folder = QString::fromStdU16String(platform::DocumentsFolder().u16string());
    // Only the chosen folder is used, so Qt's own question about the chosen name is
    // left out: the files that would be replaced are named by our own question.
    const QString chosen = QFileDialog::getSaveFileName(
        window, QStringLiteral("Zapisz jako PDF"), QDir(folder).filePath(QStringLiteral("wskaż katalog docelowy")),
        QStringLiteral("Pliki PDF (*.pdf)"), nullptr, QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty()) return {};
    const std::string target =
        Utf8ToCp1250(QDir::fromNativeSeparators(QFileInfo(chosen).absolutePath()).toStdString()) + "/";
    return SaveFormsAsPdfInto(target, parser, tabs, ask);
}

}  // namespace zeznik::printing::ui
