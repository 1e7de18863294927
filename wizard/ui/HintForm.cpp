// The information text window.
#include "wizard/ui/HintForm.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>

#include "engine/Biblioteka.h"
#include "engine/CodePage.h"
#include "engine/SplitLib.h"
#include "engine/TextFile.h"
#include "engine/Value.h"
#include "pages/core/FrameDef.h"
#include "pages/ui/QtBridge.h"
#include "pages/ui/RtfDocument.h"

namespace zeznik::wizard::ui {

using pages::ui::ToQt;

// Both separators become ^ first, so "A\nB^C" gives three lines. Each line's brace codes are taken
// out by TakeBraceCodes and set that line's attributes, and what remains is the line's text.
std::vector<InfoLine> ParseInfoText(std::string_view text) {
    std::vector<InfoLine> lines;
    const std::string joined = ReplaceAll(text, "\\n", "^");
    for (std::string line : SplitText(joined, "^")) {
        InfoLine info;
        pages::TakeBraceCodes(line, [&info](const std::string& code) {
            if (code == "B") {
                info.bold = true;
            } else if (code == "I") {
                info.italic = true;
            } else if (code == "U") {
                info.underline = true;
            } else if (code == "S") {
                info.strikeOut = true;
            } else {
                // Any other code is read as a point size, and only a whole number from 1 to 400
                // counts. So {14} gives 14, while {12.5}, {0}, {500} or an unknown word reset the
                // size to 8. With several size codes in one line, the last one wins.
                const std::optional<double> size = ParseNumber(code);
                const bool whole = size && code.find_first_not_of("0123456789 -+") == std::string::npos;
                info.points = whole && *size >= 1 && *size <= 400 ? static_cast<int>(*size) : 8;
            }
        });
        info.text = std::move(line);
        lines.push_back(std::move(info));
    }
    return lines;
}

TForm3::TForm3(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TForm3"));
    // The windows live on the stack in ShowLicence and ShowHintText, so closing must not delete
    // them.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(591, 426);
    pages::ui::AddBackground(this, QStringLiteral("INFO_BG"));
    lbl1_ = new QLabel(this);
    lbl1_->setObjectName(QStringLiteral("lbl1"));
    lbl1_->setGeometry(30, 35, 480, 26);
    lbl1_->setFont(pages::ui::WindowFont("Calibri", 17));
    lbl1_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    auto* close = pages::ui::NewCloseButton(this);
    close->move(530, 25);
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    auto* closeLabel = new pages::ui::PictureButton(QString(), QString(), this);
    closeLabel->setObjectName(QStringLiteral("Zamknij"));
    closeLabel->setText(QStringLiteral("Zamknij"));
    closeLabel->setFont(pages::ui::WindowFont("Calibri", 14, true));
    closeLabel->setGeometry(272, 384, 60, 20);
    connect(closeLabel, &QAbstractButton::clicked, this, &QDialog::reject);
    // Both the close picture and the Zamknij label reject the dialog. The label is the default
    // button, so Enter closes the window too.
    pages::ui::SetDefaultButton(this, closeLabel);
    auto* panel = new QWidget(this);
    panel->setGeometry(18, 82, 556, 277);
    panel->setStyleSheet(QStringLiteral("background: white;"));
    box_ = new QTextEdit(panel);
    box_->setObjectName(QStringLiteral("RichEdit1"));
    box_->setGeometry(11, 11, 533, 255);
    box_->setFrameShape(QFrame::NoFrame);
    box_->setReadOnly(true);
    box_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    box_->setFont(pages::ui::ToQFont(pages::Font{"Arial"}));
}

void TForm3::SetTitle(const QString& title) {
    lbl1_->setText(title);
    setWindowTitle(title);
}

void TForm3::LoadRtfFile(const std::string& enginePath) {
    pages::ui::FillRtfDocument(*box_->document(), ReadWholeFile(enginePath));
}

void TForm3::ShowInfoText(std::string_view text, const std::string& programFolder) {
    // Any occurrence of ".rtf" makes the whole text a file name under Dane, so "pomoc.rtf" loads
    // programFolder + "Dane/pomoc.rtf". The plain-text path is then skipped.
    if (text.find(".rtf") != std::string_view::npos) {
        LoadRtfFile(programFolder + "Dane/" + std::string(text));
        return;
    }
    box_->clear();
    QTextCursor cursor(box_->document());
    bool first = true;
    for (const InfoLine& line : ParseInfoText(text)) {
        // A block is inserted only between lines, so the first line does not start with an empty
        // paragraph.
        if (!first) cursor.insertBlock();
        first = false;
        // Every line gets its own Arial format built from its codes, so its attributes never run
        // into the next line.
        pages::Font font{"Arial", line.points, line.bold, line.italic, line.underline, line.strikeOut};
        QTextCharFormat format;
        format.setFont(pages::ui::ToQFont(font));
        cursor.insertText(pages::ui::DisplayText(line.text), format);
    }
}

// The content is filled before exec, so each showing moves the caret and the scroll bar back to
// the top of the text.
void TForm3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    box_->setFocus();
    box_->moveCursor(QTextCursor::Start);
    box_->verticalScrollBar()->setValue(0);
}

void ShowLicence(QWidget* parent, const std::string& programFolder) {
    TForm3 window(parent);
    window.SetTitle(QStringLiteral("Umowa licencyjna"));
    window.LoadRtfFile(programFolder + "licencja.rtf");
    window.exec();
}

void ShowHintText(QWidget* parent, std::string_view text, const std::string& programFolder) {
    TForm3 window(parent);
    window.SetTitle(QStringLiteral("Wi\u0119cej informacji"));
    window.ShowInfoText(text, programFolder);
    window.exec();
}

}  // namespace zeznik::wizard::ui
