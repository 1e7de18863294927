// Saving the print tabs as PDF files, composed exactly as for the printer.
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <filesystem>

#include "Biblioteka.h"
#include "CodePage.h"
#include "Errors.h"
#include "PrintManager.h"
#include "TextFile.h"

namespace zeznik::printing {

namespace {

constexpr int kPdfResolution = 1200;

std::string FolderPrefix(std::string_view folder) {
    std::string prefix(folder);
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    return prefix;
}

QString ToQString(std::string_view engineText) { return QString::fromStdString(Cp1250ToUtf8(engineText)); }

void WritePdf(const TParser& parser, TPrintManage& manager, const std::string& path, std::string_view title) {
    const std::filesystem::path native = NativePath(path);
    QSaveFile file(QString::fromStdU16String(native.u16string()));
    if (!file.open(QIODevice::WriteOnly)) throw FileError("Cannot create file \"" + path + "\"");
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer.setResolution(kPdfResolution);
        writer.setTitle(ToQString(title));
        writer.setCreator(QStringLiteral("Zeznik 2016"));
        QPainter painter;
        if (!painter.begin(&writer)) throw FileError("Cannot write file \"" + path + "\"");
        // A pattern without pages still gives a file: one empty sheet.
        for (int page = 1; page <= manager.PageCount(); ++page) {
            if (page > 1 && !writer.newPage()) throw FileError("Cannot write file \"" + path + "\"");
            manager.SelectPage(page);
            manager.ComposePrintPage(parser, painter);
        }
        painter.end();
    }
    if (!file.commit()) throw FileError("Cannot write file \"" + path + "\"");
}

}  // namespace

std::string PdfFileName(std::string_view caption) { return ReplaceAll(caption, "/", "-") + ".pdf"; }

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

std::vector<std::string> SaveFormsAsPdf(const TParser& parser, const std::vector<PrintTab>& tabs,
                                        std::string_view folder, const PrintScreen& screen,
                                        const platform::UserSettings& settings) {
    const std::string prefix = FolderPrefix(folder);
    std::vector<std::string> written;
    for (auto tab = tabs.rbegin(); tab != tabs.rend(); ++tab) {
        TPrintManage manager(screen, settings);
        manager.SetPatternsArchive(parser.Patterns() ? &*parser.Patterns() : nullptr);
        manager.FindPages(parser.ProgramFolder() + "Wzorce/" + tab->pattern);
        const std::string path = prefix + PdfFileName(tab->caption);
        WritePdf(parser, manager, path, tab->caption);
        written.push_back(path);
    }
    return written;
}

}  // namespace zeznik::printing
