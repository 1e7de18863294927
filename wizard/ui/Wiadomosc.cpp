// The message window.
#include "wizard/ui/Wiadomosc.h"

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
    QObject::connect(button, &QAbstractButton::clicked, window, [window, code] { window->done(code); });
    return button;
}

}  // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TForm2"));
    setFixedSize(305, 177);
    pages::ui::AddBackground(this, QStringLiteral("LITTLE_INFO_BG"));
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

PageHost::Answer TForm2::Ask(std::string_view caption, std::string_view text, bool question) {
    Question = question;
    if (!caption.empty()) setWindowTitle(pages::ui::ToQt(caption));
    label1_->setText(pages::ui::DisplayText(text));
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
