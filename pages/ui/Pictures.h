// Showing the program's pictures: a picture in a label, a window's background and the
// picture buttons. The pictures themselves come from platform's PictureResource.
#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QPixmap>
#include <QString>

namespace zeznik::pages::ui {

// Puts the picture into the control without automatic sizing. A BMP sizes the
// control to the picture; a PNG keeps its transparency. Any other kind does nothing.
void LoadPictureResource(QLabel* control, const QString& name, const QString& kind = QStringLiteral("PNG"));

// A borderless window's background: a picture label filling the window from (0, 0),
// kept behind every other child.
QLabel* AddBackground(QWidget* window, const QString& name);

// A picture button: the face picture with the caption drawn over it in white; the
// hover picture (when given) while the mouse is over it or it is pressed; hand cursor.
class PictureButton final : public QAbstractButton {
public:
    PictureButton(const QString& normal, const QString& hover, QWidget* parent);
    // The same with pictures made by the caller (an empty hover picture: none).
    PictureButton(const QPixmap& normal, const QPixmap& hover, QWidget* parent);
    void SetPictures(const QPixmap& normal, const QPixmap& hover = {});
    QSize sizeHint() const override { return normal_.isNull() ? QSize(100, 46) : normal_.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // A focused picture button takes Enter as well as Space, as a dialog's push button does.
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPixmap normal_;
    QPixmap hover_;
    bool over_ = false;
};

// The round close button of the borderless windows (34 x 34).
PictureButton* NewCloseButton(QWidget* parent);

// Makes the button its window's default: an Enter that no control in the window took
// (a field, a list) clicks it, as Enter presses a dialog's default push button. The
// picture buttons are no push buttons, so the dialog's own default does not reach them.
void SetDefaultButton(QWidget* window, QAbstractButton* button);

}  // namespace zeznik::pages::ui
