// TForm9: the question before leaving unsaved work.
#include "wizard/ui/koniec.h"

#include <QLabel>

#include "pages/ui/Pictures.h"
#include "platform/PictureResources.h"

namespace zeznik::wizard::ui {

// Builds a fixed 580×255 frameless modal form: the picture covers the top 175 pixels, and the two
// answer buttons share the 80-pixel strip below it, side by side.
TForm9::TForm9(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setFixedSize(580, 255);
    setModal(true);
    auto* background = new QLabel(this);
    background->setGeometry(0, 0, 580, 175);
    background->setPixmap(platform::PictureResource(QStringLiteral("KONIEC")));
    message_ = new QLabel(this);
    message_->setGeometry(82, 24, 417, 53);
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    QFont font(QStringLiteral("Calibri"));
    font.setPixelSize(18);
    message_->setFont(font);
    message_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    close_ = pages::ui::NewCloseButton(this);
    close_->setGeometry(534, 16, 34, 34);
    close_->setToolTip(QStringLiteral("Anuluj"));
    // The answer buttons start without pictures; the SetKind call at the end of the constructor
    // gives them theirs.
    save_ = new PictureButton(QPixmap(), QPixmap(), this);
    save_->setGeometry(0, 176, 288, 80);
    discard_ = new PictureButton(QPixmap(), QPixmap(), this);
    discard_->setGeometry(288, 175, 292, 80);
    // Each button stores its answer before closing the dialog. Save and Discard both accept, so
    // Ask returns answer_ rather than the result of exec.
    connect(close_, &QAbstractButton::clicked, this, [this] {
        answer_ = LeaveAnswer::Cancel;
        reject();
    });
    connect(save_, &QAbstractButton::clicked, this, [this] {
        answer_ = LeaveAnswer::Save;
        accept();
    });
    connect(discard_, &QAbstractButton::clicked, this, [this] {
        answer_ = LeaveAnswer::Discard;
        accept();
    });
    // Enter saves: the answer that loses nothing.
    pages::ui::SetDefaultButton(this, save_);
    // The form is ready for the closing question even if SetKind is never called.
    SetKind(LeaveKind::CloseProgram);
}

void TForm9::SetKind(LeaveKind kind) {
    const bool closing = kind == LeaveKind::CloseProgram;
    const QString first = closing ? QStringLiteral("Wybrałeś zakończenie programu.")
                                  : QStringLiteral("Wybrałeś opcję tworzenia nowego zeznania.");
    message_->setText(first + QStringLiteral("\n\rCzy chcesz zapisać wprowadzone dane?"));
    // Picture names are prefix plus state. When closing, the save button gets "YES_CLOSE_NORMAL"
    // and "YES_CLOSE_OVER". For a new declaration it gets "YES_BTN_NORMAL" and "YES_BTN_OVER".
    const QString yes = closing ? QStringLiteral("YES_CLOSE_") : QStringLiteral("YES_BTN_");
    const QString no = closing ? QStringLiteral("NO_CLOSE_") : QStringLiteral("NO_BTN_");
    save_->SetPictures(platform::PictureResource(yes + QStringLiteral("NORMAL")),
                       platform::PictureResource(yes + QStringLiteral("OVER")));
    discard_->SetPictures(platform::PictureResource(no + QStringLiteral("NORMAL")),
                          platform::PictureResource(no + QStringLiteral("OVER")));
    save_->setAccessibleName(closing ? QStringLiteral("Zapisz i zakończ") : QStringLiteral("Zapisz"));
    discard_->setAccessibleName(closing ? QStringLiteral("Zakończ bez zapisu") : QStringLiteral("Nie zapisuj"));
}

QString TForm9::Message() const { return message_->text(); }

// Ask relies on answer_ being reset before exec. Esc closes the dialog through reject and never
// sets answer_, so without the reset an earlier Save or Discard would be returned again.
LeaveAnswer TForm9::Ask(LeaveKind kind) {
    SetKind(kind);
    answer_ = LeaveAnswer::Cancel;  // Esc and the close button
    // Keyboard focus starts on Save, the answer that loses no data.
    save_->setFocus();
    exec();
    return answer_;
}

}  // namespace zeznik::wizard::ui
