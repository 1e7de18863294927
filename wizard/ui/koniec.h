// TForm9: the question before leaving unsaved work (New or closing the program):
// save, go on without saving, or cancel with the close button or Esc.
#pragma once

#include <QDialog>

#include "wizard/core/glowna_host.h"

class QLabel;

namespace zeznik::pages::ui {
class PictureButton;
}  // namespace zeznik::pages::ui

namespace zeznik::wizard::ui {

using pages::ui::PictureButton;

class TForm9 : public QDialog {
    Q_OBJECT
public:
    explicit TForm9(QWidget* parent);
    // Sets the form's message and buttons, shows it modally and returns the answer.
    LeaveAnswer Ask(LeaveKind kind);
    // The form for the kind, without showing (the closing form is set at creation).
    void SetKind(LeaveKind kind);
    QString Message() const;
    PictureButton* SaveButton() const { return save_; }
    PictureButton* DiscardButton() const { return discard_; }
    PictureButton* CloseButton() const { return close_; }

private:
    QLabel* message_;
    PictureButton* save_;
    PictureButton* discard_;
    PictureButton* close_;
    LeaveAnswer answer_ = LeaveAnswer::Cancel;
};

}  // namespace zeznik::wizard::ui
