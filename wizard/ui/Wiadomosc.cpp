// The message window.
#include "wizard/ui/Wiadomosc.h"

#include <QKeyEvent>
#include <algorithm>

#include "pages/ui/Accessibility.h"
#include "pages/ui/QtBridge.h"

namespace zeznik::wizard::ui {

using pages::PageHost;
using pages::ui::PictureButton;

namespace {

enum Code { kOk = 10, kYes = 11, kNo = 12 };

PictureButton* AnswerButton(QDialog* window, const char* name, const QString& caption, int left, int code) {
    auto* button = new PictureButton(QStringLiteral("SMALL_BTN"), QStringLiteral("OK_BTN"), window);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setFont(pages::ui::WindowFont("Calibri", 16, true));
    button->setGeometry(left, 111, 100, 46);
    button->setAccessibleName(caption);
    QObject::connect(button, &QAbstractButton::clicked, window, [window, code] { window->done(code); });
    return button;
}

}  // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TForm2"));
    setFixedSize(305, 177);
    // Read out as an alert, with its text, the moment it opens; its button has the focus.
    pages::ui::SetAccessibleRole(this, QAccessible::AlertMessage);
    background_ = pages::ui::AddBackground(this, QStringLiteral("LITTLE_INFO_BG"));
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(16, 16, 273, 89);
    label1_->setWordWrap(true);
    label1_->setAlignment(Qt::AlignCenter);
    label1_->setTextFormat(Qt::PlainText);
    label1_->setFont(pages::ui::WindowFont("Arial", 12));
    label1_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    ok_ = AnswerButton(this, "sBitBtn1", QStringLiteral("OK"), 103, kOk);
    yes_ = AnswerButton(this, "sBitBtn2", QStringLiteral("Tak"), 24, kYes);
    no_ = AnswerButton(this, "sBitBtn3", QStringLiteral("Nie"), 181, kNo);
}

void TForm2::showEvent(QShowEvent* event) {
    ok_->setVisible(!Question);
    yes_->setVisible(Question);
    no_->setVisible(Question);
    (Question ? yes_ : ok_)->setFocus();
    QDialog::showEvent(event);
}

void TForm2::FitText() {
    // The window keeps its own size while the text fits; a longer text (a list of
    // files, a long folder) makes it taller, and an unbreakable word wider, rather
    // than losing lines.
    constexpr int kTextWidth = 273;
    constexpr int kTextHeight = 89;
    constexpr int kMaxTextWidth = 560;
    const QFontMetrics metrics(label1_->font());
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    QRect needed = metrics.boundingRect(QRect(0, 0, kTextWidth, 10000), flags, label1_->text());
    const int width = std::clamp(needed.width(), kTextWidth, kMaxTextWidth);
    if (width != kTextWidth) needed = metrics.boundingRect(QRect(0, 0, width, 10000), flags, label1_->text());
    const int height = std::max(kTextHeight, needed.height());
    const int wider = width - kTextWidth;
    const int taller = height - kTextHeight;
    setFixedSize(305 + wider, 177 + taller);
    background_->setGeometry(0, 0, width + 32, height + 88);
    background_->setScaledContents(wider != 0 || taller != 0);
    label1_->setGeometry(16, 16, width, height);
    ok_->move(103 + wider / 2, 111 + taller);
    yes_->move(24 + wider / 2, 111 + taller);
    no_->move(181 + wider / 2, 111 + taller);
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    // The picture buttons answer Space only; Enter answers with the button that has
    // the focus, as in any dialog (OK, or Yes unless No was chosen with Tab).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget* const inFocus = focusWidget();
        PictureButton* focused = Question ? yes_ : ok_;
        for (PictureButton* button : {ok_, yes_, no_}) {
            if (button == inFocus && button->isVisible()) focused = button;
        }
        focused->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

PageHost::Answer TForm2::Ask(std::string_view caption, std::string_view text, bool question) {
    Question = question;
    if (!caption.empty()) setWindowTitle(pages::ui::ToQt(caption));
    label1_->setText(pages::ui::DisplayText(text));
    setAccessibleName(windowTitle());
    setAccessibleDescription(label1_->text());
    FitText();
    switch (exec()) {
        case kOk:
            return PageHost::Answer::Ok;
        case kYes:
            return PageHost::Answer::Yes;
        case kNo:
            return PageHost::Answer::No;
        default:
            return PageHost::Answer::Closed;
    }
}

}  // namespace zeznik::wizard::ui
