// Polish texts of the default error report.
#include "pages/ui/ErrorReport.h"

#include <QRegularExpression>

#include "engine/Errors.h"
#include "pages/ui/QtBridge.h"

namespace zeznik::pages::ui {

namespace {

// The file a file error names between double quotes, or empty.
QString QuotedName(const QString& technical) {
    // Captures the text between the first pair of double quotes: Cannot open "a.txt" gives a.txt.
    // Text without quotes gives an empty string.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\"([^\"]*)\"")).match(technical);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString FileErrorText(const QString& technical) {
    const QString name = QuotedName(technical);
    // With a name, the result reads "pliku „a.txt”". Without one, it is just "pliku".
    const QString file = name.isEmpty() ? QStringLiteral("pliku") : QStringLiteral("pliku „%1”").arg(name);
    // Only the English prefix decides between reading and writing. These three prefixes mean a
    // failed read, and every other file error is reported as a failed write.
    if (technical.startsWith(QLatin1String("Cannot open")) || technical.startsWith(QLatin1String("Cannot read")) ||
        technical.startsWith(QLatin1String("Stream read error"))) {
        return QStringLiteral(
                   "Nie można odczytać %1. Plik nie istnieje albo jest uszkodzony. Jeśli to plik "
                   "programu, zainstaluj program ponownie.")
            .arg(file);
    }
    return QStringLiteral(
               "Nie można zapisać %1. Sprawdź, czy w folderze jest miejsce i czy masz prawo do "
               "zapisu, a potem spróbuj ponownie albo wybierz inny folder.")
        .arg(file);
}

}  // namespace

QString ErrorReportText(const std::exception& error) {
    const QString technical = ToQt(error.what());
    // A file error names its file already; the others keep the technical detail.
    if (dynamic_cast<const FileError*>(&error)) return FileErrorText(technical);
    QString text;
    // The checks run in order. An exception of none of these kinds, including a plain
    // std::exception, gets the generic sentence.
    if (dynamic_cast<const ConversionError*>(&error)) {
        text = QStringLiteral("Wartość nie jest poprawną liczbą.");
    } else if (dynamic_cast<const DivisionError*>(&error) || dynamic_cast<const InvalidOperationError*>(&error) ||
               dynamic_cast<const EvaluationError*>(&error) || dynamic_cast<const IndexError*>(&error)) {
        text = QStringLiteral("Obliczenie w skryptach programu nie powiodło się.");
    } else {
        text = QStringLiteral("Wystąpił nieoczekiwany błąd.");
    }
    // The result is the sentence, a line break, and the technical text in parentheses, for example
    // "Wartość nie jest poprawną liczbą.\n(" followed by what() and ")".
    return text + QStringLiteral("\n(") + technical + QLatin1Char(')');
}

}  // namespace zeznik::pages::ui
