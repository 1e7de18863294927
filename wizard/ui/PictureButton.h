// A button drawn as a picture, with a second picture while the mouse is over it or
// it is pressed, and the hand cursor. Keyboard focus shows as a thin frame.
#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace zeznik::wizard::ui {

class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent, const QPixmap& normal = {}, const QPixmap& over = {});
    void SetPictures(const QPixmap& normal, const QPixmap& over = {});
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPixmap normal_;
    QPixmap over_;
    bool hovered_ = false;
};

}  // namespace zeznik::wizard::ui
