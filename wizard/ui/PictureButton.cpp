// A button drawn as a picture.
#include "PictureButton.h"

#include <QPainter>

namespace zeznik::wizard::ui {

PictureButton::PictureButton(QWidget* parent, const QPixmap& normal, const QPixmap& over) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    SetPictures(normal, over);
}

void PictureButton::SetPictures(const QPixmap& normal, const QPixmap& over) {
    normal_ = normal;
    // A null hover picture falls back to the normal one. paintEvent can then always use over_, and
    // a button given one picture looks the same on hover.
    over_ = over.isNull() ? normal : over;
    update();
}

// Without a picture the button asks for a fixed 100 by 46 size.
QSize PictureButton::sizeHint() const { return normal_.isNull() ? QSize(100, 46) : normal_.size(); }

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The button is drawn with the hover picture while it is pressed as well as while the mouse is
    // over it.
    const QPixmap& picture = (hovered_ || isDown()) ? over_ : normal_;
    // A disabled button is drawn at 45% opacity, whether it shows a picture or the plain fallback.
    if (!isEnabled()) painter.setOpacity(0.45);
    if (!picture.isNull()) {
        painter.drawPixmap(rect(), picture);
    } else {
        painter.fillRect(rect(), palette().button());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
    if (hasFocus()) {
        // Opacity goes back to full so that the focus frame is drawn at its own alpha. The frame
        // is inset by 2 pixels; for a 100 by 46 button, rect() spans 0..99 by 0..45, and the frame
        // spans 2..96 by 2..42.
        painter.setOpacity(1);
        painter.setPen(QPen(QColor(255, 255, 255, 160), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

void PictureButton::enterEvent(QEnterEvent* event) {
    // update() repaints the button so it switches pictures. The base call keeps QAbstractButton's
    // own enter handling.
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace zeznik::wizard::ui
