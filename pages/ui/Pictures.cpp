// Pictures in labels and picture buttons.
#include "pages/ui/Pictures.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionButton>

#include "platform/PictureResources.h"

namespace zeznik::pages::ui {

using platform::PictureResource;

// A null control, or a kind other than PNG, BMP or GIF, changes nothing. The kind is compared
// upper-cased, so "png" counts. A BMP clears the label and resizes it to the picture unless the
// picture is null. Only a PNG gets a translucent background.
void LoadPictureResource(QLabel* control, const QString& name, const QString& kind) {
    if (control == nullptr) return;
    const QString upper = kind.toUpper();
    if (upper != QLatin1String("PNG") && upper != QLatin1String("BMP") && upper != QLatin1String("GIF")) return;
    control->setScaledContents(false);
    const QPixmap picture = PictureResource(name, upper);
    if (upper == QLatin1String("BMP")) {
        control->clear();
        if (!picture.isNull()) control->resize(picture.size());
    }
    control->setAttribute(Qt::WA_TranslucentBackground, upper == QLatin1String("PNG"));
    control->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    control->setPixmap(picture);
}

// The label matches the window's size at the time of the call. lower() puts it beneath the
// children existing then, and later children stack above it anyway.
QLabel* AddBackground(QWidget* window, const QString& name) {
    auto* background = new QLabel(window);
    background->setObjectName(QStringLiteral("background"));
    background->setGeometry(0, 0, window->width(), window->height());
    LoadPictureResource(background, name);
    background->lower();
    return background;
}

PictureButton::PictureButton(const QString& normal, const QString& hover, QWidget* parent)
    : QAbstractButton(parent), normal_(PictureResource(normal)), hover_(PictureResource(hover)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

PictureButton::PictureButton(const QPixmap& normal, const QPixmap& hover, QWidget* parent)
    : QAbstractButton(parent), normal_(normal), hover_(hover) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void PictureButton::SetPictures(const QPixmap& normal, const QPixmap& hover) {
    normal_ = normal;
    hover_ = hover;
    update();
}

// The hover face shows while the button is hovered, pressed or focused, and only if a hover
// picture exists. The face is stretched to the whole rect. A disabled button gets a translucent
// overlay. The dotted focus frame is drawn only when no hover picture already marks the focus.
void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool lit = (over_ || isDown() || hasFocus()) && !hover_.isNull();
    const QPixmap& face = lit ? hover_ : normal_;
    if (!face.isNull()) painter.drawPixmap(rect(), face);
    if (!isEnabled()) painter.fillRect(rect(), QColor(79, 79, 81, 120));
    if (!text().isEmpty()) {
        painter.setPen(Qt::white);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text());
    }
    if (hasFocus() && hover_.isNull()) {
        painter.setPen(QPen(QColor(255, 255, 255, 160), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

// Enter with no modifier but the keypad one clicks an enabled button. Everything else, Space
// included, goes to QAbstractButton.
void PictureButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && isEnabled()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

namespace {

class DefaultButtonFilter final : public QObject {
public:
    DefaultButtonFilter(QWidget* window, QAbstractButton* button) : QObject(window), button_(button) {}

protected:
    // It sees key presses delivered to the window, including Enters that a child left unaccepted.
    // Returning true consumes the Enter. A hidden or disabled button lets it pass.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || button_ == nullptr) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        if (!button_->isVisible() || !button_->isEnabled()) return false;
        button_->click();
        return true;
    }

private:
    // QPointer becomes null once the button is deleted, so a later Enter passes on.
    QPointer<QAbstractButton> button_;
};

}  // namespace

void SetDefaultButton(QWidget* window, QAbstractButton* button) {
    // The filter is the window's child and is deleted with it. Each call installs one more filter.
    window->installEventFilter(new DefaultButtonFilter(window, button));
}

// over_ tracks the mouse for paintEvent; update repaints with the other face.
void PictureButton::enterEvent(QEnterEvent* event) {
    over_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event) {
    over_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

PictureButton* NewCloseButton(QWidget* parent) {
    auto* button = new PictureButton(QStringLiteral("CLOSE_BTN"), QStringLiteral("CLOSE_BTN_OVER"), parent);
    button->setObjectName(QStringLiteral("closeButton"));
    button->resize(34, 34);
    button->setToolTip(QStringLiteral("Zamknij"));
    return button;
}

}  // namespace zeznik::pages::ui
