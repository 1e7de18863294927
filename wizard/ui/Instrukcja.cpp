// TForm19: the instructions after a hand-off.
#include "wizard/ui/Instrukcja.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QShowEvent>
#include <QTextEdit>

#include "engine/CodePage.h"
#include "engine/Parser.h"
#include "engine/TextFile.h"
#include "pages/ui/Pictures.h"
#include "pages/ui/RtfDocument.h"
#include "platform/PictureResources.h"
#include "platform/Shell.h"
#include "wizard/ui/Wiadomosc.h"

namespace zeznik::wizard::ui {

// The saved setting wins over the installer's default place, so an installation elsewhere can be
// named. On Windows the default is under the ProgramFiles folder, with a fixed fallback when that
// variable is unset.
QString DesktopApplicationPath() {
    const QSettings settings(QStringLiteral("Zeznik2016"), QStringLiteral("Zeznik2016"));
    const QString configured = settings.value(QStringLiteral("EDeklaracjeProgram")).toString();
    if (!configured.isEmpty()) return configured;
#if defined(Q_OS_WIN)
    const QString programs = qEnvironmentVariable("ProgramFiles", QStringLiteral("C:/Program Files"));
    return QDir(programs).filePath(QStringLiteral("e-Deklaracje/e-Deklaracje.exe"));
#else
    return QStringLiteral("/opt/e-Deklaracje/bin/e-Deklaracje");
#endif
}

// values may be null. It is only read, in ShowValues, at each showing, so it must stay valid while
// the dialog can be shown.
TForm19::TForm19(QWidget* parent, std::string programFolder, const TParser* values)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), programFolder_(std::move(programFolder)), values_(values) {
    setWindowTitle(QStringLiteral("Instrukcja postępowania"));
    setFixedSize(591, 426);
    auto* background = new QLabel(this);
    background->setGeometry(0, 0, 591, 426);
    background->setPixmap(platform::PictureResource(QStringLiteral("EDEKLARACJE_BG")));
    auto* heading = new QLabel(QStringLiteral("Instrukcja postępowania"), this);
    heading->setGeometry(30, 35, 480, 30);
    QFont font(QStringLiteral("Calibri"));
    font.setPixelSize(17);
    heading->setFont(font);
    heading->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    auto* panel = new QWidget(this);
    panel->setGeometry(18, 82, 556, 277);
    panel->setStyleSheet(QStringLiteral("background: white;"));
    box_ = new QTextEdit(panel);
    box_->setGeometry(11, 11, 533, 255);
    box_->setReadOnly(true);
    box_->setFrameShape(QFrame::NoFrame);
    box_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* start = new QPushButton(QStringLiteral("Uruchom e-Deklaracje"), this);
    start->setGeometry(18, 372, 200, 36);
    start->setObjectName(QStringLiteral("Button1"));
    start->setCursor(Qt::PointingHandCursor);
    connect(start, &QPushButton::clicked, this, &TForm19::StartDesktopApplication);
    auto* close = pages::ui::NewCloseButton(this);
    close->setGeometry(530, 25, 34, 34);
    close->setAccessibleName(QStringLiteral("Zamknij"));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    // Enter in the instructions closes them; starting the application is a choice of its own.
    pages::ui::SetDefaultButton(this, close);
}

// The file is read again at each showing, so the placeholders take the values current at that
// moment. box_ is cleared first, and a file that fails to read or fill leaves it empty rather than
// half filled.
void TForm19::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A missing instruction file leaves the box empty.
    const auto file = LocateFile(programFolder_ + "Dane/edeklaracje_instrukcja.rtf");
    box_->clear();
    if (file) {
        try {
            pages::ui::FillRtfDocument(*box_->document(), ReadNativeFile(*file));
            ShowValues();
        } catch (const std::exception&) {
            box_->clear();
        }
    }
    // The caret goes to the start after the fill, so the dialog opens at the top of the
    // instructions.
    box_->moveCursor(QTextCursor::Start);
}

void TForm19::ShowValues() {
    // Each {NAME} (written \{NAME\} in the RTF file) takes the value's text in the
    // placeholder's own format.
    static const QRegularExpression placeholder(QStringLiteral("\\{([A-Z0-9_]+)\\}"));
    QTextDocument* document = box_->document();
    // Searching on from the replaced cursor continues after the inserted text, so a value that
    // itself looks like a placeholder is not replaced again.
    for (QTextCursor found = document->find(placeholder); !found.isNull(); found = document->find(placeholder, found)) {
        // The braces are stripped from the match, so {KWOTA} gives KWOTA. The name is converted to
        // engine text for the lookup and the value converted back. A missing value, or no values
        // at all, gives an empty text.
        const QString name = found.selectedText().mid(1, found.selectedText().size() - 2);
        const std::string text =
            values_ ? Cp1250ToUtf8(values_->GetValueOrEmpty(Utf8ToCp1250(name.toStdString())).ToText()) : "";
        found.insertText(QString::fromStdString(text));
    }
}

void TForm19::StartDesktopApplication() {
    const QString program = DesktopApplicationPath();
    if (platform::StartProgram(program)) return;
    // Without the application the button would seem dead.
    TForm2 message(this);
    // The message text is built in UTF-8, with the path in native separators, and converted to
    // engine text, which TForm2 takes.
    message.Ask("Informacja",
                Utf8ToCp1250(QStringLiteral("Nie można uruchomić aplikacji e-Deklaracje (szukano jej w %1). "
                                            "Zainstaluj ją i spróbuj ponownie.")
                                 .arg(QDir::toNativeSeparators(program))
                                 .toStdString()),
                false);
}

}  // namespace zeznik::wizard::ui
